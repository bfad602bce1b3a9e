#include "toolbar_layout.h"

namespace vidarium {

ToolbarLayout::ToolbarLayout(QObject *parent) : QObject(parent)
{
}

wall::ToolbarPlaces ToolbarLayout::places() const
{
    return wall::toolbarPlaces({m_windowWidth, m_iconWidth, m_bannerWidth, m_wordmarkWidth, m_labelledCommandsWidth,
        m_findCompactWidth, m_addFolderCompactWidth, m_rescanWidth, m_settingsWidth});
}

} // namespace vidarium
