#include "library_view_model.h"

#include "card_text.h"
#include "page_layout.h"
#include "row_diff.h"

#include "filename_parser/filename_parser.h"
#include "ui/view_models/start_edit.h"

#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace vidarium {
namespace {

// Whether a card built from `a` would look as one built from `b`.
bool sameShown(const library_page::Row &a, const library_page::Row &b)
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

} // namespace

LibraryViewModel::LibraryViewModel(QObject *parent) : QAbstractListModel(parent)
{
    connect(&m_refreshWatcher, &QFutureWatcher<Refresh>::finished, this, &LibraryViewModel::refreshed);
    connect(&m_follower, &LibraryFollower::changed, this, &LibraryViewModel::onChanged);
    connect(&m_follower, &LibraryFollower::statusChanged, this, [this] {
        emit progressChanged();
        updateCount();
    });
    connect(&m_follower, &LibraryFollower::settingsChanged, this, [this] {
        emit foldersChanged();
        updateCount();
    });
    // A scan nobody here started (start-up's first) fails as the page's own edits do.
    connect(&m_follower, &LibraryFollower::scanFailed, this, &LibraryViewModel::tell);
}

int LibraryViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LibraryViewModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const library_page::Row &row = m_rows[index.row()];
    const LibraryItem &item = row.item;
    switch (role) {
        case Qt::DisplayRole:
        case TitleRole: return item.title();
        case SubtitleRole: return library_page::subtitle(item);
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
        case PlaceholderRole: return library_page::placeholderSymbol(item.status);
        case IdentityRole: return item.identity();
        case FileCountRole: return int(item.files.size());
        case AccessibleNameRole: return library_page::accessibleName(item, row.myRating);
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
    ++m_viewGeneration; // a list under way is the other library's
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
    ++m_viewGeneration; // a list under way for the old state would show it a moment
    recompute();
    emit queryChanged();
}

void LibraryViewModel::setFilter(int filter)
{
    const auto value = library_page::Filter(std::clamp(filter, 0, int(library_page::Filter::unmatched)));
    if (value == m_filter)
        return;
    m_filter = value;
    ++m_viewGeneration; // a list under way for the old state would show it a moment
    recompute();
    emit filterChanged();
}

void LibraryViewModel::setSort(int sort)
{
    const auto value = library_page::Sort(std::clamp(sort, 0, int(library_page::Sort::myRating)));
    if (value == m_sort)
        return;
    m_sort = value;
    ++m_viewGeneration; // a list under way for the old state would show it a moment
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
    return library_page::countText(m_count);
}

LibraryViewModel::BodyState LibraryViewModel::bodyState() const
{
    if (!hasFolders())
        return Welcome;
    if (m_rows.isEmpty() && m_refreshing && m_bodyState != Welcome)
        return m_bodyState; // the rows are on their way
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
        chips << QVariantMap{{u"path"_s, path}, {u"label"_s, library_page::folderLabel(path)}, {u"strict"_s, isStrict},
            {u"tooltip"_s, library_page::folderTooltip(path, isStrict)}};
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
    return lib ? library_page::progressText(lib->messageText(), lib->done(), lib->total()) : QString();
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
        if (failure)
            tell(*failure);
    });
}

void LibraryViewModel::tell(const QString &problem)
{
    m_problem = problem;
    emit problemChanged();
}

int LibraryViewModel::columnsFor(double width) const
{
    return library_page::columns(width).count;
}

double LibraryViewModel::columnWidth(double width) const
{
    return library_page::columns(width).width;
}

double LibraryViewModel::cellStepX(double width) const
{
    return library_page::columns(width).cellStepX;
}

double LibraryViewModel::cellStepY(double width) const
{
    return library_page::columns(width).cellStepY;
}

QStringList LibraryViewModel::identities() const
{
    QStringList ids;
    ids.reserve(m_rows.size());
    for (const library_page::Row &row : m_rows)
        ids << row.item.identity();
    return ids;
}

void LibraryViewModel::flush()
{
    m_follower.flush();
}

