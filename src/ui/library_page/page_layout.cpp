/*
 * Pure geometry for the library page: each function turns widths into counts, positions and
 * visibility flags, and keeps no state between calls. For the toolbar, the window's width decides
 * on the banner, what is left becomes the column, and the column's width decides on the wordmark
 * and labels before the search box gets its share of the rest.
 */
#include "page_layout.h"

#include <algorithm>
#include <cmath>

namespace vidarium::library_page {

Columns columns(double width)
{
    Columns result;
    // Rounding up keeps cards near or below the nominal width: 1000 gives ceil(1000 / 206) = 5
    // columns of (1000 - 64) / 5 = 187.2. A zero width still yields one column, so the division
    // below is safe from zero.
    result.count = std::max(1, int(std::ceil(width / (nominalCardWidth + columnGap))));
    result.width = std::max(0.0, (width - columnGap * (result.count - 1)) / result.count);
    result.cellHeight = 2 * result.width;
    result.cellStepX = result.width + columnGap;
    result.cellStepY = result.cellHeight + rowGap;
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

double searchBoxWidth(double freeWidth)
{
    return std::clamp(freeWidth * 6 / 7, 0.0, 340.0);
}

ToolbarPlaces toolbarPlaces(const ToolbarMeasures &measures)
{
    using namespace toolbar;
    ToolbarPlaces places;
    places.banner = showsBanner(measures.window);
    // The banner is settled first because it narrows the column: with an icon of 92 and a banner
    // of 200, a window of 1149 leaves 1009, but one of 1150 leaves only 798, which drops the
    // labels again.
    places.columnWidth = std::max(0.0,
        measures.window - leftMargin - rightMargin - measures.icon - iconGap
            - (places.banner ? bannerGap + measures.banner : 0));
    places.wordmark = showsWordmark(places.columnWidth);
    places.labelledCommands = showsLabelledCommands(places.columnWidth);
    const double commands = places.labelledCommands
        ? measures.labelledCommands
        : measures.findCompact + compactCommandGap + measures.addFolderCompact;
    // This goes negative when the controls outgrow the column; searchBoxWidth then clamps it to 0.
    const double free = places.columnWidth - (places.wordmark ? measures.wordmark + wordmarkGap : 0) - commands
        - commandsGap - measures.rescan - measures.settings;
    places.searchWidth = std::round(searchBoxWidth(free));
    return places;
}

Wrapped wrap(const QList<QSizeF> &sizes, double width, double gap, double lineGap)
{
    Wrapped result;
    result.places.resize(sizes.size());
    double top = 0;
    qsizetype first = 0; // of the current line
    while (first < sizes.size()) {
        // The line takes items while they fit; its first one always, however wide.
        qsizetype end = first + 1;
        double lineWidth = sizes[first].width();
        // An exact fit stays on the line: widths 50, 50 and 50 with gap 10 in width 110 put two
        // items on the first line and one on the second.
        while (end < sizes.size() && lineWidth + gap + sizes[end].width() <= width) {
            lineWidth += gap + sizes[end].width();
            ++end;
        }
        double lineHeight = 0;
        for (qsizetype i = first; i < end; ++i)
            lineHeight = std::max(lineHeight, sizes[i].height());
        double x = 0;
        for (qsizetype i = first; i < end; ++i) {
            result.places[i] = {x, top + (lineHeight - sizes[i].height()) / 2};
            x += sizes[i].width() + gap;
        }
        result.size.setWidth(std::max(result.size.width(), lineWidth));
        top += lineHeight + lineGap;
        first = end;
    }
    // Every line added a lineGap after itself, so the last one is taken off.
    result.size.setHeight(sizes.isEmpty() ? 0 : top - lineGap);
    return result;
}

} // namespace vidarium::library_page
