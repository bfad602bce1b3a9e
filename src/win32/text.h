#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// UTF-16, as Windows speaks it, and UTF-8, as the rest of the program does.
namespace vidarium::win32 {

// The UTF-8 of `text`; empty text when it is not valid UTF-16 (an unpaired surrogate).
std::string toUtf8(std::wstring_view text);

// The UTF-16 of `text`; empty text when it is not valid UTF-8.
std::wstring fromUtf8(std::string_view text);

// The longest argument the host converts, in UTF-16 units: the limit of a whole command line.
inline constexpr std::size_t longestArgument = 32767;

// The arguments after the program in `commandLine`, as the host hands them on: split by the
// Windows rules (CommandLineToArgvW), the first longestArgument units of each converted to UTF-8,
// and empty text for one that does not convert. Empty when the line cannot be split.
std::vector<std::string> hostArguments(const wchar_t *commandLine);

// hostArguments of this process's command line (GetCommandLineW).
std::vector<std::string> processArguments();

} // namespace vidarium::win32
