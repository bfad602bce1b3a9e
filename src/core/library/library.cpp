/*
 * Lists the library folders, groups the files into titles, identifies the pending ones and tells
 * the screens what changed. A scan lists on pool threads, has the groups and items made there too,
 * then swaps them in on the event loop and lets a few workers drain one shared queue of pending
 * keys. Edits to groups and status are first marked in a pending change and go out together at the
 * next notification. A generation number ties each scan to its results: a scan that resumes and
 * finds a newer number leaves the state to its successor.
 */
#include "library/library.h"

#include "async/parallel.h"
#include "async/task_failure.h"
#include "library/disk_ids.h"
#include "library/folder_listing.h"
#include "library/group_rules.h"
#include "library/grouping.h"
#include "library/listing_cache.h"
#include "media_filter/media_filter.h"
#include "models/errors.h"
#include "providers/id_lookup.h"
#include "providers/providers.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int workerCount = 4;
// Counted over all workers of a scan together. With 25 queued titles a save starts after the 10th
// and the 20th, and the last five are written by the save at the scan's end.
constexpr int lookupsPerSave = 10;

// Those of `folders` that are strict, in their order.
QStringList strictAmong(const StoredSettings &settings, const QStringList &folders)
{
    QStringList strict;
    for (const QString &folder : folders) {
        if (settings.strictFolders.contains(folder))
            strict.append(folder);
    }
    return strict;
}

} // namespace

// What the workers of one scan share.
struct Library::Run {
    int number = 0;
    std::deque<QString> queue; // keys of the groups still to identify
    net::Session session;
    std::shared_ptr<Matcher> matcher;
    QString tmdbKey; // for the TMDB ids beside the files
    int lookupsSinceSave = 0;
};

Library::Library(std::shared_ptr<Store> store, QObject *parent) : QObject(parent), m_store(std::move(store))
{
    m_providerFactory = [](const QString &key, net::Session session) { return providerFor(key, std::move(session)); };
}

// Keeps the map flat, so one lookup gives the present identity. After A to B, a rename of B to C
// leaves A to C and B to C; a further rename of C to A erases A's entry and leaves B to A and C to
// A.
void LibraryChange::rename(const QString &from, const QString &to)
{
    if (from == to)
        return;
    // What became `from` before has become `to` now; a title back where it started was not renamed.
    for (auto it = renamed.begin(); it != renamed.end();) {
        if (it.value() == from) {
            if (it.key() == to) {
                it = renamed.erase(it);
                continue;
            }
            it.value() = to;
        }
        ++it;
    }
    // An entry `from` already has is kept, because it was recorded under the identity from before
    // this change began.
    if (!renamed.contains(from))
        renamed.insert(from, to);
}

void LibraryChange::unite(const LibraryChange &later)
{
    everything = everything || later.everything;
    items.unite(later.items);
    // With no renames here there is nothing to chain onto, so the later map is taken whole.
    if (renamed.isEmpty()) {
        renamed = later.renamed;
        return;
    }
    for (auto it = later.renamed.cbegin(); it != later.renamed.cend(); ++it)
        rename(it.key(), it.value());
}

// Only records the identity; listeners hear of it at the next notifyChanged, and marking one
// identity twice names it once.
void Library::markChanged(const QString &identity)
{
    m_pending.items.insert(identity);
}

// Also throws away the built item list, so a caller that has a finished ItemList to install must
// assign it after this call.
void Library::markEverythingChanged()
{
    m_items.invalidate();
    m_pending.everything = true;
}

void Library::notifyChanged()
{
    // Emptied before the signal goes out, so what a connected slot marks belongs to the next
    // notification and is not lost or sent twice.
    LibraryChange change = std::exchange(m_pending, {});
    emit changed(change);

    // The properties' signals, only for what moved.
    Published now{m_scanning, m_done, m_total, messageText(), folders(), strictFolders(), setupDone(), hasTmdbKey()};
    const bool status = now.scanning != m_published.scanning || now.done != m_published.done
        || now.total != m_published.total || now.message != m_published.message;
    const bool settings = now.folders != m_published.folders || now.strictFolders != m_published.strictFolders
        || now.setupDone != m_published.setupDone || now.hasTmdbKey != m_published.hasTmdbKey;
    // Stored before the two signals, so a slot that leads back here compares with the values
    // already being told.
    m_published = std::move(now);
    if (status)
        emit statusChanged();
    if (settings)
        emit settingsChanged();
}

