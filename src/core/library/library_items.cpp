// The item list the screens show, and the edits the user makes.
#include "library/library.h"

#include "filename_parser/path_rules.h"
#include "platform_access/platform_access.h"

#include <QPointer>

#include <algorithm>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

bool onlyStrict(const Group &group)
{
    return std::all_of(group.files.begin(), group.files.end(), [](const MediaFile &f) { return f.strict; });
}

// What the user is told about one file that could not be moved.
QString trashFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}

} // namespace

bool Library::episodeOrder(const MediaFile &a, const MediaFile &b)
{
    const int seasonA = a.parsed.season.value_or(0);
    const int seasonB = b.parsed.season.value_or(0);
    if (seasonA != seasonB)
        return seasonA < seasonB;
    const int episodeA = a.parsed.episode.value_or(0);
    const int episodeB = b.parsed.episode.value_or(0);
    if (episodeA != episodeB)
        return episodeA < episodeB;
    return a.path < b.path; // code unit by code unit
}

const QList<LibraryItem> &Library::items()
{
    if (m_items)
        return *m_items;
    QList<LibraryItem> unidentified;
    OrderedMap<QList<GroupPtr>> byId;
    for (const GroupPtr &group : m_groups.values()) {
        if (group->status == ItemStatus::pending && onlyStrict(*group))
            continue; // not shown until identified
        if (!group->info) {
            LibraryItem item;
            item.keys = {group->key};
            item.parsed = group->parsed;
            item.files = group->files;
            item.status = group->status;
            item.error = group->error;
            unidentified.append(item);
            continue;
        }
        QList<GroupPtr> same = byId.value(group->info->id);
        same.append(group);
        byId.insert(group->info->id, same);
    }
    QList<LibraryItem> result = std::move(unidentified);
    for (const auto &entry : byId) {
        LibraryItem item;
        const GroupPtr &first = entry.value.first();
        item.parsed = first->parsed;
        item.info = first->info;
        item.status = ItemStatus::matched;
        for (const GroupPtr &group : entry.value) {
            item.keys.append(group->key);
            item.files.append(group->files);
        }
        std::stable_sort(item.files.begin(), item.files.end(), &Library::episodeOrder);
        result.append(item);
    }
    m_items = std::move(result);
    return *m_items;
}

QCoro::Task<> Library::fixMatch(LibraryItem item, Candidate candidate)
{
    const QPointer<Library> self(this);
    // Held for the whole task: the request it makes lives inside it.
    const std::shared_ptr<MetadataProvider> source = provider();
    auto fetching = source->details(candidate);
    const MediaInfoPtr info = std::make_shared<const MediaInfo>(co_await std::move(fetching));
    if (!self)
        co_return;
    for (const QString &key : item.keys) {
        m_store->matches.insert(key, info);
        m_store->scores.insert(key, 100);
        m_store->pinned.insert(key);
        if (const GroupPtr *group = m_groups.find(key)) {
            (*group)->info = info;
            (*group)->status = ItemStatus::matched;
            (*group)->error.reset();
        }
    }
    auto saving = m_store->saveLibrary();
    co_await std::move(saving);
    if (self)
        notifyChanged();
}

QCoro::Task<QList<Candidate>> Library::search(QString query)
{
    const std::shared_ptr<MetadataProvider> source = provider(); // alive until the search ends
    auto searching = source->search(query);
    co_return co_await std::move(searching);
}

std::optional<int> Library::myRating(const QString &id) const
{
    if (const int *rating = m_store->myRatings.find(id))
        return *rating;
    return std::nullopt;
}

QCoro::Task<> Library::setMyRating(QString id, std::optional<int> rating)
{
    if (!rating || *rating < 1)
        m_store->myRatings.remove(id);
    else
        m_store->myRatings.insert(id, *rating);
    notifyChanged();
    auto saving = m_store->saveLibrary();
    co_await std::move(saving);
}

