#include "library/library.h"

#include "async/parallel.h"
#include "async/task_failure.h"
#include "library/disk_ids.h"
#include "library/folder_listing.h"
#include "library/group_rules.h"
#include "media_filter/media_filter.h"
#include "models/errors.h"
#include "providers/id_lookup.h"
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
    NfoNames nfoNames; // the .nfo files the listing met
    bool bracketFolders = false; // a folder's name may hold an id token
    QHash<QString, QString> resolved; // lookup keys of ids to the ids of the titles they gave
    bool tmdbKey = false;
};

struct Grouping {
    OrderedMap<GroupPtr> groups;
    ItemList items; // the wall's items of those groups, built whole
    QHash<QString, QString> renamed; // titles whose identity the new grouping changed
    SkippedNames idReport; // what the ids beside the files did
};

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

    // Which title each title folder holds: only a folder of one title speaks for it by its name
    // and its movie.nfo or tvshow.nfo.
    // Without .nfo files and tokens in folder names no folder speaks for a title: not worked out.
    QHash<QString, QString> folderTitle; // title folder -> its one key, or empty for several
    const bool folderIds = !input.nfoNames.isEmpty() || input.bracketFolders;
    if (folderIds) {
        for (const auto &group : groups) {
            QStringView last; // a group's files mostly share their folder: each is entered once
            for (const MediaFile &file : group->files) {
                const QStringView folder = titleFolderView(file);
                if (!last.isNull() && folder == last)
                    continue;
                last = folder;
                const auto it = folderTitle.find(folder.toString());
                if (it == folderTitle.end())
                    folderTitle.insert(folder.toString(), group->key);
                else if (*it != group->key)
                    it->clear();
            }
        }
    }

    // What the store knows, the strict rule, and the items, on all cores: each group on its own.
    const StoredLibrary &stored = input.stored;
    std::vector<char> keep(groups.size(), 1);
    std::vector<DiskIdFinding> findings(groups.size());
    parallelChunks(static_cast<qsizetype>(groups.size()), 256, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            Group &group = *groups[static_cast<std::size_t>(i)];
            const MediaInfoPtr known = stored.matches.value(group.key);
            const bool pinned = stored.pinned.contains(group.key);
            DiskIdFinding &finding = findings[static_cast<std::size_t>(i)];
            const QString &key = group.key;
            finding = findDiskId(
                group.files, input.nfoNames, [&](const QString &folder) { return folderTitle.value(folder) == key; },
                input.tmdbKey);
            group.diskId = finding.id;
            // An id beside the files names the title: a stored match of another title gives way,
            // unless the user pinned it.
            const bool stale = group.diskId && !pinned && known && !namesTitle(*known, *group.diskId, input.resolved);
            if (!known || (input.refresh && !pinned) || stale) {
                const GroupPtr *before = input.previous.find(group.key);
                if (!input.refresh && !stale && before && (*before)->status == ItemStatus::unmatched
                    && (*before)->diskId == group.diskId)
                    group.status = ItemStatus::unmatched;
                // A title looked up before without result and seen only in strict folders stays
                // out of sight.
                if (!input.refresh && !known && !group.diskId && onlyStrict(group) && stored.scores.contains(group.key))
                    keep[static_cast<std::size_t>(i)] = 0;
            } else {
                group.info = known;
                group.score = pinned ? 100 : stored.scores.value(group.key, 100);
                group.status = ItemStatus::matched;
                group.matchedBy = pinned ? u"pinned"_s : group.diskId ? group.diskId->place : u"search"_s;
                applyStrict(group);
            }
            if (group.files.isEmpty())
                keep[static_cast<std::size_t>(i)] = 0;
            else
                makeItem(group);
        }
    });
    Grouping result;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (const QString &text : findings[i].badNfos)
            result.idReport.addBadNfo(text);
        for (const QString &text : findings[i].conflicts)
            result.idReport.addIdConflict(text);
        for (const QString &text : findings[i].unresolvable)
            result.idReport.addIdSearched(text);
        if (groups[i]->diskId && !input.stored.pinned.contains(groups[i]->key))
            result.idReport.addIdUsed(
                u"%1: %2"_s.arg(shownTitleFolder(groups[i]->files.value(0)), groups[i]->diskId->description()));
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
        result.groups.insert(key, std::move(groups[i]));
    }
    result.items = ItemList::of(result.groups);
    return result;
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
    GroupingInput input;
    const auto memo = std::make_shared<ListingMemo>();
    for (const QString &folder : folders) {
        const bool strict = m_store->settings().strictFolders.contains(folder);
        auto listing = QtConcurrent::run(listVideos, folder, strict, memo);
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
    input.nfoNames = std::move(memo->nfoNames);
    input.bracketFolders = memo->bracketFolders > 0;
    input.resolved = m_resolvedIds;
    input.tmdbKey = hasTmdbKey();
    // Merging, filtering, grouping and what the store knows touch every file and every title:
    // done on the pool, off the event loop.
    input.stored = m_store->library();
    input.previous = m_groups;
    input.refresh = refresh;
    auto grouping = QtConcurrent::run(groupFiles, std::move(input));
    Grouping grouped = co_await std::move(grouping);
    if (!self || m_generation != number)
        co_return;
    {
        const SkippedNames &ids = grouped.idReport;
        m_skippedNames.idsUsed = ids.idsUsed;
        m_skippedNames.firstIdUsed = ids.firstIdUsed;
        m_skippedNames.idConflicts = ids.idConflicts;
        m_skippedNames.firstIdConflict = ids.firstIdConflict;
        m_skippedNames.badNfos = ids.badNfos;
        m_skippedNames.firstBadNfo = ids.firstBadNfo;
        m_skippedNames.idsSearched = ids.idsSearched;
        m_skippedNames.firstIdSearched = ids.firstIdSearched;
    }
    m_groups = std::move(grouped.groups);
    markEverythingChanged();
    LibraryChange regrouped;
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
    run->tmdbKey = m_store->settings().tmdbKey;
    std::vector<QCoro::Task<>> workers;
    workers.reserve(workerCount);
    for (int i = 0; i < workerCount; ++i)
        workers.push_back(worker(run));
    for (QCoro::Task<> &task : workers)
        co_await std::move(task);
    if (!self || m_generation != number)
        co_return;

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
            bool byId = false;
            try {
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
