#pragma once

#include <string>
#include <string_view>
#include <vector>

// Command lines for child programs. Windows hands a child one line of text and each program splits
// it itself; these follow the C runtime's rules, which CommandLineToArgvW shares. Portable, so the
// rules are tested everywhere.
namespace vidarium::win32 {

// One argument so that the C runtime's parser gives it back unchanged: as it is when it holds no
// blank, tab, line break or double quote and is not empty, else in double quotes with the
// backslashes before a quote, and those at the end, doubled.
std::wstring quoteArgument(std::wstring_view argument);

// The program (always quoted: its first token knows no escapes) and its arguments, each quoted.
std::wstring commandLine(std::wstring_view program, const std::vector<std::wstring> &arguments);

// Explorer reads its switches itself and splits them at commas, so the path goes inside one native
// argument, `/select,"path"`: a file named "Hello,World.mkv" is still the one selected. Windows
// paths hold no double quote, so none needs escaping.
std::wstring explorerSelectCommandLine(std::wstring_view explorer, std::wstring_view path);

} // namespace vidarium::win32
