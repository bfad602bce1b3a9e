#include "wall_list.h"

#include "filename_parser/filename_parser.h"

#include <algorithm>

namespace vidarium::wall {
namespace {

// The sort's own key, highest first; absent values count as -1.
double key(const Row &row, Sort sort)
{
    switch (sort) {
        case Sort::title: return 0;
        case Sort::year: return row.item.facts->year.value_or(-1);
        case Sort::modified: return row.modified.isValid() ? double(row.modified.toMSecsSinceEpoch()) : -1;
        case Sort::rating: return row.item.facts->rating;
        case Sort::myRating: return row.myRating.value_or(-1);
    }
    return 0;
}

} // namespace

Row rowOf(LibraryItem item, const MyRatingLookup &myRating)
{
    Row row;
    row.myRating = item.info && myRating ? myRating(item.info->id) : std::nullopt;
    row.modified = item.modified();
    row.item = std::move(item);
    return row;
}

bool passes(const LibraryItem &item, Filter filter)
{
    switch (filter) {
        case Filter::all: return true;
        case Filter::movies: return item.info && item.info->kind == MediaKind::movie;
        case Filter::series: return item.info && item.info->kind == MediaKind::series;
        case Filter::unmatched: return item.status != ItemStatus::matched;
    }
    return true;
}

bool matches(const LibraryItem &item, const QString &normalizedQuery)
{
    return normalizedQuery.isEmpty() || item.facts->title.contains(normalizedQuery)
        || item.facts->parsedTitle.contains(normalizedQuery);
}

bool before(const Row &a, const Row &b, Sort sort)
{
    const double keyA = key(a, sort);
    const double keyB = key(b, sort);
    if (keyA != keyB)
        return keyA > keyB;
    const QString &titleA = a.item.facts->sortTitle;
    const QString &titleB = b.item.facts->sortTitle;
    if (titleA != titleB)
        return titleA < titleB;
    return a.item.identity() < b.item.identity();
}

QList<Row> visibleRows(
    const QList<LibraryItem> &items, Filter filter, const QString &query, Sort sort, const MyRatingLookup &myRating)
{
    const QString normalized = normalizeTitle(query);
    QList<Row> rows;
    for (const LibraryItem &item : items) {
        if (passes(item, filter) && matches(item, normalized))
            rows.append(rowOf(item, myRating));
    }
    std::sort(rows.begin(), rows.end(), [sort](const Row &a, const Row &b) { return before(a, b, sort); });
    return rows;
}

} // namespace vidarium::wall
