#include "library_view_model.h"

#include "card_text.h"
#include "page_layout.h"

#include "filename_parser/filename_parser.h"
#include "ui/view_models/start_edit.h"

#include <QSet>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace vidarium {
namespace {

// Whether a card built from `a` would look as one built from `b`.
bool sameShown(const wall::Row &a, const wall::Row &b)
{
    const LibraryItem &x = a.item;
    const LibraryItem &y = b.item;
    // Facts are made anew with every grouping: equal by value is what counts.
    const bool sameFacts = x.facts == y.facts
        || (x.facts && y.facts && x.facts->title == y.facts->title && x.facts->year == y.facts->year
            && x.facts->rating == y.facts->rating);
    return x.identity() == y.identity() && x.status == y.status && x.info == y.info && sameFacts
        && x.files.size() == y.files.size() && x.parsed == y.parsed && a.myRating == b.myRating
        && a.modified == b.modified;
}

// Positions (into `sequence`) of one longest strictly increasing subsequence.
std::vector<qsizetype> longestIncreasing(const std::vector<qsizetype> &sequence)
{
    std::vector<qsizetype> tails; // tails[l]: position ending the best run of length l + 1
    std::vector<qsizetype> previous(sequence.size(), -1);
    for (qsizetype i = 0; i < qsizetype(sequence.size()); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), sequence[size_t(i)],
            [&](qsizetype position, qsizetype value) { return sequence[size_t(position)] < value; });
        if (at != tails.begin())
            previous[size_t(i)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<qsizetype> run(tails.size());
    for (qsizetype i = tails.empty() ? -1 : tails.back(), l = qsizetype(tails.size()); i >= 0; i = previous[size_t(i)])
        run[size_t(--l)] = i;
    return run;
}

} // namespace

LibraryViewModel::LibraryViewModel(QObject *parent) : QAbstractListModel(parent)
{
    connect(&m_follower, &LibraryFollower::changed, this, &LibraryViewModel::onChanged);
    connect(&m_follower, &LibraryFollower::statusChanged, this, [this] {
        emit progressChanged();
        updateCount();
    });
    connect(&m_follower, &LibraryFollower::settingsChanged, this, [this] {
        emit foldersChanged();
        updateCount();
    });
}

int LibraryViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LibraryViewModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const wall::Row &row = m_rows[index.row()];
    const LibraryItem &item = row.item;
    switch (role) {
        case Qt::DisplayRole:
        case TitleRole: return item.title();
        case SubtitleRole: return wall::subtitle(item);
        case YearRole: return item.facts->year ? QVariant(*item.facts->year) : QVariant();
        case KindRole: return kindName(item.kind());
        case StatusRole: return statusName(item.status);
        case PosterUrlRole: return item.info && item.info->posterUrl ? QVariant(*item.info->posterUrl) : QVariant();
        case RatingRole: {
            const auto rating = item.info ? item.info->primaryRating() : std::nullopt;
            return rating ? QVariant(rating->second) : QVariant();
        }
        case MyRatingRole: return row.myRating ? QVariant(*row.myRating) : QVariant();
        case PendingRole: return item.status == ItemStatus::pending;
        case PlaceholderRole: return wall::placeholderSymbol(item.status);
        case IdentityRole: return item.identity();
        case FileCountRole: return int(item.files.size());
        case AccessibleNameRole: return wall::accessibleName(item, row.myRating);
        default: return {};
    }
}

QHash<int, QByteArray> LibraryViewModel::roleNames() const
{
    return {
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {YearRole, "year"},
        {KindRole, "kind"},
        {StatusRole, "status"},
        {PosterUrlRole, "posterUrl"},
        {RatingRole, "rating"},
        {MyRatingRole, "myRating"},
        {PendingRole, "pending"},
        {PlaceholderRole, "placeholder"},
        {IdentityRole, "identity"},
        {FileCountRole, "fileCount"},
        {AccessibleNameRole, "accessibleName"},
    };
}

void LibraryViewModel::setLibrary(Library *library)
{
    if (!m_follower.follow(library))
        return;
    recompute();
    emit libraryChanged();
    emit foldersChanged();
    emit progressChanged();
}

void LibraryViewModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    recompute();
    emit queryChanged();
}

void LibraryViewModel::setFilter(int filter)
{
    const auto value = wall::Filter(std::clamp(filter, 0, int(wall::Filter::unmatched)));
    if (value == m_filter)
        return;
    m_filter = value;
    recompute();
    emit filterChanged();
}

void LibraryViewModel::setSort(int sort)
{
    const auto value = wall::Sort(std::clamp(sort, 0, int(wall::Sort::myRating)));
    if (value == m_sort)
        return;
    m_sort = value;
    recompute();
    emit sortChanged();
}

