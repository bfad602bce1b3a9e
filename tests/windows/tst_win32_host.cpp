// The host's pieces: the command line as the application receives it, text conversion, the
// title-bar theme, and the main window's first place.
#include "harness.h"

#include "win32/host.h"
#include "win32/text.h"

#include <windows.h>

#include <string>
#include <vector>

using namespace vidarium::win32;

WIN32_TEST(hostArgumentsAsTheApplicationReceivesThem)
{
    // Counted in UTF-16 units. Adding "bcd" gives three units too many, which are cut. One unit
    // fewer plus a surrogate pair gives one too many, so the cut keeps the high half alone and the
    // conversion fails.
    const std::wstring longest(longestArgument, L'a');
    const struct {
        const char *name;
        // The whole line, program included, as Windows hands it over. In the backslash row, three
        // backslashes before a quote become one backslash and a literal quote, two before a
        // closing quote become one, and the one in d\e stays as it is.
        std::wstring commandLine;
        std::vector<std::string> arguments;
    } rows[] = {
        {"a word and quoted words", L"vidarium.exe one \"two words\"", {"one", "two words"}},
        {"the program's quoted path is dropped", L"\"C:\\Program Files\\Vidarium\\vidarium.exe\" x", {"x"}},
        {"nothing after the program", L"\"C:\\Vidarium\\vidarium.exe\"", {}},
        {"an empty argument stays", L"vidarium.exe \"\" b", {"", "b"}},
        {"backslashes and quotes by the Windows rules", L"vidarium.exe a\\\\\\\"b \"c\\\\\" d\\e",
            {"a\\\"b", "c\\", "d\\e"}},
        {"UTF-8 out", L"vidarium.exe Am\u00e9lie \U0001F600", {"Am\xc3\xa9lie", "\xf0\x9f\x98\x80"}},
        {"an unpaired surrogate empties its argument alone", L"vidarium.exe a\xD800 b", {"", "b"}},
        {"a lone low surrogate too", L"vidarium.exe \xDC00z", {""}},
        {"the longest argument whole", L"vidarium.exe " + longest, {std::string(longestArgument, 'a')}},
        {"a longer one is cut", L"vidarium.exe " + longest + L"bcd", {std::string(longestArgument, 'a')}},
        // The cut goes by units: a pair split by it is invalid, so the argument is empty.
        {"a cut through a pair empties it", L"vidarium.exe " + longest.substr(1) + L"\U0001F600", {""}},
    };
    for (const auto &row : rows) {
        const harness::Row named(row.name);
        CHECK_EQ(hostArguments(row.commandLine.c_str()), row.arguments);
    }
}

WIN32_TEST(utf8BothWays)
{
    const struct {
        const char *name;
        std::wstring wide;
        std::string utf8;
    } rows[] = {
        {"empty", L"", ""},
        {"ASCII", L"Vidarium Labs", "Vidarium Labs"},
        {"two, three and four bytes", L"\u00e9\u6f22\U0001F600", "\xc3\xa9\xe6\xbc\xa2\xf0\x9f\x98\x80"},
    };
    for (const auto &row : rows) {
        const harness::Row named(row.name);
        // The same row is checked in both directions, so the pairs must match exactly. The last
        // row holds three characters: four UTF-16 units on one side, 2 + 3 + 4 = 9 bytes on the
        // other.
        CHECK_EQ(toUtf8(row.wide), row.utf8);
        CHECK_EQ(fromUtf8(row.utf8), row.wide);
    }
    // A high surrogate with no low one after it has no UTF-8 form, so the result is empty, with no
    // replacement character.
    CHECK_EQ(toUtf8(std::wstring(1, wchar_t(0xDBFF))), std::string());
    CHECK_EQ(fromUtf8("\xc3"), std::wstring());
    // One invalid byte empties the whole text; the valid "a" before it is not kept.
    CHECK_EQ(fromUtf8("a\xff"), std::wstring());
}

namespace {

// A volatile key of this process's own under the current user, deleted at the end: the tests read
// the theme below it, never the user's own value.
class ThemeKey {
public:
    // Builds a small copy of the current user's tree: m_root takes the place of HKEY_CURRENT_USER,
    // and the Personalize path is created below it, where appsUseLightTheme looks when given
    // root().
    ThemeKey()
    {
        m_name = L"Software\\Vidarium layer tests\\" + std::to_wstring(GetCurrentProcessId());
        RegCreateKeyExW(HKEY_CURRENT_USER, m_name.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
            &m_root, nullptr);
        // This key has to be volatile too, since Windows refuses a lasting key below a volatile
        // one.
        RegCreateKeyExW(m_root, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0, nullptr,
            REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_personalize, nullptr);
    }
    ~ThemeKey()
    {
        RegCloseKey(m_personalize);
        RegCloseKey(m_root);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_name.c_str());
        // RegDeleteKeyW fails on a key that still has subkeys, so the shared parent stays while
        // another test process has its own key there.
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Vidarium layer tests");
    }
    // A copy would close the same two handles again and delete the tree under the other object.
    ThemeKey(const ThemeKey &) = delete;
    ThemeKey &operator=(const ThemeKey &) = delete;

    HKEY root() const { return m_root; }
    // Takes the type and the raw bytes separately, so that a row can store a value of the wrong
    // type or size.
    void set(DWORD type, const void *data, DWORD size) const
    {
        RegSetValueExW(m_personalize, L"AppsUseLightTheme", 0, type, static_cast<const BYTE *>(data), size);
    }
    void clear() const { RegDeleteValueW(m_personalize, L"AppsUseLightTheme"); }

private:
    std::wstring m_name;
    HKEY m_root = nullptr;
    HKEY m_personalize = nullptr;
};

