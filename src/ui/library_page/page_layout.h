#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

// The library page's measures: the poster wall's columns, the toolbar's width rules and the
// wrapping of its rows.
namespace vidarium::wall {

struct Columns {
    int count = 1;
    double width = 0; // of one column
    double cellHeight = 0; // of one card, rows apart by rowGap
};

constexpr double nominalCardWidth = 190;
constexpr double columnGap = 16;
constexpr double rowGap = 18;

// `width` is the wall's width inside its margins.
Columns columns(double width);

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

} // namespace vidarium::wall
