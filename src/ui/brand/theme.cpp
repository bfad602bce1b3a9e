/*
 * Fetches the symbol family out of line, keeping symbol_font.h out of theme.h.
 */
#include "ui/brand/theme.h"

#include "ui/brand/symbol_font.h"

namespace vidarium {

QString Theme::symbolFont() const
{
    return brand::symbolFontFamily();
}

} // namespace vidarium
