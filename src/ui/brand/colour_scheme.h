/*
 * Holds one colour scheme as plain data, with a table that reaches the same colours by name.
 * buildTheme() copies a generated scheme, replaces some of its members and keeps the result as a
 * compile-time constant, which the Theme singleton reads through member pointers of the same kind
 * as the table's. A new role therefore has to be added in several places that nothing here ties
 * together: the struct, the table, and the property and getter in Theme.
 */
#pragma once

#include <QRgb>

namespace vidarium::brand {

// Every colour role of a Material 3 scheme, as ARGB.
struct ColourScheme {
    // Each value is packed as 0xAARRGGBB, so 0xFFFD6F10 is opaque with red 253, green 111 and blue
    // 16. The zero default is fully transparent black: a role that nobody sets draws nothing
    // visible.
    QRgb primary = 0;
    QRgb onPrimary = 0;
    // From here down to onBackground, buildTheme() replaces nothing, so the generated scheme's
    // values stay in force.
    QRgb primaryContainer = 0;
    QRgb onPrimaryContainer = 0;
    QRgb secondary = 0;
    QRgb onSecondary = 0;
    QRgb secondaryContainer = 0;
    QRgb onSecondaryContainer = 0;
    QRgb tertiary = 0;
    QRgb onTertiary = 0;
    QRgb tertiaryContainer = 0;
    QRgb onTertiaryContainer = 0;
    QRgb error = 0;
    QRgb onError = 0;
    QRgb errorContainer = 0;
    QRgb onErrorContainer = 0;
    QRgb primaryFixed = 0;
    QRgb primaryFixedDim = 0;
    QRgb onPrimaryFixed = 0;
    QRgb onPrimaryFixedVariant = 0;
    QRgb secondaryFixed = 0;
    QRgb secondaryFixedDim = 0;
    QRgb onSecondaryFixed = 0;
    QRgb onSecondaryFixedVariant = 0;
    QRgb tertiaryFixed = 0;
    QRgb tertiaryFixedDim = 0;
    QRgb onTertiaryFixed = 0;
    QRgb onTertiaryFixedVariant = 0;
    QRgb background = 0;
    QRgb onBackground = 0;
    QRgb surface = 0;
    QRgb surfaceDim = 0;
    QRgb surfaceBright = 0;
    // buildTheme() sets the five containers from dark to light, 0xFF0F0C0A up to 0xFF372D27, with
    // surface at 0xFF15110F between the first two.
    QRgb surfaceContainerLowest = 0;
    QRgb surfaceContainerLow = 0;
    QRgb surfaceContainer = 0;
    QRgb surfaceContainerHigh = 0;
    QRgb surfaceContainerHighest = 0;
    QRgb onSurface = 0;
    QRgb surfaceVariant = 0;
    QRgb onSurfaceVariant = 0;
    QRgb surfaceTint = 0;
    QRgb outline = 0;
    QRgb outlineVariant = 0;
    QRgb inverseSurface = 0;
    QRgb inverseOnSurface = 0;
    QRgb inversePrimary = 0;
    QRgb shadow = 0;
    QRgb scrim = 0;
};

// Pairs a name with a pointer to member, which is not the address of a colour but a choice of
// field: it yields a colour only when applied to a scheme, as in scheme.*role.value. One table can
// thus serve any scheme, and it holds no colours that could go stale.
struct ColourRole {
    const char *name; // as the Theme singleton names it
    QRgb ColourScheme::*value;
};

// The roles by name, in the order of the struct.
inline constexpr ColourRole colourRoles[] = {
    {"primary", &ColourScheme::primary},
    {"onPrimary", &ColourScheme::onPrimary},
    {"primaryContainer", &ColourScheme::primaryContainer},
    {"onPrimaryContainer", &ColourScheme::onPrimaryContainer},
    {"secondary", &ColourScheme::secondary},
    {"onSecondary", &ColourScheme::onSecondary},
    {"secondaryContainer", &ColourScheme::secondaryContainer},
    {"onSecondaryContainer", &ColourScheme::onSecondaryContainer},
    {"tertiary", &ColourScheme::tertiary},
    {"onTertiary", &ColourScheme::onTertiary},
    {"tertiaryContainer", &ColourScheme::tertiaryContainer},
    {"onTertiaryContainer", &ColourScheme::onTertiaryContainer},
    {"error", &ColourScheme::error},
    {"onError", &ColourScheme::onError},
    {"errorContainer", &ColourScheme::errorContainer},
    {"onErrorContainer", &ColourScheme::onErrorContainer},
    {"primaryFixed", &ColourScheme::primaryFixed},
    {"primaryFixedDim", &ColourScheme::primaryFixedDim},
    {"onPrimaryFixed", &ColourScheme::onPrimaryFixed},
    {"onPrimaryFixedVariant", &ColourScheme::onPrimaryFixedVariant},
    {"secondaryFixed", &ColourScheme::secondaryFixed},
    {"secondaryFixedDim", &ColourScheme::secondaryFixedDim},
    {"onSecondaryFixed", &ColourScheme::onSecondaryFixed},
    {"onSecondaryFixedVariant", &ColourScheme::onSecondaryFixedVariant},
    {"tertiaryFixed", &ColourScheme::tertiaryFixed},
    {"tertiaryFixedDim", &ColourScheme::tertiaryFixedDim},
    {"onTertiaryFixed", &ColourScheme::onTertiaryFixed},
    {"onTertiaryFixedVariant", &ColourScheme::onTertiaryFixedVariant},
    {"background", &ColourScheme::background},
    {"onBackground", &ColourScheme::onBackground},
    {"surface", &ColourScheme::surface},
    {"surfaceDim", &ColourScheme::surfaceDim},
    {"surfaceBright", &ColourScheme::surfaceBright},
    {"surfaceContainerLowest", &ColourScheme::surfaceContainerLowest},
    {"surfaceContainerLow", &ColourScheme::surfaceContainerLow},
    {"surfaceContainer", &ColourScheme::surfaceContainer},
    {"surfaceContainerHigh", &ColourScheme::surfaceContainerHigh},
    {"surfaceContainerHighest", &ColourScheme::surfaceContainerHighest},
    {"onSurface", &ColourScheme::onSurface},
    {"surfaceVariant", &ColourScheme::surfaceVariant},
    {"onSurfaceVariant", &ColourScheme::onSurfaceVariant},
    {"surfaceTint", &ColourScheme::surfaceTint},
    {"outline", &ColourScheme::outline},
    {"outlineVariant", &ColourScheme::outlineVariant},
    {"inverseSurface", &ColourScheme::inverseSurface},
    {"inverseOnSurface", &ColourScheme::inverseOnSurface},
    {"inversePrimary", &ColourScheme::inversePrimary},
    {"shadow", &ColourScheme::shadow},
    {"scrim", &ColourScheme::scrim},
};

} // namespace vidarium::brand