QStringList LibraryViewModel::filterLabels()
{
    return {u"All"_s, u"Movies"_s, u"TV"_s, u"Unrecognised"_s};
}

QStringList LibraryViewModel::sortEntries()
{
    return {
        u"Title"_s, u"Year (newest)"_s, u"Date modified (newest)"_s, u"Rating (highest)"_s, u"My rating (highest)"_s};
}

QString LibraryViewModel::sortChipText() const
{
    static const QStringList chips{u"Title"_s, u"Year"_s, u"Date modified"_s, u"Rating"_s, u"My rating"_s};
    return u"Sort: "_s + chips.value(int(m_sort));
}

QString LibraryViewModel::countText() const
{
    return wall::countText(m_count);
}

LibraryViewModel::BodyState LibraryViewModel::bodyState() const
{
    if (!hasFolders())
        return Welcome;
    if (!m_rows.isEmpty())
        return Wall;
    if (scanning())
        return Scanning;
    return m_count > 0 ? NothingMatches : NoVideoFiles;
}

QString LibraryViewModel::bodyText() const
{
    switch (bodyState()) {
        case Welcome: return u"Let Vidarium find your movies, or add a folder yourself"_s;
        case Scanning: return u"Scanning…"_s;
        case NothingMatches: return u"Nothing matches the current filter."_s;
        case NoVideoFiles: return u"No video files found in these folders."_s;
        case Wall: break;
    }
    return {};
}

bool LibraryViewModel::hasFolders() const
{
    return library() && !library()->folders().isEmpty();
}

QVariantList LibraryViewModel::folderChips() const
{
    QVariantList chips;
    if (!library())
        return chips;
    const QStringList strict = library()->strictFolders();
    for (const QString &path : library()->folders()) {
        const bool isStrict = strict.contains(path);
        chips << QVariantMap{{u"path"_s, path}, {u"label"_s, wall::folderLabel(path)}, {u"strict"_s, isStrict},
            {u"tooltip"_s, wall::folderTooltip(path, isStrict)}};
    }
    return chips;
}

bool LibraryViewModel::scanning() const
{
    return library() && library()->scanning();
}

double LibraryViewModel::progress() const
{
    const Library *lib = library();
    if (!lib || lib->total() == 0)
        return -1;
    return double(lib->done()) / lib->total();
}

QString LibraryViewModel::progressText() const
{
    const Library *lib = library();
    return lib ? wall::progressText(lib->messageText(), lib->done(), lib->total()) : QString();
}

QString LibraryViewModel::loadProblemText() const
{
    return library() ? library()->loadProblems().join(u'\n') : QString();
}

void LibraryViewModel::scan()
{
    if (library())
        edit(library()->scan());
}

void LibraryViewModel::addFolder(const QString &path)
{
    if (library() && !path.isEmpty())
        edit(library()->addFolder(path));
}

void LibraryViewModel::removeFolder(const QString &path)
{
    if (library())
        edit(library()->removeFolder(path));
}

void LibraryViewModel::setFolderStrict(const QString &path, bool strict)
{
    if (library())
        edit(library()->setFolderStrict(path, strict));
}

void LibraryViewModel::edit(QCoro::Task<> task)
{
    if (!m_problem.isEmpty()) {
        m_problem.clear();
        emit problemChanged();
    }
    startEdit(this, std::move(task), [this](std::optional<QString> failure) {
        if (!failure)
            return;
        m_problem = *failure;
        emit problemChanged();
    });
}

int LibraryViewModel::columnsFor(double width) const
{
    return wall::columns(width).count;
}

double LibraryViewModel::columnWidth(double width) const
{
    return wall::columns(width).width;
}

bool LibraryViewModel::showsWordmark(double columnWidth) const
{
    return wall::showsWordmark(columnWidth);
}

bool LibraryViewModel::showsLabelledCommands(double columnWidth) const
{
    return wall::showsLabelledCommands(columnWidth);
}

bool LibraryViewModel::showsBanner(double windowWidth) const
{
    return wall::showsBanner(windowWidth);
}

double LibraryViewModel::searchBoxWidth(double freeWidth) const
{
    return wall::searchBoxWidth(freeWidth);
}

QStringList LibraryViewModel::identities() const
{
    QStringList ids;
    ids.reserve(m_rows.size());
    for (const wall::Row &row : m_rows)
        ids << row.item.identity();
    return ids;
}

void LibraryViewModel::flush()
{
    m_follower.flush();
}

void LibraryViewModel::onChanged(const LibraryChange &change)
{
    if (change.everything) {
        recompute();
        return;
    }
    if (change.items.isEmpty())
        return;
    applyNamed(change.items);
    updateCount();
}

