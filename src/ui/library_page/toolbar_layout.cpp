/*
 * Hands the widths set from QML to toolbarPlaces and keeps no result.
 */
#include "toolbar_layout.h"

namespace vidarium {

ToolbarLayout::ToolbarLayout(QObject *parent) : QObject(parent)
{
}

library_page::ToolbarPlaces ToolbarLayout::places() const
{
    // Filled by position: the order must match ToolbarMeasures, and since all are floating-point a
    // swap would still compile.
    return library_page::toolbarPlaces({m_windowWidth, m_iconWidth, m_bannerWidth, m_wordmarkWidth,
        m_labelledCommandsWidth, m_findCompactWidth, m_addFolderCompactWidth, m_rescanWidth, m_settingsWidth});
}

} // namespace vidarium
