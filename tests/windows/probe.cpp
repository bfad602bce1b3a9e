// vidarium-probe: carries the resources of vidarium.exe and prints, as one JSON object, what the
// Windows edition makes of its process: the arguments as the host converts them, the data folder,
// the version block, the title-bar theme and the window's first place. It lets the resources and
// the layer be checked from outside, where the Qt host itself cannot be built.
#include "store/folder_name.h"
#include "win32/folders.h"
#include "win32/host.h"
#include "win32/text.h"
#include "win32/version_info.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <optional>
#include <string>
#include <vector>

using namespace vidarium;

namespace {

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string jsonString(std::wstring_view text)
{
    return jsonString(win32::toUtf8(text));
}

// wchar_t is 16 bits on Windows, so copying unit by unit in both directions loses nothing.
std::wstring cleaned(const std::wstring &name)
{
    const std::u16string units = cleanFolderNameUnits(std::u16string(name.begin(), name.end()));
    return std::wstring(units.begin(), units.end());
}

// Builds roaming folder, company and product into one path, with both names cleaned first. Without
// a roaming folder the result is empty.
std::wstring dataFolder(const std::optional<win32::VersionInfo> &info)
{
    const std::optional<std::wstring> roaming = win32::roamingAppDataFolder();
    if (!roaming)
        return {};
    // A missing version block, a missing string and a name that cleans to nothing all come out
    // empty, so the callers need a single test.
    const auto stringOf = [&info](const wchar_t *name) {
        const auto found = info ? info->string(name) : std::nullopt;
        return found ? cleaned(found->value) : std::wstring();
    };
    std::wstring folder = *roaming;
    // An empty company leaves out its level instead of producing two backslashes in a row.
    if (const std::wstring company = stringOf(L"CompanyName"); !company.empty())
        folder += L'\\' + company;
    std::wstring product = stringOf(L"ProductName");
    if (product.empty()) {
        const std::wstring path = win32::modulePath();
        // The fallback is the program's file name without its extension: C:\x\probe.exe gives
        // probe. With no backslash in the path, npos + 1 wraps to 0 and the whole text is kept.
        product = path.substr(path.find_last_of(L'\\') + 1);
        product = product.substr(0, product.find_last_of(L'.'));
    }
    return folder + L'\\' + product;
}

std::string versionText(const std::array<std::uint16_t, 4> &parts)
{
    return std::to_string(parts[0]) + '.' + std::to_string(parts[1]) + '.' + std::to_string(parts[2]) + '.'
        + std::to_string(parts[3]);
}

// Returns members without the enclosing braces, for main to splice into its object. A string that
// is not found is left out, and versionTables records under the same keys the table each value
// came from.
std::string versionJson(const std::optional<win32::VersionInfo> &info)
{
    static constexpr const wchar_t *names[] = {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
        L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"};
    std::string strings;
    std::string tables;
    for (const wchar_t *name : names) {
        const auto found = info ? info->string(name) : std::nullopt;
        if (!found)
            continue;
        // Taken before either text grows; both gain an entry in the same pass, so one separator
        // serves the two.
        const std::string separator = strings.empty() ? "" : ", ";
        strings += separator + jsonString(std::wstring_view(name)) + ": " + jsonString(found->value);
        tables += separator + jsonString(std::wstring_view(name)) + ": " + jsonString(found->table);
    }
    std::string json = "\"versionStrings\": {" + strings + "}, \"versionTables\": {" + tables + "}";
    if (info) {
        json += ", \"numericVersion\": {\"file\": " + jsonString(versionText(info->fileVersion()))
            + ", \"product\": " + jsonString(versionText(info->productVersion())) + "}";
    }
    return json;
}

// The images of icon group 101 as its directory lists them (GRPICONDIR, then one GRPICONDIRENTRY
// of 14 bytes per image; a width of 0 means 256).
std::string iconsJson()
{
    std::string json = "[";
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    const HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    // The pointer leads into the loaded module's own data, so there is nothing to free.
    const auto *bytes = static_cast<const unsigned char *>(loaded ? LockResource(loaded) : nullptr);
    const DWORD size = found ? SizeofResource(nullptr, found) : 0;
    // The directory's header is six bytes, with the image count in bytes 4 and 5, low byte first.
    if (bytes && size >= 6) {
        const unsigned count = bytes[4] | (bytes[5] << 8);
        // Entry i ends at 6 + 14 × (i + 1), so two images need 34 bytes. The size test ends the
        // loop where the count promises more than the resource holds.
        for (unsigned i = 0; i < count && 6 + 14 * (i + 1) <= size; ++i) {
            const unsigned char *entry = bytes + 6 + 14 * i;
            const unsigned width = entry[0] == 0 ? 256 : entry[0];
            const unsigned height = entry[1] == 0 ? 256 : entry[1];
            const unsigned bits = entry[6] | (entry[7] << 8);
            json += std::string(i ? ", " : "") + "{\"width\": " + std::to_string(width)
                + ", \"height\": " + std::to_string(height) + ", \"bits\": " + std::to_string(bits) + "}";
        }
    }
    return json + "]";
}

std::string manifestJson()
{
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    const HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const auto *bytes = static_cast<const char *>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes)
        return "null";
    // Resource data carries no terminating zero, so the length must come from SizeofResource.
    return jsonString(std::string_view(bytes, SizeofResource(nullptr, found)));
}

// Either field can be null: value when no setting was obtained, dark when darkTitleBar reaches no
// decision from it.
std::string themeJson()
{
    const std::optional<std::uint32_t> value = win32::appsUseLightTheme();
    const std::optional<bool> dark = win32::darkTitleBar(value);
    return "{\"value\": " + (value ? std::to_string(*value) : std::string("null"))
        + ", \"dark\": " + (dark ? (*dark ? "true" : "false") : "null") + "}";
}

// VIDARIUM_PROBE_DPI replaces the monitor's value, so scaling can be checked on any screen: 144
// turns the initial 10, 10, 1280, 820 into 15, 15, 1920, 1230.
std::string geometryJson()
{
    unsigned dpi = 0;
    if (const char *given = std::getenv("VIDARIUM_PROBE_DPI"))
        dpi = static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    // strtoul gives 0 for text that is no number, so such a value falls back to the monitor just
    // as an unset variable does.
    if (dpi == 0)
        dpi = win32::monitorDpiAt(win32::initialWindow.x, win32::initialWindow.y);
    const win32::WindowRect rect = win32::scaledWindowRect(win32::initialWindow, dpi);
    return "{\"dpi\": " + std::to_string(dpi) + ", \"x\": " + std::to_string(rect.x)
        + ", \"y\": " + std::to_string(rect.y) + ", \"width\": " + std::to_string(rect.width)
        + ", \"height\": " + std::to_string(rect.height) + "}";
}

} // namespace

int main()
{
    std::string arguments;
    // Starts from the UTF-16 command line, since a narrow argv would already have passed through
    // the ANSI code page. Even an empty argument adds two quotes to the text, so the comma test
    // holds after it.
    for (const std::string &argument : win32::hostArguments(GetCommandLineW()))
        arguments += (arguments.empty() ? "" : ", ") + jsonString(argument);
    // Read once from the running program's own file and shared by the data folder and the version
    // members.
    const std::optional<win32::VersionInfo> info = win32::VersionInfo::of(win32::modulePath());
    const std::string json = "{\"arguments\": [" + arguments + "], \"dataFolder\": " + jsonString(dataFolder(info))
        + ", " + versionJson(info) + ", \"theme\": " + themeJson() + ", \"geometry\": " + geometryJson()
        + ", \"icons\": " + iconsJson() + ", \"manifest\": " + manifestJson() + "}\n";
    // Must come before the first write; text mode would turn the final line feed into carriage
    // return and line feed.
    _setmode(_fileno(stdout), _O_BINARY); // the UTF-8 bytes as they are
    std::fwrite(json.data(), 1, json.size(), stdout);
    // The output is buffered, so a failed write may show only at the flush, and the exit code
    // passes it on.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
