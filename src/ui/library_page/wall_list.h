#pragma once

#include "models/library_item.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Which of the Library's items the poster wall shows, and in which order. Pure functions of the
// items and the page's view state.
namespace vidarium::library_page {

enum class Filter { all, movies, series, unmatched };
enum class Sort { title, year, modified, rating, myRating };

// One item as the wall sorts it: what the comparisons read, worked out once per item.
struct Row {
    LibraryItem item;
    std::optional<int> myRating; // the Library's personal rating for the item's info
    QDateTime modified; // the latest modification of its files
};

} // namespace vidarium::library_page

// As the item it holds: the wall's rows shift by memmove.
Q_DECLARE_TYPEINFO(vidarium::library_page::Row, Q_RELOCATABLE_TYPE);

namespace vidarium::library_page {

using MyRatingLookup = std::function<std::optional<int>(const QString &id)>;

Row rowOf(LibraryItem item, const MyRatingLookup &myRating);

bool passes(const LibraryItem &item, Filter filter);
// `normalizedQuery` is already normalised; an empty one matches everything.
bool matches(const LibraryItem &item, const QString &normalizedQuery);
// Strictly before in the wall's order: the sort's own key, then the sort title, then the identity
// so that the order is total.
bool before(const Row &a, const Row &b, Sort sort);

// Where a row stands in a sort's order, without the row itself: with its identity, enough to find
// the row among rows in that order.
struct Place {
    double key = 0;
    QString sortTitle;
};
Place placeOf(const Row &row, Sort sort);
// Whether `a` stands strictly before the row at `place` with `identity`, as `before` orders them.
bool before(const Row &a, const Place &place, const QString &identity, Sort sort);

// The visible list: the items kept by filter and query (normalised here), in the sort's order.
QList<Row> visibleRows(
    const QList<LibraryItem> &items, Filter filter, const QString &query, Sort sort, const MyRatingLookup &myRating);

} // namespace vidarium::library_page
