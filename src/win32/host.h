#pragma once

#include "win32/window_geometry.h"

#include <cstdint>
#include <functional>
#include <optional>

// What the `vidarium` program asks of Windows for its process and its main window. Windows are
// passed as void * (an HWND) so that callers need no Windows header.
namespace vidarium::win32 {

enum class Console {
    attached, // to the console of the program that started us
    created, // a new one, for a debugger that started us from no console; its streams are reopened
    none,
};
// Attaches to the parent's console; failing that, when a debugger is attached, makes a new console
// and points standard output and standard error at it. Started from Explorer without a debugger,
// the process keeps no console.
Console attachOrCreateConsole();

// The DPI of the monitor nearest to the physical point (x, y); 96 when the system does not tell.
unsigned monitorDpiAt(int x, int y);

// The work area (the monitor less its task bars) of the monitor nearest to the physical point
// (x, y), in physical pixels.
WindowRect workAreaAt(int x, int y);

// Where the main window is first placed: initialWindow scaled for the monitor at its origin, or
// that monitor's whole work area where it does not fit inside.
WindowRect initialWindowPlacement();

// Moves and sizes `window` (outer frame, physical pixels) without activating it or changing its
// Z order. False when Windows refused.
bool placeWindow(void *window, const WindowRect &rect);

// AppsUseLightTheme under Software\Microsoft\Windows\CurrentVersion\Themes\Personalize of the key
// `root` (the current user's hive unless a test gives another), read as a REG_DWORD; nothing when
// it is missing or of another type.
std::optional<std::uint32_t> appsUseLightTheme(void *root = nullptr);

// The title bar the value asks for: dark for 0, light for any other, unchanged when unreadable.
inline std::optional<bool> darkTitleBar(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

// DWMWA_USE_IMMERSIVE_DARK_MODE, which older SDK headers do not name.
inline constexpr std::uint32_t immersiveDarkModeAttribute = 20;

// How a window attribute is set: DwmSetWindowAttribute, unless a test watches the calls.
using SetWindowAttribute =
    std::function<long(void *window, std::uint32_t attribute, const void *value, std::uint32_t size)>;
long dwmSetWindowAttribute(void *window, std::uint32_t attribute, const void *value, std::uint32_t size);

// Sets the title bar of `window` dark or light: the immersive dark mode attribute as a 4-byte BOOL.
void setTitleBarDark(void *window, bool dark, const SetWindowAttribute &set = dwmSetWindowAttribute);

// Whether a window message (an MSG) says the system's colours changed: the theme is read again then.
bool isColourChange(const void *message);

// Sets the title bar of `window` dark or light as the theme value asks (a 4-byte BOOL for
// attribute 20), or leaves it alone when the value is unreadable. Gives what it asked for.
std::optional<bool> applyTitleBarTheme(void *window, std::optional<std::uint32_t> appsUseLightTheme,
    const SetWindowAttribute &set = dwmSetWindowAttribute);

} // namespace vidarium::win32
