/*
 * Filters and orders library items for the poster wall, and tells where a single row belongs in
 * that order. visibleRows builds the whole list in one go, while the other functions apply the
 * same filter, search and ordering rules to one or two items at a time. Nothing is remembered
 * between calls. Both ways of sorting compare the sort's key, then the sort title, then the
 * identity, so a place worked out for one row holds in a list built here with the same sort.
 */
#include "wall_list.h"

#include "filename_parser/filename_parser.h"

#include <algorithm>

namespace vidarium::library_page {
namespace {

// The sort's own key, highest first; absent values count as -1.
double key(const Row &row, Sort sort)
{
    switch (sort) {
        // A constant makes all rows tie here, so the sort title decides and the list runs upwards
        // by title.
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
    // An item without info, or an empty lookup, gives no rating. This and modified() must read the
    // item before it is moved into the row.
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
    // contains() compares case-sensitively, hence the need for a query that is already normalised.
    return normalizedQuery.isEmpty() || item.facts->title.contains(normalizedQuery)
        || item.facts->parsedTitle.contains(normalizedQuery);
}

bool before(const Row &a, const Row &b, Sort sort)
{
    const double keyA = key(a, sort);
    const double keyB = key(b, sort);
    // By year, 2020 comes before 1999, and a row without a year, at -1, comes after both.
    if (keyA != keyB)
        return keyA > keyB;
    const QString &titleA = a.item.facts->sortTitle;
    const QString &titleB = b.item.facts->sortTitle;
    if (titleA != titleB)
        return titleA < titleB;
    return a.item.identity() < b.item.identity();
}

Place placeOf(const Row &row, Sort sort)
{
    // The key means something only under the sort it was made with, so compare the place using
    // that same sort.
    return Place{key(row, sort), row.item.facts->sortTitle};
}

bool before(const Row &a, const Place &place, const QString &identity, Sort sort)
{
    const double keyA = key(a, sort);
    if (keyA != place.key)
        return keyA > place.key;
    const QString &titleA = a.item.facts->sortTitle;
    if (titleA != place.sortTitle)
        return titleA < place.sortTitle;
    return a.item.identity() < identity;
}

QList<Row> visibleRows(
    const QList<LibraryItem> &items, Filter filter, const QString &query, Sort sort, const MyRatingLookup &myRating)
{
    const QString normalized = normalizeTitle(query);
    // The kept items sorted by their keys side by side, each made a row once, in order: moving
    // whole rows while sorting costs more than the comparisons.
    struct Key {
        double key;
        // Points into the caller's items rather than copying the text; items must stay unchanged
        // while the keys are in use.
        const QString *sortTitle;
        QString identity;
        qsizetype item;
        std::optional<int> myRating;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const LibraryItem &item = items[i];
        if (!passes(item, filter) || !matches(item, normalized))
            continue;
        const std::optional<int> rating = item.info && myRating ? myRating(item.info->id) : std::nullopt;
        double value = 0;
        // Must give the same values as key() above, or before() would disagree with the order of
        // this list.
        switch (sort) {
            case Sort::title: break;
            case Sort::year: value = item.facts->year.value_or(-1); break;
            case Sort::modified: {
                const QDateTime latest = item.modified();
                value = latest.isValid() ? double(latest.toMSecsSinceEpoch()) : -1;
                break;
            }
            case Sort::rating: value = item.facts->rating; break;
            case Sort::myRating: value = rating.value_or(-1); break;
        }
        keys.push_back({value, &item.facts->sortTitle, item.identity(), i, rating});
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        if (a.key != b.key)
            return a.key > b.key;
        if (*a.sortTitle != *b.sortTitle)
            return *a.sortTitle < *b.sortTitle;
        return a.identity < b.identity;
    });
    QList<Row> rows;
    rows.reserve(qsizetype(keys.size()));
    for (const Key &k : keys) {
        Row row;
        // The index leads back to the source item, which is copied only now that its final
        // position is known.
        row.item = items[k.item];
        row.myRating = k.myRating;
        row.modified = row.item.modified();
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace vidarium::library_page
