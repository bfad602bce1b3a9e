#pragma once

#include <QList>
#include <QPointF>
#include <QSize>
#include <QSizeF>

// The library page's measures: the poster wall's columns, the toolbar's width rules and places,
// the smallest window they work in, and the wrapping of rows.
namespace vidarium::library_page {

struct Columns {
    int count = 1;
    double width = 0; // of one column
    double cellHeight = 0; // of one card, rows apart by rowGap
    // What the grid steps by: a column or a card and the gap after it.
    double cellStepX = 0;
    double cellStepY = 0;
};

constexpr double nominalCardWidth = 190;
constexpr double columnGap = 16;
constexpr double rowGap = 18;
constexpr double wallMargin = 20;

// `width` is the wall's width inside its margins.
Columns columns(double width);

// The toolbar's fixed measures.
namespace toolbar {
constexpr double leftMargin = 20;
constexpr double rightMargin = 12;
constexpr double verticalMargin = 12; // above and below
constexpr double iconHeight = 92;
constexpr double iconGap = 16; // between the icon and the column
constexpr double bannerGap = 12; // between the column and the banner
constexpr double bannerHeight = 92;
constexpr double wordmarkHeight = 34;
constexpr double wordmarkGap = 20;
constexpr double maximumSearchWidth = 340;
constexpr double compactCommandGap = 6;
constexpr double labelledCommandGap = 8;
constexpr double commandsGap = 4; // between the main commands and rescan
constexpr double rowGap = 10; // between the command row and the view row
constexpr double viewColumnGap = 12;
constexpr double viewLineGap = 8;
} // namespace toolbar

// The widths the toolbar's controls ask for; `window` is the toolbar's whole width.
struct ToolbarMeasures {
    double window = 0;
    double icon = 0;
    double banner = 0;
    double wordmark = 0;
    double labelledCommands = 0;
    double findCompact = 0;
    double addFolderCompact = 0;
    double rescan = 0;
    double settings = 0;
};

// What the toolbar shows at those widths, and how wide its column and search box are.
struct ToolbarPlaces {
    bool banner = false;
    bool wordmark = false;
    bool labelledCommands = false;
    double columnWidth = 0;
    double searchWidth = 0; // whole pixels
};
ToolbarPlaces toolbarPlaces(const ToolbarMeasures &measures);

// The smallest window the page still works in: the search box keeps room to type and the view
// row's filter fits beside the icon.
constexpr QSize minimumWindowSize{600, 480};

// The toolbar's column from 560 shows the wordmark, from 880 the labelled commands; a window from
// 1150 shows the banner.
bool showsWordmark(double columnWidth);
bool showsLabelledCommands(double columnWidth);
bool showsBanner(double windowWidth);

// The search box's width when it and a flexible gap share `freeWidth` 6 to 1, at most 340.
double searchBoxWidth(double freeWidth);

// Items placed left to right, a new line begun where the next one would pass `width`; `gap`
// between items of a line, `lineGap` between lines, each item centred vertically in its line.
struct Wrapped {
    QList<QPointF> places; // one per size, in order
    QSizeF size{0, 0}; // the widest line and all lines' height
};
Wrapped wrap(const QList<QSizeF> &sizes, double width, double gap, double lineGap);

} // namespace vidarium::library_page