// What one call to the attribute setter received. The value is copied out during the call, so it
// can be checked afterwards; -1 marks a size other than that of a BOOL.
struct AttributeCall {
    void *window;
    std::uint32_t attribute;
    std::uint32_t size;
    BOOL value;
};

} // namespace

WIN32_TEST(theThemeIsReadAsADwordOnly)
{
    const ThemeKey key;
    const DWORD zero = 0;
    const DWORD one = 1;
    const DWORD two = 2;
    const unsigned long long wide = 0;
    const wchar_t text[] = L"0";
    // The same four zero bytes as the "dark" row, stored as REG_BINARY: the type alone must make
    // the reader refuse them.
    const unsigned char bytes[4] = {0, 0, 0, 0};
    const struct {
        const char *name;
        DWORD type;
        const void *data;
        DWORD size;
        std::optional<std::uint32_t> value;
    } rows[] = {
        {"dark", REG_DWORD, &zero, sizeof(zero), 0u},
        {"light", REG_DWORD, &one, sizeof(one), 1u},
        {"any other number", REG_DWORD, &two, sizeof(two), 2u},
        {"missing", REG_NONE, nullptr, 0, std::nullopt},
        {"a text", REG_SZ, text, sizeof(text), std::nullopt},
        {"a 64-bit number", REG_QWORD, &wide, sizeof(wide), std::nullopt},
        {"four bytes", REG_BINARY, bytes, sizeof(bytes), std::nullopt},
    };
    for (const auto &row : rows) {
        const harness::Row named(row.name);
        // The rows share one registry value. Without this, a row with no data would read what an
        // earlier row had stored.
        key.clear();
        if (row.data)
            key.set(row.type, row.data, row.size);
        const std::optional<std::uint32_t> read = appsUseLightTheme(key.root());
        CHECK(read == row.value);
    }
}

WIN32_TEST(theTitleBarFollowsTheValue)
{
    const struct {
        const char *name;
        std::optional<std::uint32_t> value;
        std::optional<bool> dark;
    } rows[] = {
        {"0: dark", 0u, true},
        {"1: light", 1u, false},
        {"another number: light", 7u, false},
        {"unreadable: unchanged", std::nullopt, std::nullopt},
    };
    // Not a real window. The setter below records the pointer without using it, so any
    // recognisable number will do.
    void *const window = reinterpret_cast<void *>(0x1234);
    for (const auto &row : rows) {
        const harness::Row named(row.name);
        std::vector<AttributeCall> calls;
        // The lambda replaces the system's setter, and its 0 reports success. The result is the
        // theme applied: 0 gives true, 1 and 7 give false, and no value gives none.
        const std::optional<bool> applied = applyTitleBarTheme(window, row.value,
            [&calls](void *target, std::uint32_t attribute, const void *value, std::uint32_t size) -> long {
                calls.push_back(
                    {target, attribute, size, size == sizeof(BOOL) ? *static_cast<const BOOL *>(value) : -1});
                return 0;
            });
        CHECK(applied == row.dark);
        // With no readable value the title bar must be left as it is, so the setter is not called
        // at all.
        if (!row.dark) {
            CHECK(calls.empty());
            continue;
        }
        // Stops the row here when the count is wrong, since calls[0] below needs an entry.
        if (!CHECK_EQ(calls.size(), std::size_t{1}))
            continue;
        CHECK(calls[0].window == window);
        CHECK_EQ(calls[0].attribute, 20u);
        CHECK_EQ(calls[0].size, 4u);
        CHECK_EQ(calls[0].value, *row.dark ? TRUE : FALSE);
    }
}

WIN32_TEST(theMainWindowsFirstPlace)
{
    const unsigned dpi = monitorDpiAt(initialWindow.x, initialWindow.y);
    // 96 is the unscaled Windows DPI, and 960 is ten times that.
    CHECK(dpi >= 96 && dpi <= 960);
    const WindowRect work = workAreaAt(initialWindow.x, initialWindow.y);
    CHECK(work.width > 0 && work.height > 0);
    // Scaling comes before fitting: the work area is in the monitor's real pixels, so the
    // rectangle must be too before the two are compared.
    CHECK(initialWindowPlacement() == fittedWindowRect(scaledWindowRect(initialWindow, dpi), work));

    // A hidden window takes exactly the rectangle it is given, frame included. Small enough for any
    // screen: Windows keeps a window within the screen's size plus its frame.
    const HWND window = CreateWindowExW(0, L"STATIC", L"Vidarium", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!CHECK(window != nullptr))
        return;
    // 144 / 96 is 1.5, so 10, 10, 400, 300 becomes 15, 15, 600, 450, the numbers checked below.
    const WindowRect wanted = scaledWindowRect({10, 10, 400, 300}, 144);
    CHECK(placeWindow(window, wanted));
    RECT placed{};
    GetWindowRect(window, &placed);
    CHECK_EQ(placed.left, 15L);
    CHECK_EQ(placed.top, 15L);
    CHECK_EQ(placed.right - placed.left, 600L);
    CHECK_EQ(placed.bottom - placed.top, 450L);
    // Placing must not show the window as a side effect.
    CHECK(!IsWindowVisible(window));
    // Wine's DwmSetWindowAttribute is a stub; Windows 10 20H1 and later know attribute 20.
    const std::optional<bool> applied = applyTitleBarTheme(window, 0u);
    CHECK(applied == std::optional<bool>(true));
    DestroyWindow(window);
}

int main(int argc, char **argv)
{
    return harness::run(argc, argv);
}
