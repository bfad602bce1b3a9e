/*
 * Connects the process to a console, places its main window and matches the title bar to the
 * system theme. Placement runs from the monitor's DPI to a scaled rectangle and then to the work
 * area that must hold it. The theme runs from the registry value through darkTitleBar to the
 * window attribute, with the setter passed in. The DPI and work area queries fall back to broader
 * answers when Windows refuses the exact one.
 */
#include "win32/host.h"

#include <windows.h>

#include <dwmapi.h>

#include <cstdio>
#include <io.h>

namespace vidarium::win32 {
namespace {

// Reopens a standard stream onto the new console; when that fails, its descriptor follows standard
// output's.
void reopenOnConsole(FILE *stream, int descriptor)
{
    if (!freopen("CONOUT$", "w", stream))
        _dup2(_fileno(stdout), descriptor);
}

} // namespace

Console attachOrCreateConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        return Console::attached;
    // The debugger is checked first, so that an ordinary start never opens a console window.
    if (!IsDebuggerPresent() || !AllocConsole())
        return Console::none;
    // Standard output goes first because standard error falls back to its descriptor.
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    return Console::created;
}

unsigned monitorDpiAt(int x, int y)
{
    const HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
    // GetDpiForMonitor lives in Shcore.dll from Windows 8.1 on; looked up so the program still
    // starts where it is missing.
    using GetDpiForMonitorFunction = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
    if (const HMODULE shcore = LoadLibraryW(L"Shcore.dll")) {
        const auto getDpi = reinterpret_cast<GetDpiForMonitorFunction>(
            reinterpret_cast<void *>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT dpiX = 0;
        UINT dpiY = 0;
        // The function's code lives in the library, so it must be called before FreeLibrary.
        const bool known = monitor && getDpi && SUCCEEDED(getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY));
        FreeLibrary(shcore);
        if (known && dpiX > 0)
            return dpiX;
    }
    // The next best answer is the DPI of the whole screen; 96, the Windows default for 100%
    // scaling, is the last resort.
    if (const HDC screen = GetDC(nullptr)) {
        const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        if (dpi > 0)
            return static_cast<unsigned>(dpi);
    }
    return 96;
}

WindowRect workAreaAt(int x, int y)
{
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the structure's size is filled in beforehand.
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTOPRIMARY), &info)) {
        // Without the monitor's answer, the primary screen's.
        RECT area{};
        // If this fails too, the full primary screen serves, task bar included.
        if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
            return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        info.rcWork = area;
    }
    const RECT &work = info.rcWork;
    // A RECT holds edges, not sizes: left 1920 and right 3840 make a width of 1920.
    return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

WindowRect initialWindowPlacement()
{
    // The origin, taken as physical coordinates, picks the monitor: the primary one.
    const WindowRect wanted = scaledWindowRect(initialWindow, monitorDpiAt(initialWindow.x, initialWindow.y));
    // Scaling comes before fitting, because the work area is in physical pixels and can only be
    // compared with a rectangle in the same unit.
    return fittedWindowRect(wanted, workAreaAt(initialWindow.x, initialWindow.y));
}

bool placeWindow(void *window, const WindowRect &rect)
{
    return SetWindowPos(static_cast<HWND>(window), nullptr, rect.x, rect.y, rect.width, rect.height,
               SWP_NOZORDER | SWP_NOACTIVATE)
        != 0;
}

std::optional<std::uint32_t> appsUseLightTheme(void *root)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const HKEY key = root ? static_cast<HKEY>(root) : HKEY_CURRENT_USER;
    // The type flag makes a value of another type fail here, so `value` is returned only after a
    // proper read.
    if (RegGetValueW(key, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", L"AppsUseLightTheme",
            RRF_RT_REG_DWORD, nullptr, &value, &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

long dwmSetWindowAttribute(void *window, std::uint32_t attribute, const void *value, std::uint32_t size)
{
    return DwmSetWindowAttribute(static_cast<HWND>(window), attribute, value, size);
}

void setTitleBarDark(void *window, bool dark, const SetWindowAttribute &set)
{
    // A C++ bool is usually one byte, so its address would not do for an attribute read as a
    // four-byte BOOL.
    const BOOL value = dark ? TRUE : FALSE;
    set(window, immersiveDarkModeAttribute, &value, sizeof(value));
}

bool isColourChange(const void *message)
{
    return static_cast<const MSG *>(message)->message == WM_DWMCOLORIZATIONCOLORCHANGED;
}

std::optional<bool> applyTitleBarTheme(
    void *window, std::optional<std::uint32_t> appsUseLightTheme, const SetWindowAttribute &set)
{
    const std::optional<bool> dark = darkTitleBar(appsUseLightTheme);
    // This tests whether there is an answer, not what it is: an answer of false still sets the bar
    // light.
    if (dark)
        setTitleBarDark(window, *dark, set);
    return dark;
}

} // namespace vidarium::win32
