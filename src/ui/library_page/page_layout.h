#pragma once

// The library page's measures: the poster wall's columns and the toolbar's width rules.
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

} // namespace vidarium::wall
