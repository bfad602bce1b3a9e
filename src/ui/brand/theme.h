/*
 * Exposes the compile-time colour scheme to QML and C++ as read-only colours, together with the
 * symbol font's family. A binding reads a property, its getter passes a pointer to one scheme
 * member to role(), and role() turns the packed value in brand::theme into a QColor. The object
 * adds no state of its own, so separate instances give the same colours, and setMaterialDefaults()
 * simply makes a short-lived one. The properties are CONSTANT and have no change signal, so
 * colours that vary at run time would need NOTIFY signals before bindings could follow them.
 */
#pragma once

#include "ui/brand/build_theme.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// Vidarium's colour roles, as QML's `Theme` singleton, and the family of the symbol font. The UI
// is always dark; every colour on screen comes from here. (A C++ type because QML cannot declare
// properties named on…, as in onSurface.)
class Theme final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer CONSTANT)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer CONSTANT)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer CONSTANT)
    Q_PROPERTY(QColor tertiary READ tertiary CONSTANT)
    Q_PROPERTY(QColor onTertiary READ onTertiary CONSTANT)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer CONSTANT)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor onError READ onError CONSTANT)
    Q_PROPERTY(QColor errorContainer READ errorContainer CONSTANT)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer CONSTANT)
    Q_PROPERTY(QColor primaryFixed READ primaryFixed CONSTANT)
    Q_PROPERTY(QColor primaryFixedDim READ primaryFixedDim CONSTANT)
    Q_PROPERTY(QColor onPrimaryFixed READ onPrimaryFixed CONSTANT)
    Q_PROPERTY(QColor onPrimaryFixedVariant READ onPrimaryFixedVariant CONSTANT)
    Q_PROPERTY(QColor secondaryFixed READ secondaryFixed CONSTANT)
    Q_PROPERTY(QColor secondaryFixedDim READ secondaryFixedDim CONSTANT)
    Q_PROPERTY(QColor onSecondaryFixed READ onSecondaryFixed CONSTANT)
    Q_PROPERTY(QColor onSecondaryFixedVariant READ onSecondaryFixedVariant CONSTANT)
    Q_PROPERTY(QColor tertiaryFixed READ tertiaryFixed CONSTANT)
    Q_PROPERTY(QColor tertiaryFixedDim READ tertiaryFixedDim CONSTANT)
    Q_PROPERTY(QColor onTertiaryFixed READ onTertiaryFixed CONSTANT)
    Q_PROPERTY(QColor onTertiaryFixedVariant READ onTertiaryFixedVariant CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor onBackground READ onBackground CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim CONSTANT)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow CONSTANT)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant CONSTANT)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface CONSTANT)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface CONSTANT)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary CONSTANT)
    Q_PROPERTY(QColor shadow READ shadow CONSTANT)
    Q_PROPERTY(QColor scrim READ scrim CONSTANT)
    // The Material Icons family: symbols are its ligatures ("search", "close"). Empty when the
    // font is missing, and symbolsAvailable is false; widgets then show the names as text.
    Q_PROPERTY(QString symbolFont READ symbolFont CONSTANT)
    Q_PROPERTY(bool symbolsAvailable READ symbolsAvailable CONSTANT)

