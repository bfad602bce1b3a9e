#include "win32/window_geometry.h"

namespace vidarium::win32 {

WindowRect scaledWindowRect(const WindowRect &logical, unsigned dpi)
{
    const double scale = static_cast<double>(dpi) / 96.0;
    // The conversion to int cuts toward zero, also for a negative origin on a monitor to the left.
    const auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
    return {scaled(logical.x), scaled(logical.y), scaled(logical.width), scaled(logical.height)};
}

WindowRect fittedWindowRect(const WindowRect &wanted, const WindowRect &available)
{
    const bool fits = wanted.x >= available.x && wanted.y >= available.y
        && wanted.x + wanted.width <= available.x + available.width
        && wanted.y + wanted.height <= available.y + available.height;
    return fits ? wanted : available;
}

} // namespace vidarium::win32