QCoro::Task<OrderedMap<QString>> Library::trashFiles(QList<MediaFile> files)
{
    const QPointer<Library> self(this);
    OrderedMap<QString> failures;
    QSet<QString> moved;
    for (const MediaFile &file : files) {
        std::exception_ptr failure;
        try {
            auto trashing = platform_access::trash(file.path);
            co_await std::move(trashing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return failures;
        if (failure)
            failures.insert(file.path, trashFailureText(failure));
        else
            moved.insert(file.path);
    }
    if (!moved.isEmpty()) {
        for (const GroupPtr &group : m_groups.values()) {
            group->files.removeIf([&](const MediaFile &f) { return moved.contains(f.path); });
            if (group->files.isEmpty())
                m_groups.remove(group->key);
        }
        notifyChanged();
    }
    co_return failures;
}

QCoro::Task<> Library::addFolder(QString path)
{
    path = cleanFolderPath(path); // every spelling of a folder is one folder
    if (m_store->folders.contains(path))
        co_return;
    const QPointer<Library> self(this);
    auto granting = grantAccess(path);
    co_await std::move(granting);
    if (!self)
        co_return;
    m_store->folders.append(path);
    auto saving = m_store->saveSettings();
    co_await std::move(saving);
    if (!self)
        co_return;
    auto scanning = scan();
    co_await std::move(scanning);
}

QCoro::Task<> Library::saveSettingsThenScan()
{
    const QPointer<Library> self(this);
    auto saving = m_store->saveSettings();
    co_await std::move(saving);
    if (!self)
        co_return;
    auto scanning = scan();
    co_await std::move(scanning);
}

QCoro::Task<> Library::addFolders(QList<ProposedFolder> folders)
{
    for (const ProposedFolder &folder : folders) {
        const QStringList replaced = [&] {
            QStringList inside;
            for (const QString &existing : m_store->folders) {
                if (existing == folder.path || liesInside(existing, folder.path))
                    inside.append(existing);
            }
            return inside;
        }();
        for (const QString &gone : replaced) {
            m_store->folders.removeAll(gone);
            m_store->strictFolders.remove(gone);
        }
        m_store->folders.append(folder.path);
        if (folder.strict)
            m_store->strictFolders.insert(folder.path);
    }
    auto rest = saveSettingsThenScan();
    co_await std::move(rest);
}

QCoro::Task<> Library::removeFolder(QString path)
{
    m_store->folders.removeOne(path);
    m_store->strictFolders.remove(path);
    // A bookmark stays while a folder below it still needs it.
    const bool stillNeeded = std::any_of(m_store->folders.begin(), m_store->folders.end(),
        [&](const QString &folder) { return liesInside(folder, path); });
    if (!stillNeeded)
        m_store->bookmarks.remove(path);
    auto rest = saveSettingsThenScan();
    co_await std::move(rest);
}

QCoro::Task<> Library::setFolderStrict(QString path, bool strict)
{
    if (strict)
        m_store->strictFolders.insert(path);
    else
        m_store->strictFolders.remove(path);
    auto rest = saveSettingsThenScan();
    co_await std::move(rest);
}

QCoro::Task<> Library::setTmdbKey(QString key)
{
    m_store->tmdbKey = key.trimmed();
    const QPointer<Library> self(this);
    auto saving = m_store->saveSettings();
    co_await std::move(saving);
    if (self)
        notifyChanged();
}

QCoro::Task<> Library::completeSetup(std::optional<QString> tmdbKey)
{
    if (tmdbKey)
        m_store->tmdbKey = tmdbKey->trimmed();
    m_store->setupDone = true;
    const QPointer<Library> self(this);
    auto saving = m_store->saveSettings();
    co_await std::move(saving);
    if (self)
        notifyChanged();
}

QCoro::Task<> Library::grantAccess(QString path)
{
    const QPointer<Library> self(this);
    auto asking = platform_access::bookmark(path);
    const std::optional<QString> bookmark = co_await std::move(asking);
    if (!self || !bookmark)
        co_return;
    m_store->bookmarks.insert(path, *bookmark);
    auto saving = m_store->saveSettings();
    co_await std::move(saving);
}

} // namespace vidarium
