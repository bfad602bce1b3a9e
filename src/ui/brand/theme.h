#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vidarium {

// Vidarium's colour roles, as QML's `Theme` singleton. The UI is always dark; every colour on
// screen comes from here. (A C++ type because QML cannot declare properties named on…, as in
// onSurface.)
class Theme final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest CONSTANT)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow CONSTANT)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh CONSTANT)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant CONSTANT)
    Q_PROPERTY(QColor outline READ outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)

public:
    using QObject::QObject;

    QColor primary() const { return QColor::fromRgba(0xFFFD6F10); }
    QColor onPrimary() const { return QColor::fromRgba(0xFF1C0A00); }
    QColor surface() const { return QColor::fromRgba(0xFF15110F); }
    QColor surfaceContainerLowest() const { return QColor::fromRgba(0xFF0F0C0A); }
    QColor surfaceContainerLow() const { return QColor::fromRgba(0xFF1B1613); }
    QColor surfaceContainer() const { return QColor::fromRgba(0xFF221B17); }
    QColor surfaceContainerHigh() const { return QColor::fromRgba(0xFF2C241F); }
    QColor surfaceContainerHighest() const { return QColor::fromRgba(0xFF372D27); }
    QColor onSurface() const { return QColor::fromRgba(0xFFF3EAE4); }
    QColor onSurfaceVariant() const { return QColor::fromRgba(0xFFD8C4B8); }
    QColor outline() const { return QColor::fromRgba(0xFF9E8B80); }
    QColor outlineVariant() const { return QColor::fromRgba(0xFF4F423A); }
    QColor error() const { return QColor::fromRgba(0xFFFFB4AB); }
};

} // namespace vidarium