void LibraryViewModel::onChanged(const LibraryChange &change)
{
    if ((m_refreshing || !m_queued.items.isEmpty()) && !change.everything) {
        // The rows wait for the list under way, or for what was notified before: these follow.
        m_queued.unite(change);
        return;
    }
    if (change.everything) {
        recompute(change.renamed);
        return;
    }
    if (change.items.isEmpty())
        return;
    applyNamed(change.items, change.renamed);
    updateCount();
}

// Only the named items are looked up and only their rows change: each goes, stays, moves to where
// it now belongs (found by binary search in the sorted rows) or comes, so a notification costs
// a pass over the rows, not a sort.
void LibraryViewModel::applyNamed(const QSet<QString> &identities, const QHash<QString, QString> &renamed)
{
    const QString normalized = normalizeTitle(m_query);
    const library_page::MyRatingLookup myRating = myRatingLookup();
    QList<library_page::Row> wanted;
    QHash<QString, qsizetype> wantedAt; // identity -> index into wanted
    for (const QString &identity : identities) {
        std::optional<LibraryItem> item = library()->item(identity);
        if (item && library_page::passes(*item, m_filter) && library_page::matches(*item, normalized)) {
            wantedAt.insert(identity, wanted.size());
            wanted.append(library_page::rowOf(std::move(*item), myRating));
        }
    }
    // Each named row stands for its own item, else for the title it became; a title that two rows
    // stand for (one merged into the other) keeps the first of them, and the others go.
    std::vector<qsizetype> rowOfWanted(size_t(wanted.size()), -1);
    QList<qsizetype> gone;
    const auto unclaimed = [&](const QString &identity) {
        const qsizetype w = wantedAt.value(identity, -1);
        return w >= 0 && rowOfWanted[size_t(w)] < 0 ? w : -1;
    };
    // The named rows in their order, each found by its place rather than by walking every row.
    std::vector<std::pair<qsizetype, QString>> named;
    named.reserve(size_t(identities.size()));
    for (const QString &identity : identities) {
        if (const qsizetype row = rowOf(identity); row >= 0)
            named.emplace_back(row, identity);
    }
    std::sort(named.begin(), named.end());
    for (const auto &[row, identity] : named) {
        qsizetype match = unclaimed(identity);
        if (match < 0) {
            if (const auto it = renamed.constFind(identity); it != renamed.cend())
                match = unclaimed(*it);
        }
        if (match >= 0)
            rowOfWanted[size_t(match)] = row;
        else
            gone.append(row);
    }
    const auto adjust = [&](qsizetype removed) {
        for (qsizetype &row : rowOfWanted) {
            if (row > removed)
                --row;
        }
    };
    std::sort(gone.begin(), gone.end(), std::greater<>());
    for (const qsizetype row : std::as_const(gone)) {
        beginRemoveRows({}, int(row), int(row));
        m_placed.remove(m_rows[row].item.identity());
        m_rows.removeAt(row);
        endRemoveRows();
        adjust(row);
    }
    const auto before = [sort = m_sort](const library_page::Row &a, const library_page::Row &b) {
        return library_page::before(a, b, sort);
    };
    for (qsizetype w = 0; w < wanted.size(); ++w) {
        library_page::Row &row = wanted[w];
        const qsizetype from = rowOfWanted[size_t(w)];
        if (from < 0) {
            const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row, before);
            const int to = int(at - m_rows.begin());
            beginInsertRows({}, to, to);
            m_placed.insert(row.item.identity(), library_page::placeOf(row, m_sort));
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
        m_placed.remove(m_rows[to].item.identity()); // a renamed title's row changes its identity
        m_placed.insert(row.item.identity(), library_page::placeOf(row, m_sort));
        m_rows[to] = std::move(row);
        if (differs)
            emit dataChanged(index(int(to)), index(int(to)));
    }
}

