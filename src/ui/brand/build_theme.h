#pragma once

#include "ui/brand/colour_scheme.h"
#include "ui/brand/generated_scheme.h"

namespace vidarium::brand {

// The application's one theme: the generated dark scheme of the seed 0xFFFD6F10 with Vidarium's
// own surfaces, outlines and primary on top.
constexpr ColourScheme buildTheme()
{
    ColourScheme scheme = generatedScheme;
    scheme.primary = 0xFFFD6F10;
    scheme.onPrimary = 0xFF1C0A00;
    scheme.surface = 0xFF15110F;
    scheme.surfaceContainerLowest = 0xFF0F0C0A;
    scheme.surfaceContainerLow = 0xFF1B1613;
    scheme.surfaceContainer = 0xFF221B17;
    scheme.surfaceContainerHigh = 0xFF2C241F;
    scheme.surfaceContainerHighest = 0xFF372D27;
    scheme.onSurface = 0xFFF3EAE4;
    scheme.onSurfaceVariant = 0xFFD8C4B8;
    scheme.outline = 0xFF9E8B80;
    scheme.outlineVariant = 0xFF4F423A;
    return scheme;
}

inline constexpr ColourScheme theme = buildTheme();

} // namespace vidarium::brand
