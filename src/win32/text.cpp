/*
 * Converts text between UTF-16 and UTF-8 and splits a command line into UTF-8 arguments. Each
 * conversion calls the system twice, first for the size and then for the content, and gives empty
 * text on failure, so callers cannot tell that from empty input.
 */
#include "win32/text.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <memory>

namespace vidarium::win32 {

std::string toUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    // The API counts in int, so longer text is cut to INT_MAX units.
    const int units = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    // With no output buffer the call only measures: "é" is one unit in and two bytes out.
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), units, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string converted(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), units, converted.data(), size, nullptr, nullptr)
        != size)
        return {};
    return converted;
}

std::wstring fromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int bytes = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring converted(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, converted.data(), size) != size)
        return {};
    return converted;
}

std::vector<std::string> hostArguments(const wchar_t *commandLine)
{
    int count = 0;
    // The array and its strings are one allocation, freed by a single LocalFree.
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> split(CommandLineToArgvW(commandLine, &count), &LocalFree);
    if (!split)
        return {};
    std::vector<std::string> arguments;
    // Index 0 is the program itself.
    for (int i = 1; i < count; ++i) {
        const std::wstring_view argument(split.get()[i]);
        arguments.push_back(toUtf8(argument.substr(0, longestArgument)));
    }
    return arguments;
}

std::vector<std::string> processArguments()
{
    return hostArguments(GetCommandLineW());
}

} // namespace vidarium::win32