void LibraryViewModel::recompute(const QHash<QString, QString> &renamed)
{
    if (m_refreshing) {
        m_refreshAgain = true;
        for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
            m_queued.renamed.insert(it.key(), it.value());
        return;
    }
    // What is waiting is part of the list made now; its renames keep rows in place all the same.
    LibraryChange waiting = m_follower.caughtUp();
    if (!renamed.isEmpty() || !m_queued.renamed.isEmpty()) {
        LibraryChange given = std::exchange(m_queued, {});
        for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
            given.renamed.insert(it.key(), it.value());
        given.unite(waiting);
        waiting = std::move(given);
    }
    m_queued = {};
    if (!library()) {
        land(prepareRefresh({}, m_filter, m_query, m_sort, {}, m_rows, waiting.renamed));
        updateCount();
        return;
    }
    QList<LibraryItem> items = library()->items();
    // A big wall is sorted, filtered and compared on a pool thread and changes in one step once
    // that is done; the page shows what it showed until then.
    if (qMax(items.size(), m_rows.size()) < m_backgroundFrom) {
        land(prepareRefresh(
            std::move(items), m_filter, m_query, m_sort, library()->myRatings(), m_rows, waiting.renamed));
        updateCount();
        return;
    }
    m_refreshing = true;
    m_refreshGeneration = m_viewGeneration;
    // Held once, whatever copies of the work the pool makes, and emptied by the work itself: the
    // items and rows it shares would be copied whole at their next change here.
    struct Input {
        QList<LibraryItem> items;
        QList<library_page::Row> shown;
        OrderedMap<int> myRatings;
    };
    auto input = std::make_shared<Input>(Input{std::move(items), m_rows, library()->myRatings()});
    m_refreshWatcher.setFuture(
        QtConcurrent::run([input, filter = m_filter, query = m_query, sort = m_sort, renamed = waiting.renamed] {
            return prepareRefresh(std::exchange(input->items, {}), filter, query, sort,
                std::exchange(input->myRatings, {}), std::exchange(input->shown, {}), renamed);
        }));
}

void LibraryViewModel::refreshed()
{
    Refresh refresh = m_refreshWatcher.future().takeResult();
    m_refreshing = false;
    LibraryChange queued = std::exchange(m_queued, {});
    // Made for other view state: its rows would show for a moment what was no longer asked for.
    if (m_refreshGeneration == m_viewGeneration)
        land(std::move(refresh));
    if (std::exchange(m_refreshAgain, false)) {
        recompute(queued.renamed);
        return;
    }
    m_queued = std::move(queued);
    drain();
}

void LibraryViewModel::drain()
{
    // What was notified meanwhile follows a few titles per event-loop turn, so that a long burst
    // does not hold the loop.
    constexpr qsizetype perTurn = 16;
    QSet<QString> now;
    for (auto it = m_queued.items.begin(); it != m_queued.items.end() && now.size() < perTurn;) {
        now.insert(*it);
        it = m_queued.items.erase(it);
    }
    if (!now.isEmpty())
        applyNamed(now, m_queued.renamed);
    if (m_queued.items.isEmpty()) {
        m_queued = {};
        updateCount();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (!m_refreshing && !m_queued.items.isEmpty())
            drain();
    });
}

LibraryViewModel::Refresh LibraryViewModel::prepareRefresh(QList<LibraryItem> items, library_page::Filter filter,
    const QString &query, library_page::Sort sort, OrderedMap<int> myRatings, QList<library_page::Row> shown,
    const QHash<QString, QString> &renamed)
{
    Refresh refresh;
    const library_page::MyRatingLookup lookup = [&myRatings](const QString &id) -> std::optional<int> {
        if (const int *rating = myRatings.find(id))
            return *rating;
        return std::nullopt;
    };
    refresh.target = library_page::visibleRows(items, filter, query, sort, lookup);
    items = {};
    refresh.placed.reserve(refresh.target.size());
    for (const library_page::Row &row : std::as_const(refresh.target))
        refresh.placed.insert(row.item.identity(), library_page::placeOf(row, sort));
    if (shown.isEmpty())
        return refresh;
    QStringList before;
    QStringList after;
    before.reserve(shown.size());
    after.reserve(refresh.target.size());
    for (const library_page::Row &row : std::as_const(shown))
        before << row.item.identity();
    for (const library_page::Row &row : std::as_const(refresh.target))
        after << row.item.identity();
    refresh.plan = row_diff::plan(before, after, renamed);
    // The shown rows as the plan leaves them (-1: inserted from the target), to tell which of them
    // will show differently once they hold the target's rows.
    std::vector<qsizetype> from(size_t(shown.size()));
    std::iota(from.begin(), from.end(), qsizetype(0));
    for (const row_diff::Step &step : std::as_const(refresh.plan)) {
        const auto at = from.begin() + step.row;
        switch (step.kind) {
            case row_diff::Step::Kind::remove: from.erase(at, at + step.count); break;
            case row_diff::Step::Kind::move: {
                const qsizetype moving = *at;
                from.erase(at);
                from.insert(from.begin() + step.to, moving);
                break;
            }
            case row_diff::Step::Kind::insert: from.insert(at, size_t(step.count), qsizetype(-1)); break;
        }
    }
    for (qsizetype first = 0; first < qsizetype(from.size());) {
        const auto differs = [&](qsizetype i) {
            const qsizetype old = from[size_t(i)];
            return old >= 0 && !sameShown(shown[old], refresh.target[i]);
        };
        if (!differs(first)) {
            ++first;
            continue;
        }
        qsizetype last = first;
        while (last + 1 < qsizetype(from.size()) && differs(last + 1))
            ++last;
        refresh.differing.append({first, last});
        first = last + 1;
    }
    return refresh;
}

