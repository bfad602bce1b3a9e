/*
 * Computes the scroll position that brings a span into view.
 */
#include "scroll_into_view.h"

#include <algorithm>

namespace vidarium {

double contentYToShow(
    double top, double bottom, double contentY, double viewHeight, double contentHeight, double margin)
{
    top -= margin;
    bottom += margin;
    double y = contentY;
    if (bottom - top > viewHeight || top < contentY)
        y = top;
    else if (bottom > contentY + viewHeight)
        y = bottom - viewHeight;
    // Content shorter than the view gives an upper bound of 0, keeping the range valid.
    return std::clamp(y, 0.0, std::max(0.0, contentHeight - viewHeight));
}

} // namespace vidarium