public:
    using QObject::QObject;

    // Gives the opaque orange 0xFFFD6F10, which buildTheme() sets over the generated value.
    // setMaterialDefaults() uses it for both the primary and the accent colour of Qt's Material
    // style.
    QColor primary() const { return role(&brand::ColourScheme::primary); }
    // A very dark brown, 0xFF1C0A00, for content drawn on primary(). buildTheme() sets the two
    // side by side; changing one means checking its contrast with the other.
    QColor onPrimary() const { return role(&brand::ColourScheme::onPrimary); }
    // From here to onBackground() the generated scheme's values come through unchanged, because
    // buildTheme() replaces none of them. A newly generated scheme would change these colours
    // directly.
    QColor primaryContainer() const { return role(&brand::ColourScheme::primaryContainer); }
    QColor onPrimaryContainer() const { return role(&brand::ColourScheme::onPrimaryContainer); }
    QColor secondary() const { return role(&brand::ColourScheme::secondary); }
    QColor onSecondary() const { return role(&brand::ColourScheme::onSecondary); }
    QColor secondaryContainer() const { return role(&brand::ColourScheme::secondaryContainer); }
    QColor onSecondaryContainer() const { return role(&brand::ColourScheme::onSecondaryContainer); }
    QColor tertiary() const { return role(&brand::ColourScheme::tertiary); }
    QColor onTertiary() const { return role(&brand::ColourScheme::onTertiary); }
    QColor tertiaryContainer() const { return role(&brand::ColourScheme::tertiaryContainer); }
    QColor onTertiaryContainer() const { return role(&brand::ColourScheme::onTertiaryContainer); }
    QColor error() const { return role(&brand::ColourScheme::error); }
    QColor onError() const { return role(&brand::ColourScheme::onError); }
    QColor errorContainer() const { return role(&brand::ColourScheme::errorContainer); }
    QColor onErrorContainer() const { return role(&brand::ColourScheme::onErrorContainer); }
    QColor primaryFixed() const { return role(&brand::ColourScheme::primaryFixed); }
    QColor primaryFixedDim() const { return role(&brand::ColourScheme::primaryFixedDim); }
    QColor onPrimaryFixed() const { return role(&brand::ColourScheme::onPrimaryFixed); }
    QColor onPrimaryFixedVariant() const { return role(&brand::ColourScheme::onPrimaryFixedVariant); }
    QColor secondaryFixed() const { return role(&brand::ColourScheme::secondaryFixed); }
    QColor secondaryFixedDim() const { return role(&brand::ColourScheme::secondaryFixedDim); }
    QColor onSecondaryFixed() const { return role(&brand::ColourScheme::onSecondaryFixed); }
    QColor onSecondaryFixedVariant() const { return role(&brand::ColourScheme::onSecondaryFixedVariant); }
    QColor tertiaryFixed() const { return role(&brand::ColourScheme::tertiaryFixed); }
    QColor tertiaryFixedDim() const { return role(&brand::ColourScheme::tertiaryFixedDim); }
    QColor onTertiaryFixed() const { return role(&brand::ColourScheme::onTertiaryFixed); }
    QColor onTertiaryFixedVariant() const { return role(&brand::ColourScheme::onTertiaryFixedVariant); }
    QColor background() const { return role(&brand::ColourScheme::background); }
    QColor onBackground() const { return role(&brand::ColourScheme::onBackground); }
    // Replaced by buildTheme() with 0xFF15110F, a little lighter than surfaceContainerLowest() and
    // a little darker than surfaceContainerLow().
    QColor surface() const { return role(&brand::ColourScheme::surface); }
    // This and surfaceBright() stay generated while surface() is set by hand, so retuning
    // surface() does not carry over to them.
    QColor surfaceDim() const { return role(&brand::ColourScheme::surfaceDim); }
    QColor surfaceBright() const { return role(&brand::ColourScheme::surfaceBright); }
    // The five containers grow lighter in the order declared here: their red parts are 15, 27, 34,
    // 44 and 55. Keep that order when retuning one, or a higher container would look lower than
    // the one before it.
    QColor surfaceContainerLowest() const { return role(&brand::ColourScheme::surfaceContainerLowest); }
    QColor surfaceContainerLow() const { return role(&brand::ColourScheme::surfaceContainerLow); }
    QColor surfaceContainer() const { return role(&brand::ColourScheme::surfaceContainer); }
    // Also becomes the background of Qt's own Material controls, through setMaterialDefaults().
    QColor surfaceContainerHigh() const { return role(&brand::ColourScheme::surfaceContainerHigh); }
    QColor surfaceContainerHighest() const { return role(&brand::ColourScheme::surfaceContainerHighest); }
    // The light text colour 0xFFF3EAE4, which setMaterialDefaults() also hands to Qt's controls as
    // their foreground.
    QColor onSurface() const { return role(&brand::ColourScheme::onSurface); }
    // Stays generated although onSurfaceVariant() is replaced, so this pair comes from two
    // sources.
    QColor surfaceVariant() const { return role(&brand::ColourScheme::surfaceVariant); }
    QColor onSurfaceVariant() const { return role(&brand::ColourScheme::onSurfaceVariant); }
    // Still the generated tint; the replaced primary() does not alter it.
    QColor surfaceTint() const { return role(&brand::ColourScheme::surfaceTint); }
    // Both outlines are replaced: 0xFF9E8B80 here stands out from the dark surfaces, while
    // 0xFF4F423A in outlineVariant() is much fainter.
    QColor outline() const { return role(&brand::ColourScheme::outline); }
    QColor outlineVariant() const { return role(&brand::ColourScheme::outlineVariant); }
    // From here to scrim() the values are the generated ones again.
    QColor inverseSurface() const { return role(&brand::ColourScheme::inverseSurface); }
    QColor inverseOnSurface() const { return role(&brand::ColourScheme::inverseOnSurface); }
    QColor inversePrimary() const { return role(&brand::ColourScheme::inversePrimary); }
    QColor shadow() const { return role(&brand::ColourScheme::shadow); }
    QColor scrim() const { return role(&brand::ColourScheme::scrim); }

    // Unlike the colours, this is looked up at run time: the first call may load a font file and
    // so needs the QGuiApplication to exist, while later calls return the remembered family.
    QString symbolFont() const;
    // Goes through symbolFont(), so asking this first triggers the same one-time lookup, and the
    // two properties cannot disagree.
    bool symbolsAvailable() const { return !symbolFont().isEmpty(); }

private:
    // Applies the member pointer to the one theme: for primary it reads 0xFFFD6F10 and gives red
    // 253, green 111, blue 16 and alpha 255. fromRgba() matters for the alpha, because the QColor
    // constructor that takes a QRgb ignores it and makes the colour opaque.
    static QColor role(QRgb brand::ColourScheme::*value) { return QColor::fromRgba(brand::theme.*value); }
};

} // namespace vidarium
