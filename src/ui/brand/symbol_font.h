#pragma once

#include <QString>
#include <QStringList>

// Google's Material Icons font, whose ligatures draw the symbols ("search" draws a magnifier).
namespace vidarium::brand {

inline constexpr char symbolFamily[] = "Material Icons";

// Debian's installed file of the font.
QStringList symbolFontFiles();

// Adds the first of `files` that holds the Material Icons family to the application's fonts and
// answers that family; empty when none does.
QString loadSymbolFontFile(const QStringList &files);

// The family to draw symbols with, loaded on first use: Debian's file, else the family as the
// system's font configuration knows it, else empty (with a warning: the symbols then show as
// their names).
QString symbolFontFamily();

} // namespace vidarium::brand
