#pragma once

// Where the main window first appears. Portable: pure arithmetic.
namespace vidarium::win32 {

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowRect &, const WindowRect &) = default;
};

// The main window's place and outer size in logical pixels (96 DPI).
inline constexpr WindowRect initialWindow{10, 10, 1280, 820};

// `logical` in physical pixels for a monitor of `dpi` (96 is 100 %): each product of a coordinate
// and the scale DPI/96 cut toward zero.
WindowRect scaledWindowRect(const WindowRect &logical, unsigned dpi);

// `wanted` where it lies wholly inside `available` (the screen less its task bars and panels),
// else all of `available`: a window never starts partly off its screen.
WindowRect fittedWindowRect(const WindowRect &wanted, const WindowRect &available);

} // namespace vidarium::win32