// Only the named items are looked up and only their rows change: each goes, stays, moves to where
// it now belongs (found by binary search in the sorted rows) or comes, so a notification costs
// a pass over the rows, not a sort.
void LibraryViewModel::applyNamed(const QSet<QString> &identities)
{
    const QString normalized = normalizeTitle(m_query);
    const wall::MyRatingLookup myRating = myRatingLookup();
    QList<wall::Row> wanted;
    for (const QString &identity : identities) {
        std::optional<LibraryItem> item = library()->item(identity);
        if (item && wall::passes(*item, m_filter) && wall::matches(*item, normalized))
            wanted.append(wall::rowOf(std::move(*item), myRating));
    }
    // The rows of the named identities; a row whose key became a title's id stands for that title.
    QList<std::pair<qsizetype, QString>> touched; // row, identity
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        const QString identity = m_rows[row].item.identity();
        if (identities.contains(identity))
            touched.append({row, identity});
    }
    std::vector<qsizetype> rowOfWanted(size_t(wanted.size()), -1);
    QList<qsizetype> gone;
    for (const auto &[row, identity] : std::as_const(touched)) {
        qsizetype match = -1;
        for (qsizetype w = 0; w < wanted.size() && match < 0; ++w) {
            if (rowOfWanted[size_t(w)] < 0 && wanted[w].item.identity() == identity)
                match = w;
        }
        for (qsizetype w = 0; w < wanted.size() && match < 0; ++w) {
            if (rowOfWanted[size_t(w)] < 0 && wanted[w].item.keys.contains(identity)
                && !identities.contains(wanted[w].item.identity()))
                match = w;
        }
        for (qsizetype w = 0; w < wanted.size() && match < 0; ++w) {
            if (rowOfWanted[size_t(w)] < 0 && wanted[w].item.keys.contains(identity))
                match = w;
        }
        if (match >= 0)
            rowOfWanted[size_t(match)] = row;
        else
            gone.append(row);
    }
    // A row matched twice (a title and its own old key both named) keeps the first; the rest go.
    const auto adjust = [&](qsizetype removed) {
        for (qsizetype &row : rowOfWanted) {
            if (row > removed)
                --row;
        }
    };
    std::sort(gone.begin(), gone.end(), std::greater<>());
    for (const qsizetype row : std::as_const(gone)) {
        beginRemoveRows({}, int(row), int(row));
        m_rows.removeAt(row);
        endRemoveRows();
        adjust(row);
    }
    const auto before = [sort = m_sort](const wall::Row &a, const wall::Row &b) { return wall::before(a, b, sort); };
    for (qsizetype w = 0; w < wanted.size(); ++w) {
        wall::Row &row = wanted[w];
        const qsizetype from = rowOfWanted[size_t(w)];
        if (from < 0) {
            const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row, before);
            const int to = int(at - m_rows.begin());
            beginInsertRows({}, to, to);
            m_rows.insert(to, std::move(row));
            endInsertRows();
            for (qsizetype &other : rowOfWanted) {
                if (other >= to)
                    ++other;
            }
            continue;
        }
        // Its place among the others, as if it were not there.
        const auto low = std::lower_bound(m_rows.begin(), m_rows.begin() + from, row, before);
        qsizetype to = low - m_rows.begin();
        if (to == from)
            to = (std::lower_bound(m_rows.begin() + from + 1, m_rows.end(), row, before) - m_rows.begin()) - 1;
        if (to != from) {
            beginMoveRows({}, int(from), int(from), {}, int(to > from ? to + 1 : to));
            m_rows.move(from, to);
            endMoveRows();
            for (qsizetype &other : rowOfWanted) {
                if (other == from)
                    other = to;
                else if (from < to && other > from && other <= to)
                    --other;
                else if (to < from && other >= to && other < from)
                    ++other;
            }
        }
        const bool differs = !sameShown(m_rows[to], row);
        m_rows[to] = std::move(row);
        if (differs)
            emit dataChanged(index(int(to)), index(int(to)));
    }
}

void LibraryViewModel::recompute()
{
    m_follower.caughtUp(); // what is waiting is part of the list made now
    applyTarget(library() ? wall::visibleRows(library()->items(), m_filter, m_query, m_sort, myRatingLookup())
                          : QList<wall::Row>());
    updateCount();
}

