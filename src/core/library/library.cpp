#include "library/library.h"

#include "async/parallel.h"
#include "library/folder_listing.h"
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

// A save nobody waits for: its failure must not escape an un-awaited task.
QCoro::Task<> saveQuietly(std::shared_ptr<Store> store)
{
    try {
        auto saving = store->saveLibrary();
        co_await std::move(saving);
    } catch (...) {
        // the next save writes the same data again
    }
}

// Files by path (a strict folder's copy gives way to another folder's), then the candidates
// grouped by query key in order of their first file. A pure function for a pool thread.
OrderedMap<GroupPtr> groupFiles(const QList<QList<MediaFile>> &listed)
{
    OrderedMap<MediaFile> collected;
    for (const QList<MediaFile> &files : listed) {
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
    OrderedMap<GroupPtr> groups;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const MediaFile &file = *candidates[i];
        const QString &key = keys[static_cast<std::size_t>(i)];
        if (key.isNull())
            continue; // not a candidate
        GroupPtr group = groups.value(key);
        if (!group) {
            group = std::make_shared<Group>();
            group->key = key;
            group->parsed = file.parsed;
            groups.insert(key, group);
        }
        group->files.append(file);
    }
    return groups;
}

} // namespace

// What the workers of one scan share.
struct Library::Run {
    int number = 0;
    std::deque<GroupPtr> queue;
    net::Session session;
    std::shared_ptr<Matcher> matcher;
    int lookupsSinceSave = 0;
};

Library::Library(std::shared_ptr<Store> store, QObject *parent) : QObject(parent), m_store(std::move(store))
{
    m_providerFactory = [](const QString &key, net::Session session) { return providerFor(key, std::move(session)); };
}

void Library::notifyChanged()
{
    m_items.reset();
    emit changed();
}

std::shared_ptr<MetadataProvider> Library::provider(net::Session session) const
{
    return m_providerFactory(m_store->settings().tmdbKey, std::move(session));
}

void Library::cancelScan()
{
    m_scanSession.cancel();
}

void Library::startSave()
{
    saveQuietly(m_store);
}

void Library::applyStrict(const GroupPtr &group)
{
    const bool anyStrict =
        std::any_of(group->files.begin(), group->files.end(), [](const MediaFile &f) { return f.strict; });
    if (!anyStrict)
        return;
    group->files.removeIf([&](const MediaFile &file) {
        return file.strict && (!group->info || !isConfidentMatch(file.path, file.parsed, group->score));
    });
    if (group->files.isEmpty()) {
        // Only this very group: a replaced scan never removes the newer scan's group of a title.
        if (const GroupPtr *current = m_groups.find(group->key); current && *current == group)
            m_groups.remove(group->key);
    }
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
    QList<QList<MediaFile>> listed;
    const auto memo = std::make_shared<ListingMemo>();
    for (const QString &folder : folders) {
        const bool strict = m_store->settings().strictFolders.contains(folder);
        auto listing = QtConcurrent::run(listVideos, folder, strict, memo);
        listed.append(co_await std::move(listing));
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
    // Merging, filtering and grouping touch every file: done on the pool, off the event loop.
    auto grouping = QtConcurrent::run(groupFiles, listed);
    OrderedMap<GroupPtr> grouped = co_await std::move(grouping);
    if (!self || m_generation != number)
        co_return;

    const OrderedMap<GroupPtr> previous = m_groups;
    m_groups = std::move(grouped);

    // Reuse what the store knows.
    for (const GroupPtr &group : m_groups.values()) {
        const MediaInfoPtr stored = m_store->library().matches.value(group->key);
        const bool pinned = m_store->library().pinned.contains(group->key);
        if (!stored || (refresh && !pinned)) {
            const GroupPtr *before = previous.find(group->key);
            if (!refresh && before && (*before)->status == ItemStatus::unmatched)
                group->status = ItemStatus::unmatched;
            continue;
        }
        group->info = stored;
        group->score = pinned ? 100 : m_store->library().scores.value(group->key, 100);
        group->status = ItemStatus::matched;
        applyStrict(group);
    }

    // A title looked up before without result and seen only in strict folders stays out of sight.
    if (!refresh) {
        for (const GroupPtr &group : m_groups.values()) {
            const bool onlyStrict =
                std::all_of(group->files.begin(), group->files.end(), [](const MediaFile &f) { return f.strict; });
            if (!group->info && onlyStrict && m_store->library().scores.contains(group->key))
                m_groups.remove(group->key);
        }
    }

    auto run = std::make_shared<Run>();
    run->number = number;
    run->session = session;
    for (const GroupPtr &group : m_groups.values()) {
        if (group->status == ItemStatus::pending)
            run->queue.push_back(group);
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
        const GroupPtr group = run->queue.front();
        run->queue.pop_front();
        if (group->status == ItemStatus::pending) {
            std::exception_ptr failure;
            Identification found;
            try {
                auto identifying = run->matcher->identifyScored(group->parsed);
                found = co_await std::move(identifying);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
            if (failure && run->session.isCancelled())
                co_return; // the title stays pending: not a failure of its own
            // A match made by hand meanwhile wins over this lookup.
            const bool fixedByHand =
                m_store->library().pinned.contains(group->key) || group->status != ItemStatus::pending;
            if (failure) {
                if (!fixedByHand) {
                    group->status = ItemStatus::error;
                    group->error = failureText(failure);
                }
            } else if (!fixedByHand) {
                group->info = found.info;
                group->score = found.score;
                group->status = found.info ? ItemStatus::matched : ItemStatus::unmatched;
                m_store->setScore(group->key, found.score);
                if (found.info)
                    m_store->setMatch(group->key, found.info);
                applyStrict(group);
            }
            if (m_generation != run->number)
                co_return;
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
