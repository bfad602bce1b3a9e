#include "library/library.h"

#include "async/parallel.h"
#include "async/task_failure.h"
#include "library/folder_listing.h"
#include "library/group_rules.h"
#include "library/listing_cache.h"
#include "media_filter/media_filter.h"
#include "models/errors.h"
#include "providers/providers.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// Files this small in a strict folder are clips, not films.
constexpr qint64 strictMinimumSize = 30ll * 1024 * 1024;
constexpr int workerCount = 4;
constexpr int lookupsPerSave = 10;
// A regrouping that changes more titles than this says the whole list may differ: a view rebuilds
// faster than it moves that many rows one by one.
constexpr qsizetype mostNamedChanges = 200;

bool onlyStrict(const Group &group)
{
    return std::all_of(group.files.begin(), group.files.end(), [](const MediaFile &f) { return f.strict; });
}

// What a new grouping starts from: the files of this listing and what was known before.
struct GroupingInput {
    QList<QList<MediaFile>> listed;
    StoredLibrary stored; // a copy: the store may change meanwhile
    OrderedMap<GroupPtr> previous; // the groups of the scan before
    bool refresh = false;
};

struct Grouping {
    OrderedMap<GroupPtr> groups;
    ItemList items; // the wall's items of those groups, built whole
    QHash<QString, QString> renamed; // titles whose identity the new grouping changed
    bool everything = true; // there were no groups before, or too many changed to name
    QSet<QString> changed; // otherwise: the titles that went, came or differ from before
};

// Whether a group of a new grouping shows the same as the one before it under its key.
bool sameGroup(const Group &before, const Group &now)
{
    const bool sameInfo = before.info == now.info || (before.info && now.info && *before.info == *now.info);
    return sameInfo && before.status == now.status && before.score == now.score && before.error == now.error
        && before.shown() == now.shown() && before.files == now.files;
}

// Files by path (a strict folder's copy gives way to another folder's), grouped by query key in
// order of their first file, with what the store knows applied, each group's item made and the
// item list built. A pure function for a pool thread: it touches every file and every title.
Grouping groupFiles(const GroupingInput &input)
{
    OrderedMap<MediaFile> collected;
    for (const QList<MediaFile> &files : input.listed) {
        for (const MediaFile &file : files) {
            const MediaFile *kept = collected.find(file.path);
            if (!kept || (kept->strict && !file.strict))
                collected.insert(file.path, file); // keeps its first place
        }
    }
    QList<const MediaFile *> candidates;
    candidates.reserve(collected.size());
    for (const auto &entry : collected)
        candidates.append(&entry.value);
    // The keys (and the personal-video test of strict folders) on all cores, the grouping in order.
    std::vector<QString> keys(static_cast<std::size_t>(candidates.size()));
    parallelChunks(candidates.size(), 1024, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const MediaFile &file = *candidates[i];
            if (!(file.strict && (file.size < strictMinimumSize || looksPersonal(file.path))))
                keys[static_cast<std::size_t>(i)] = file.parsed.queryKey();
        }
    });
    std::vector<std::shared_ptr<Group>> groups;
    OrderedMap<qsizetype> where;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const MediaFile &file = *candidates[i];
        const QString &key = keys[static_cast<std::size_t>(i)];
        if (key.isNull())
            continue; // not a candidate
        qsizetype at = where.value(key, -1);
        if (at < 0) {
            at = static_cast<qsizetype>(groups.size());
            auto group = std::make_shared<Group>();
            group->key = key;
            group->order = static_cast<int>(at);
            group->parsed = file.parsed;
            groups.push_back(std::move(group));
            where.insert(key, at);
        }
        groups[static_cast<std::size_t>(at)]->files.append(file);
    }

    // What the store knows, the strict rule, and the items, on all cores: each group on its own.
    const StoredLibrary &stored = input.stored;
    std::vector<char> keep(groups.size(), 1);
    std::vector<char> differs(groups.size(), 0);
    parallelChunks(static_cast<qsizetype>(groups.size()), 256, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            Group &group = *groups[static_cast<std::size_t>(i)];
            const MediaInfoPtr known = stored.matches.value(group.key);
            const bool pinned = stored.pinned.contains(group.key);
            if (!known || (input.refresh && !pinned)) {
                const GroupPtr *before = input.previous.find(group.key);
                if (!input.refresh && before && (*before)->status == ItemStatus::unmatched)
                    group.status = ItemStatus::unmatched;
                // A title looked up before without result and seen only in strict folders stays
                // out of sight.
                if (!input.refresh && !known && onlyStrict(group) && stored.scores.contains(group.key))
                    keep[static_cast<std::size_t>(i)] = 0;
            } else {
                group.info = known;
                group.score = pinned ? 100 : stored.scores.value(group.key, 100);
                group.status = ItemStatus::matched;
                applyStrict(group);
            }
            if (group.files.isEmpty()) {
                keep[static_cast<std::size_t>(i)] = 0;
                continue;
            }
            makeItem(group);
            if (!input.previous.isEmpty()) {
                const GroupPtr *before = input.previous.find(group.key);
                differs[static_cast<std::size_t>(i)] = !before || !sameGroup(**before, group);
            }
        }
    });
    Grouping result;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!keep[i])
            continue;
        const QString key = groups[i]->key;
        // A title shown before under another identity (identified since, or no longer): the first
        // of its groups says what it became.
        if (const GroupPtr *before = input.previous.find(key); before && (*before)->shown() && groups[i]->shown()) {
            const QString was = (*before)->item.identity();
            const QString now = groups[i]->item.identity();
            if (was != now && !result.renamed.contains(was))
                result.renamed.insert(was, now);
        }
        if (differs[i]) {
            if (groups[i]->shown())
                result.changed.insert(groups[i]->item.identity());
            if (const GroupPtr *before = input.previous.find(key); before && (*before)->shown())
                result.changed.insert((*before)->item.identity());
        }
        result.groups.insert(key, std::move(groups[i]));
    }
    if (!input.previous.isEmpty()) {
        for (const auto &entry : input.previous) {
            if (entry.value->shown() && !result.groups.contains(entry.key))
                result.changed.insert(entry.value->item.identity());
        }
        result.everything = result.changed.size() > mostNamedChanges;
    }
    result.items = ItemList::of(result.groups);
    return result;
}