void LibraryViewModel::applyTarget(QList<wall::Row> target)
{
    // The common cases cost one pass: nothing shown yet, or the same titles in the same order
    // (a rescan that finds what was there).
    if (m_rows.isEmpty()) {
        if (!target.isEmpty()) {
            beginInsertRows({}, 0, int(target.size() - 1));
            m_rows = std::move(target);
            endInsertRows();
        }
        return;
    }
    if (m_rows.size() == target.size()) {
        bool sameOrder = true;
        for (qsizetype i = 0; i < m_rows.size() && sameOrder; ++i)
            sameOrder = m_rows[i].item.identity() == target[i].item.identity();
        if (sameOrder) {
            refreshShown(target);
            return;
        }
    }
    QHash<QString, qsizetype> targetIndex;
    targetIndex.reserve(target.size());
    for (qsizetype i = 0; i < target.size(); ++i)
        targetIndex.insert(target[i].item.identity(), i);

    // What each row stands for in the target: its own identity, or the new identity of its title.
    QSet<QString> present;
    for (const wall::Row &row : std::as_const(m_rows))
        present.insert(row.item.identity());
    QHash<QString, QString> renamed; // key of an unidentified row -> identity of the title it became
    for (const wall::Row &row : std::as_const(target)) {
        const QString identity = row.item.identity();
        if (present.contains(identity))
            continue;
        for (const QString &key : row.item.keys) {
            if (key != identity)
                renamed.insert(key, identity);
        }
    }
    QStringList rowIds;
    rowIds.reserve(m_rows.size());
    QSet<QString> claimed;
    for (const wall::Row &row : std::as_const(m_rows)) {
        QString identity = row.item.identity();
        if (!targetIndex.contains(identity)) {
            const auto it = renamed.constFind(identity);
            if (it != renamed.cend() && !claimed.contains(*it)) {
                identity = *it;
                claimed.insert(identity);
            }
        }
        rowIds << identity;
    }

    // Removes, a run of neighbours at a time, from the end.
    for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
        if (targetIndex.contains(rowIds[last]))
            continue;
        qsizetype first = last;
        while (first > 0 && !targetIndex.contains(rowIds[first - 1]))
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        rowIds.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }

    // The longest run already in the target's order stays; every other row moves once.
    std::vector<qsizetype> order;
    order.reserve(size_t(rowIds.size()));
    for (const QString &identity : std::as_const(rowIds))
        order.push_back(targetIndex.value(identity));
    QSet<QString> placed;
    for (const qsizetype position : longestIncreasing(order))
        placed.insert(rowIds[position]);
    present = QSet<QString>(rowIds.cbegin(), rowIds.cend());

    qsizetype at = -1; // where the target's previous row now stands
    for (qsizetype k = 0; k < target.size();) {
        const QString identity = target[k].item.identity();
        if (placed.contains(identity)) {
            at = rowIds.indexOf(identity, at + 1);
            ++k;
            continue;
        }
        const int dest = int(at + 1);
        if (!present.contains(identity)) {
            qsizetype end = k + 1;
            while (end < target.size() && !present.contains(target[end].item.identity()))
                ++end;
            beginInsertRows({}, dest, int(dest + end - k - 1));
            for (qsizetype i = k; i < end; ++i) {
                m_rows.insert(dest + (i - k), target[i]);
                rowIds.insert(dest + (i - k), target[i].item.identity());
                placed.insert(target[i].item.identity());
            }
            endInsertRows();
            at = dest + (end - k) - 1;
            k = end;
            continue;
        }
        const qsizetype from = rowIds.indexOf(identity);
        if (dest == from || dest == from + 1) {
            at = from;
        } else {
            beginMoveRows({}, int(from), int(from), {}, dest);
            const qsizetype to = dest > from ? dest - 1 : dest;
            m_rows.move(from, to);
            rowIds.move(from, to);
            endMoveRows();
            at = to;
        }
        placed.insert(identity);
        ++k;
    }

    refreshShown(target);
}

// The rows stand for the target's items in order: refresh what shows differently.
void LibraryViewModel::refreshShown(const QList<wall::Row> &target)
{
    for (qsizetype first = 0; first < m_rows.size();) {
        if (sameShown(m_rows[first], target[first])) {
            m_rows[first] = target[first];
            ++first;
            continue;
        }
        qsizetype last = first;
        while (last + 1 < m_rows.size() && !sameShown(m_rows[last + 1], target[last + 1]))
            ++last;
        for (qsizetype i = first; i <= last; ++i)
            m_rows[i] = target[i];
        emit dataChanged(index(int(first)), index(int(last)));
        first = last + 1;
    }
}

void LibraryViewModel::updateCount()
{
    const int count = library() ? int(library()->items().size()) : 0;
    if (count != m_count) {
        m_count = count;
        emit countChanged();
    }
    const BodyState state = bodyState();
    if (state != m_bodyState) {
        m_bodyState = state;
        emit bodyStateChanged();
    }
}

wall::MyRatingLookup LibraryViewModel::myRatingLookup() const
{
    return [library = QPointer<Library>(library())](
               const QString &id) { return library ? library->myRating(id) : std::nullopt; };
}

} // namespace vidarium