// The group's item is made before its identity is read, and the old identity is marked as well as
// the new one, so a view can both drop the old row and show the new.
void Library::replaceGroup(std::shared_ptr<Group> group)
{
    const GroupPtr before = m_groups.value(group->key);
    // Must come before m_groups is touched: the item list patches itself from the group it still
    // shows, which is null for a key not seen before.
    m_items.groupChanging(group->key, before);
    if (before)
        markChanged(before->item.identity());
    // A group without files has no item to make, so only its old identity is marked and nothing is
    // recorded as renamed.
    if (group->files.isEmpty()) {
        m_groups.remove(group->key);
        return;
    }
    makeItem(*group);
    markChanged(group->item.identity());
    if (before)
        m_pending.rename(before->item.identity(), group->item.identity());
    const QString key = group->key; // the value moves before the key would be read
    m_groups.insert(key, std::move(group));
}

QStringList Library::loadProblems() const
{
    QStringList texts;
    for (const LoadReport &report : m_store->loadReports())
        texts.append(report.text());
    return texts;
}

std::shared_ptr<MetadataProvider> Library::provider(net::Session session) const
{
    return m_providerFactory(m_store->settings().tmdbKey, std::move(session));
}

void Library::startScan(bool refresh)
{
    // The scan may fail after the Library is gone, so the failure handler goes through a guarded
    // pointer.
    const QPointer<Library> self(this);
    runUnawaited(scan(refresh), [self](const QString &failure) {
        if (self)
            emit self->scanFailed(failure);
    });
}

void Library::cancelScan()
{
    // Only flags the session; the scan itself notices at its next check and clears the scanning
    // state, so that state can outlast this call.
    m_scanSession.cancel();
}

void Library::setListingCache(std::optional<QString> file, QFuture<std::optional<CachedGroups>> reading, bool shown)
{
    m_listingCache = std::move(file);
    m_cacheReading = std::move(reading);
    // Without a wall to show, the cache counts as tried already, which makes the first scan skip
    // reading it while still writing its own listing.
    m_listingCacheTried = !shown;
}

// Does nothing without a cache file, once the first scan has had its turn, or while a wall is
// already being made, so start-up and the first scan may both call it.
void Library::prepareCachedWall()
{
    if (!m_listingCache || m_listingCacheTried || m_cachedWall.isValid())
        return;
    // The early reading is used up here; if none was begun, the file is read now on the pool.
    QFuture<std::optional<CachedGroups>> reading = std::exchange(m_cacheReading, {});
    if (!reading.isValid())
        reading = QtConcurrent::run(readCachedGroups, *m_listingCache);
    const QStringList folders = m_store->settings().folders;
    const QStringList strict = strictAmong(m_store->settings(), folders);
    // Remembered beside the future, because the settings may change before the scan takes the
    // result and a wall made for other folders must not be shown.
    m_cachedWallFolders = {folders, strict};
    m_cachedWall = reading.then(QtFuture::Launch::Async,
        [stored = m_store->library(), folders, strict](std::optional<CachedGroups> cached) -> std::optional<Grouping> {
            // An unreadable cache or one listed for other folders or other strict settings gives
            // no wall, and the scan goes on as if none were kept.
            if (!cached || !listedFor(cached->folders, cached->strictFolders, folders, strict))
                return std::nullopt;
            return finishGrouping(std::move(cached->collected), stored, {}, false);
        });
}

void Library::startSave()
{
    runUnawaited(m_store->saveLibrary()); // a failure is written again by the next save
}