// The groups of the listing kept by an earlier scan, when it was made for these folders.
std::optional<Grouping> groupCachedListing(
    const QString &file, const QStringList &folders, const QStringList &strictFolders, const StoredLibrary &stored)
{
    std::optional<CachedListing> cached = readListingCache(file);
    if (!cached || !cached->isFor(folders, strictFolders))
        return std::nullopt;
    GroupingInput input;
    input.listed = std::move(cached->listed);
    input.stored = stored;
    return groupFiles(input);
}

} // namespace

// What the workers of one scan share.
struct Library::Run {
    int number = 0;
    std::deque<QString> queue; // keys of the groups still to identify
    net::Session session;
    std::shared_ptr<Matcher> matcher;
    int lookupsSinceSave = 0;
};

Library::Library(std::shared_ptr<Store> store, QObject *parent) : QObject(parent), m_store(std::move(store))
{
    m_providerFactory = [](const QString &key, net::Session session) { return providerFor(key, std::move(session)); };
}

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
    if (!renamed.contains(from))
        renamed.insert(from, to);
}

void LibraryChange::unite(const LibraryChange &later)
{
    everything = everything || later.everything;
    items.unite(later.items);
    if (renamed.isEmpty()) {
        renamed = later.renamed;
        return;
    }
    for (auto it = later.renamed.cbegin(); it != later.renamed.cend(); ++it)
        rename(it.key(), it.value());
}

void Library::markChanged(const QString &identity)
{
    m_pending.items.insert(identity);
}

void Library::markEverythingChanged()
{
    m_items.invalidate();
    m_pending.everything = true;
}

void Library::notifyChanged()
{
    LibraryChange change = std::exchange(m_pending, {});
    emit changed(change);

    // The properties' signals, only for what moved.
    Published now{m_scanning, m_done, m_total, messageText(), folders(), strictFolders(), setupDone(), hasTmdbKey()};
    const bool status = now.scanning != m_published.scanning || now.done != m_published.done
        || now.total != m_published.total || now.message != m_published.message;
    const bool settings = now.folders != m_published.folders || now.strictFolders != m_published.strictFolders
        || now.setupDone != m_published.setupDone || now.hasTmdbKey != m_published.hasTmdbKey;
    m_published = std::move(now);
    if (status)
        emit statusChanged();
    if (settings)
        emit settingsChanged();
}

void Library::replaceGroup(std::shared_ptr<Group> group)
{
    const GroupPtr before = m_groups.value(group->key);
    m_items.groupChanging(group->key, before);
    if (before)
        markChanged(before->item.identity());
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
    const QPointer<Library> self(this);
    runUnawaited(scan(refresh), [self](const QString &failure) {
        if (self)
            emit self->scanFailed(failure);
    });
}

