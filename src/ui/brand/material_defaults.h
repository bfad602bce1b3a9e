#pragma once

namespace vidarium::brand {

// Qt's own controls that the screens do not style themselves (the fallback folder picker above
// all) draw with the Material style's defaults: make those the theme's dark roles. Call before
// the first QML engine exists; a value the user set in the environment stays.
void setMaterialDefaults();

} // namespace vidarium::brand