// After each co_await the code checks that the Library still lives and that its number is the
// latest. If scan 1 waits for a listing while scan 2 starts, it resumes with number 1 against
// generation 2 and returns without touching the progress, which now belongs to scan 2.
QCoro::Task<> Library::scan(bool refresh)
{
    const QPointer<Library> self(this);
    const int number = ++m_generation;
    const net::Session session;
    m_scanSession = session;
    m_scanning = true;
    m_done = 0;
    m_total = 0;
    m_message = u"Looking for video files…"_s;
    notifyChanged();

    // A copy: the folder list may change while this scan lists (that change starts a newer scan).
    const QStringList folders = m_store->settings().folders;
    const QStringList strictFolders = strictAmong(m_store->settings(), folders);
    // The wall as the last listing left it, while the disk is listed again: the groups this scan
    // makes then replace these, and what differs is named.
    if (m_listingCache && !m_listingCacheTried && m_groups.isEmpty()) {
        // Has to run before the flag is set, since it returns at once when the cache counts as
        // tried.
        prepareCachedWall();
        m_listingCacheTried = true;
        const std::pair<QStringList, QStringList> preparedFor = m_cachedWallFolders;
        auto preparing = std::exchange(m_cachedWall, {});
        std::optional<Grouping> cached = co_await std::move(preparing);
        if (!self || m_generation != number)
            co_return;
        // The wait may have let groups or folder settings change, so the cached wall is shown only
        // if there is still nothing to replace and it was made for the folders this scan lists.
        if (cached && m_groups.isEmpty() && preparedFor == std::pair(folders, strictFolders)) {
            m_groups = std::move(cached->groups);
            // Before the items are assigned, as it would otherwise discard the list just taken
            // over.
            markEverythingChanged();
            m_items = std::move(cached->items);
            notifyChanged();
        }
    }
    QList<QList<MediaFile>> listed;
    // One memo collects over all folders. They are listed one after another, each awaited before
    // the next starts, so two pool threads do not write to it at once.
    const auto memo = std::make_shared<ListingMemo>();
    for (const QString &folder : folders) {
        const bool strict = strictFolders.contains(folder);
        auto listing = QtConcurrent::run(m_lister, folder, strict, memo);
        listed.append(co_await std::move(listing));
        if (!self || m_generation != number)
            co_return;
        // Cancelling does not interrupt a folder being listed; it takes effect once that listing
        // returns.
        if (session.isCancelled()) {
            // Nothing has changed yet: the previous groups stay.
            m_scanning = false;
            m_message.reset();
            notifyChanged();
            co_return;
        }
    }
    m_skippedNames = memo->skipped;
    // Kept for the next start as soon as the disk is listed, on the pool; waited for at the end.
    QFuture<QString> caching;
    // The pool call takes its own copy of `listed`, so it has to be set up before the list is
    // moved into the grouping below.
    if (m_listingCache)
        caching = QtConcurrent::run(writeListingCache, *m_listingCache, CachedListing{folders, strictFolders, listed});
    DiskIdInput ids;
    ids.nfoNames = std::move(memo->nfoNames);
    ids.bracketFolders = memo->bracketFolders > 0;
    ids.resolved = m_resolvedIds;
    ids.tmdbKey = hasTmdbKey();
    // Merging, filtering, grouping and what the store knows touch every file and every title:
    // done on the pool, off the event loop.
    auto grouping = QtConcurrent::run(
        [](const QList<QList<MediaFile>> &files, const StoredLibrary &stored, const OrderedMap<GroupPtr> &previous,
            bool again,
            const DiskIdInput &found) { return finishGrouping(collectGroups(files), stored, previous, again, found); },
        std::move(listed), m_store->library(), m_groups, refresh, std::move(ids));
    Grouping grouped = co_await std::move(grouping);
    if (!self || m_generation != number)
        co_return;
    {
        // Only the fields about ids are copied over; what the listing itself skipped was stored
        // above and must survive.
        const SkippedNames &report = grouped.idReport;
        m_skippedNames.idsUsed = report.idsUsed;
        m_skippedNames.firstIdUsed = report.firstIdUsed;
        m_skippedNames.idConflicts = report.idConflicts;
        m_skippedNames.firstIdConflict = report.firstIdConflict;
        m_skippedNames.badNfos = report.badNfos;
        m_skippedNames.firstBadNfo = report.firstBadNfo;
        m_skippedNames.idsSearched = report.idsSearched;
        m_skippedNames.firstIdSearched = report.firstIdSearched;
    }
    // The groups and items before are let go on the pool: freeing every file of a large library
    // would hold the event loop.
    struct Replaced {
        OrderedMap<GroupPtr> groups;
        ItemList items;
    };
    auto replaced = std::make_shared<Replaced>(Replaced{std::exchange(m_groups, std::move(grouped.groups)), {}});
    LibraryChange regrouped;
    // A full regrouping marks everything, otherwise only the identities that differ are named.
    // Either way the finished items are installed afterwards, so the invalidation cannot hit them.
    if (grouped.everything)
        markEverythingChanged();
    else
        regrouped.items = std::move(grouped.changed);
    regrouped.renamed = std::move(grouped.renamed);
    m_pending.unite(regrouped);
    replaced->items = std::exchange(m_items, std::move(grouped.items));
    // Moving the pointer into the task leaves it the only owner, so the reset on the pool thread
    // is what frees the old data.
    QThreadPool::globalInstance()->start([replaced = std::move(replaced)]() mutable { replaced.reset(); });

    auto run = std::make_shared<Run>();
    run->number = number;
    run->session = session;
    // Keys are queued rather than groups, so a worker looks up the group as it is when its turn
    // comes.
    for (const GroupPtr &group : m_groups.values()) {
        if (group->status == ItemStatus::pending)
            run->queue.push_back(group->key);
    }
    m_total = static_cast<int>(run->queue.size());
    m_message = run->queue.empty() ? std::nullopt : std::optional<QString>(u"Identifying titles…"_s);
    notifyChanged();

    run->matcher = std::make_shared<Matcher>(provider(session));
    run->tmdbKey = m_store->settings().tmdbKey;
    std::vector<QCoro::Task<>> workers;
    workers.reserve(workerCount);
    // A task runs at once up to its first suspension, so all four lookups are under way before the
    // loop below waits for the first. With an empty queue they end immediately and the scan goes
    // straight to saving.
    for (int i = 0; i < workerCount; ++i)
        workers.push_back(worker(run));
    for (QCoro::Task<> &task : workers)
        co_await std::move(task);
    if (!self || m_generation != number)
        co_return;

    if (caching.isValid()) {
        co_await std::move(caching); // a listing that could not be kept is listed again next time
        if (!self || m_generation != number)
            co_return;
    }
    // Held back so that scanning and the message are cleared and told first; rethrowing at once
    // would leave the screens showing a scan that has ended.
    std::exception_ptr saveFailure;
    try {
        auto saving = m_store->saveLibrary();
        co_await std::move(saving);
    } catch (...) {
        saveFailure = std::current_exception();
    }
    if (!self || m_generation != number)
        co_return;
    m_scanning = false;
    m_message.reset();
    notifyChanged();
    if (saveFailure)
        std::rethrow_exception(saveFailure);
}

