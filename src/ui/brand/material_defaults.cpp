/*
 * Passes the theme's colours to Qt's Material style through environment variables.
 */
#include "ui/brand/material_defaults.h"

#include "ui/brand/theme.h"

#include <QByteArray>

namespace vidarium::brand {
namespace {

void setDefault(const char *name, const QByteArray &value)
{
    // A variable that is set but empty also counts as unset here.
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

QByteArray hex(const QColor &colour)
{
    // Drops the alpha: 0xFFFD6F10 becomes "#fd6f10".
    return colour.name(QColor::HexRgb).toLatin1();
}

} // namespace

void setMaterialDefaults()
{
    // A plain instance will do, since the colour getters read constants.
    const Theme roles;
    setDefault("QT_QUICK_CONTROLS_MATERIAL_THEME", "Dark");
    setDefault("QT_QUICK_CONTROLS_MATERIAL_PRIMARY", hex(roles.primary()));
    setDefault("QT_QUICK_CONTROLS_MATERIAL_ACCENT", hex(roles.primary()));
    setDefault("QT_QUICK_CONTROLS_MATERIAL_BACKGROUND", hex(roles.surfaceContainerHigh()));
    setDefault("QT_QUICK_CONTROLS_MATERIAL_FOREGROUND", hex(roles.onSurface()));
}

} // namespace vidarium::brand
