/*
 * Builds a role's QFont from the application's default font, overriding just size, weight and
 * letter spacing.
 */
#include "ui/brand/type_scale.h"

#include <QGuiApplication>

namespace vidarium {

QFont TypeRole::font() const
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(size);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

} // namespace vidarium