// Workers share the queue, and each takes its key off before it first waits, so no two get the
// same title. The loop ends when the queue is empty, a newer scan has started or the session is
// cancelled.
QCoro::Task<> Library::worker(std::shared_ptr<Run> run)
{
    const QPointer<Library> self(this);
    while (!run->queue.empty() && m_generation == run->number && !run->session.isCancelled()) {
        const QString key = run->queue.front();
        run->queue.pop_front();
        const GroupPtr queued = m_groups.value(key);
        // A title removed or settled while it queued is passed over but still counted as done
        // below, so the progress can reach its total.
        if (queued && queued->status == ItemStatus::pending) {
            std::exception_ptr failure;
            Identification found;
            bool byId = false;
            try {
                // An id found beside the files is tried first and counts as a full score of 100.
                // If it names no title, that is noted for the report and the parsed name is
                // searched instead.
                if (const std::optional<DiskId> &id = queued->diskId) {
                    auto looking = lookupById(id->service, id->id, queued->parsed.kind, run->session, run->tmdbKey);
                    if (MediaInfoPtr info = co_await std::move(looking)) {
                        found = Identification{std::move(info), 100};
                        byId = true;
                    } else if (self && m_generation == run->number) {
                        m_skippedNames.addIdSearched(
                            u"%1: no title has %2"_s.arg(shownTitleFolder(queued->files.value(0)), id->description()));
                    }
                }
                if (!byId) {
                    auto identifying = run->matcher->identifyScored(queued->parsed);
                    found = co_await std::move(identifying);
                }
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
            if (byId && !failure) {
                // Kept even when a newer scan has taken over, since what an id resolves to does
                // not depend on the scan that asked.
                m_resolvedIds.insert(queued->diskId->lookupKey(), found.info->id);
                if (found.info->kind != queued->parsed.kind && m_generation == run->number)
                    m_skippedNames.addIdConflict(u"%1: %2 names a %3, the file name a %4; the id is taken"_s.arg(
                        shownTitleFolder(queued->files.value(0)), queued->diskId->description(),
                        kindName(found.info->kind), kindName(queued->parsed.kind)));
            }
            if (failure && run->session.isCancelled())
                co_return; // the title stays pending: not a failure of its own
            // The group as it is now: a match made by hand meanwhile wins over this lookup, and
            // files moved to the trash meanwhile stay gone. A newer scan keeps what was learned.
            const bool sameScan = m_generation == run->number;
            // A superseded scan no longer looks at the present groups; it judges by the group it
            // queued, and only the store gains from its answer.
            const GroupPtr current = sameScan ? m_groups.value(key) : queued;
            const bool fixedByHand =
                m_store->library().pinned.contains(key) || !current || current->status != ItemStatus::pending;
            if (!failure && !fixedByHand) {
                // The score is stored even when no title was found. That marks the name as already
                // searched, which identifyCached relies on to avoid asking again; a failed lookup
                // stores neither score nor match.
                m_store->setScore(key, found.score);
                if (found.info)
                    m_store->setMatch(key, found.info);
            }
            if (!sameScan)
                co_return;
            if (!fixedByHand) {
                // Changed on a copy, because the old group is still needed as it was: replaceGroup
                // hands it to the item list and reads its identity for the rename.
                auto updated = std::make_shared<Group>(*current);
                if (failure) {
                    updated->status = ItemStatus::error;
                    updated->error = failureText(failure);
                } else {
                    updated->info = found.info;
                    updated->score = found.score;
                    updated->matchedBy = byId ? queued->diskId->place : u"search"_s;
                    updated->status = found.info ? ItemStatus::matched : ItemStatus::unmatched;
                    applyStrict(*updated);
                }
                replaceGroup(std::move(updated));
            }
        }
        ++m_done;
        if (++run->lookupsSinceSave >= lookupsPerSave) {
            run->lookupsSinceSave = 0;
            startSave();
        }
        notifyChanged();
    }
}

// Answers from the store in order: a pinned match scores 100 whatever score is kept, then a kept
// score with its match, then a match without a score at 100. A kept score of 40 without a match
// therefore returns no title and 40, with no request. Only a name with neither goes to `matcher`,
// which is held by reference and must outlive the task.
QCoro::Task<Identification> Library::identifyCached(ParsedName name, Matcher &matcher)
{
    const QString key = name.queryKey();
    const MediaInfoPtr stored = m_store->library().matches.value(key);
    if (stored && m_store->library().pinned.contains(key))
        co_return Identification{stored, 100};
    if (const double *score = m_store->library().scores.find(key))
        co_return Identification{stored, *score};
    if (stored)
        co_return Identification{stored, 100};
    const QPointer<Library> self(this);
    auto identifying = matcher.identifyScored(name);
    Identification found = co_await std::move(identifying);
    // If the Library went away during the lookup there is nowhere to store the result, but the
    // caller still gets it.
    if (self) {
        m_store->setScore(key, found.score);
        if (found.info)
            m_store->setMatch(key, found.info);
    }
    co_return found;
}

} // namespace vidarium
