/*
 * Builds the text from which a child program splits its arguments again. commandLine puts the
 * quoted program first and adds each argument through quoteArgument after one space; the Explorer
 * line is put together apart from them.
 */
#include "win32/command_line.h"

namespace vidarium::win32 {

std::wstring quoteArgument(std::wstring_view argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character is known. One backslash before a
        // quote comes out as three and the quote; before a letter it stays one.
        if (c == L'"')
            quoted.append(backslashes * 2 + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Before the closing quote every backslash counts double.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring commandLine(std::wstring_view program, const std::vector<std::wstring> &arguments)
{
    std::wstring line = L"\"" + std::wstring(program) + L"\"";
    for (const std::wstring &argument : arguments)
        line += L' ' + quoteArgument(argument);
    return line;
}

std::wstring explorerSelectCommandLine(std::wstring_view explorer, std::wstring_view path)
{
    return L"\"" + std::wstring(explorer) + L"\" /select,\"" + std::wstring(path) + L"\"";
}

} // namespace vidarium::win32