void Library::cancelScan()
{
    m_scanSession.cancel();
}

void Library::startSave()
{
    runUnawaited(m_store->saveLibrary()); // a failure is written again by the next save
}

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
    QStringList strictFolders;
    for (const QString &folder : folders) {
        if (m_store->settings().strictFolders.contains(folder))
            strictFolders.append(folder);
    }
    // The wall as the last listing left it, while the disk is listed again: the groups this scan
    // makes then replace these, and what differs is named.
    if (m_listingCache && !std::exchange(m_listingCacheTried, true) && m_groups.isEmpty()) {
        auto reading =
            QtConcurrent::run(groupCachedListing, *m_listingCache, folders, strictFolders, m_store->library());
        std::optional<Grouping> cached = co_await std::move(reading);
        if (!self || m_generation != number)
            co_return;
        if (cached && m_groups.isEmpty()) {
            m_groups = std::move(cached->groups);
            markEverythingChanged();
            m_items = std::move(cached->items);
            notifyChanged();
        }
    }
    GroupingInput input;
    const auto memo = std::make_shared<ListingMemo>();
    for (const QString &folder : folders) {
        const bool strict = strictFolders.contains(folder);
        auto listing = QtConcurrent::run(m_lister, folder, strict, memo);
        input.listed.append(co_await std::move(listing));
        if (!self || m_generation != number)
            co_return;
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
    if (m_listingCache)
        caching =
            QtConcurrent::run(writeListingCache, *m_listingCache, CachedListing{folders, strictFolders, input.listed});
    // Merging, filtering, grouping and what the store knows touch every file and every title:
    // done on the pool, off the event loop.
    input.stored = m_store->library();
    input.previous = m_groups;
    input.refresh = refresh;
    auto grouping = QtConcurrent::run(groupFiles, std::move(input));
    Grouping grouped = co_await std::move(grouping);
    if (!self || m_generation != number)
        co_return;
    m_groups = std::move(grouped.groups);
    LibraryChange regrouped;
    if (grouped.everything)
        markEverythingChanged();
    else
        regrouped.items = std::move(grouped.changed);
    regrouped.renamed = std::move(grouped.renamed);
    m_pending.unite(regrouped);
    m_items = std::move(grouped.items);

    auto run = std::make_shared<Run>();
    run->number = number;
    run->session = session;
    for (const GroupPtr &group : m_groups.values()) {
        if (group->status == ItemStatus::pending)
            run->queue.push_back(group->key);
    }
    m_total = static_cast<int>(run->queue.size());
    m_message = run->queue.empty() ? std::nullopt : std::optional<QString>(u"Identifying titles…"_s);
    notifyChanged();

    run->matcher = std::make_shared<Matcher>(provider(session));
    std::vector<QCoro::Task<>> workers;
    workers.reserve(workerCount);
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

QCoro::Task<> Library::worker(std::shared_ptr<Run> run)
{
    const QPointer<Library> self(this);
    while (!run->queue.empty() && m_generation == run->number && !run->session.isCancelled()) {
        const QString key = run->queue.front();
        run->queue.pop_front();
        const GroupPtr queued = m_groups.value(key);
        if (queued && queued->status == ItemStatus::pending) {
            std::exception_ptr failure;
            Identification found;
            try {
                auto identifying = run->matcher->identifyScored(queued->parsed);
                found = co_await std::move(identifying);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
            if (failure && run->session.isCancelled())
                co_return; // the title stays pending: not a failure of its own
            // The group as it is now: a match made by hand meanwhile wins over this lookup, and
            // files moved to the trash meanwhile stay gone. A newer scan keeps what was learned.
            const bool sameScan = m_generation == run->number;
            const GroupPtr current = sameScan ? m_groups.value(key) : queued;
            const bool fixedByHand =
                m_store->library().pinned.contains(key) || !current || current->status != ItemStatus::pending;
            if (!failure && !fixedByHand) {
                m_store->setScore(key, found.score);
                if (found.info)
                    m_store->setMatch(key, found.info);
            }
            if (!sameScan)
                co_return;
            if (!fixedByHand) {
                auto updated = std::make_shared<Group>(*current);
                if (failure) {
                    updated->status = ItemStatus::error;
                    updated->error = failureText(failure);
                } else {
                    updated->info = found.info;
                    updated->score = found.score;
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
    if (self) {
        m_store->setScore(key, found.score);
        if (found.info)
            m_store->setMatch(key, found.info);
    }
    co_return found;
}

} // namespace vidarium