void LibraryViewModel::land(Refresh refresh)
{
    if (m_rows.isEmpty()) {
        if (!refresh.target.isEmpty()) {
            beginInsertRows({}, 0, int(refresh.target.size() - 1));
            m_rows = std::move(refresh.target);
            endInsertRows();
        }
        retire(std::exchange(m_placed, std::move(refresh.placed)));
        return;
    }
    for (const row_diff::Step &step : std::as_const(refresh.plan)) {
        switch (step.kind) {
            case row_diff::Step::Kind::remove:
                beginRemoveRows({}, int(step.row), int(step.row + step.count - 1));
                m_rows.remove(step.row, step.count);
                endRemoveRows();
                break;
            case row_diff::Step::Kind::move:
                beginMoveRows({}, int(step.row), int(step.row), {}, int(step.to > step.row ? step.to + 1 : step.to));
                m_rows.move(step.row, step.to);
                endMoveRows();
                break;
            case row_diff::Step::Kind::insert:
                beginInsertRows({}, int(step.row), int(step.row + step.count - 1));
                m_rows.insert(step.row, step.count, library_page::Row());
                for (qsizetype i = 0; i < step.count; ++i)
                    m_rows[step.row + i] = refresh.target[step.to + i];
                endInsertRows();
                break;
        }
    }
    // The rows stand for the target's items in order now: they take the target's, and what shows
    // differently is told.
    retire(std::exchange(m_rows, std::move(refresh.target)));
    retire(std::exchange(m_placed, std::move(refresh.placed)));
    for (const auto &[first, last] : std::as_const(refresh.differing))
        emit dataChanged(index(int(first)), index(int(last)));
}

qsizetype LibraryViewModel::rowOf(const QString &identity) const
{
    const auto placed = m_placed.constFind(identity);
    if (placed == m_placed.cend())
        return -1;
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), *placed,
        [&identity, sort = m_sort](const library_page::Row &a, const library_page::Place &place) {
            return library_page::before(a, place, identity, sort);
        });
    if (at == m_rows.end() || at->item.identity() != identity) {
        Q_ASSERT(false); // the rows and their places disagree
        return -1;
    }
    return at - m_rows.begin();
}

template <typename Container>
void LibraryViewModel::retire(Container old)
{
    // Freeing a whole list item by item is a pass over all of it: the pool does that.
    if (old.size() > m_backgroundFrom / 4)
        QThreadPool::globalInstance()->start([old = std::move(old)]() mutable { old = {}; });
}

void LibraryViewModel::updateCount()
{
    // The Library's items would be patched while the pool still reads them: copied whole. The
    // count follows once the list under way has landed.
    if (m_refreshing)
        return;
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

library_page::MyRatingLookup LibraryViewModel::myRatingLookup() const
{
    return [library = QPointer<Library>(library())](
               const QString &id) { return library ? library->myRating(id) : std::nullopt; };
}

} // namespace vidarium
