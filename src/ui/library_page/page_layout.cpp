#include "page_layout.h"

#include <algorithm>
#include <cmath>

namespace vidarium::wall {

Columns columns(double width)
{
    Columns result;
    result.count = std::max(1, int(std::ceil(width / (nominalCardWidth + columnGap))));
    result.width = std::max(0.0, (width - columnGap * (result.count - 1)) / result.count);
    result.cellHeight = 2 * result.width;
    return result;
}

bool showsWordmark(double columnWidth)
{
    return columnWidth >= 560;
}

bool showsLabelledCommands(double columnWidth)
{
    return columnWidth >= 880;
}

bool showsBanner(double windowWidth)
{
    return windowWidth >= 1150;
}

} // namespace vidarium::wall
