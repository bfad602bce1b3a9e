// The library folders: adding, replacing, removing, the strict mode, and access to them.
#include "library/library.h"

#include "filename_parser/path_rules.h"
#include "models/errors.h"
#include "platform/platform_access.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace vidarium {

// The folder settings as an edit found them, to put back when its save fails.
struct Library::FolderSettings {
    QStringList folders;
    OrderedSet strictFolders;
    OrderedMap<QString> bookmarks;

    explicit FolderSettings(const StoredSettings &settings)
        : folders(settings.folders), strictFolders(settings.strictFolders), bookmarks(settings.bookmarks)
    {
    }
    // saveSettingsThenScan compares two of these to tell whether the settings are still as its own
    // edit left them.
    friend bool operator==(const FolderSettings &, const FolderSettings &) = default;

    void restoreInto(Store &store) const
    {
        store.setFolders(folders);
        // The store changes one flag at a time, so the present flags are all cleared before the
        // old ones are set. With A strict before and B made strict by the edit, this loop clears
        // both and the next sets A alone.
        for (const QString &folder : store.settings().strictFolders.values())
            store.setFolderStrict(folder, false);
        for (const QString &folder : strictFolders.values())
            store.setFolderStrict(folder, true);
        // The same two steps for the bookmarks: one that the edit added has no entry in the old
        // map, so only this clearing takes it away.
        for (const QString &folder : store.settings().bookmarks.keys())
            store.setBookmark(folder, std::nullopt);
        for (const auto &entry : bookmarks)
            store.setBookmark(entry.key, entry.value);
    }
};

QCoro::Task<> Library::addFolder(QString path)
{
    path = cleanFolderPath(path); // every spelling of a folder is one folder
    // A folder already listed ends here, without a request for access, a save or a scan.
    if (m_store->settings().folders.contains(path))
        co_return;
    // The library may be destroyed while the task waits. The pointer is then null, and no member
    // may be touched after the wait.
    const QPointer<Library> self(this);
    auto granting = grantAccess(path);
    co_await std::move(granting);
    if (!self)
        co_return;
    // Taken after grantAccess, so that a bookmark stored there is part of the old state and a
    // failed save of the folder list does not drop it.
    const FolderSettings before(m_store->settings());
    m_store->setFolders(m_store->settings().folders + QStringList{path});
    auto rest = saveSettingsThenScan(before);
    co_await std::move(rest);
}

QCoro::Task<> Library::saveSettingsThenScan(FolderSettings before)
{
    const QPointer<Library> self(this);
    // The settings as they are when the save starts. If they differ once it has failed, another
    // edit came in between, and putting the old ones back would undo that edit too.
    const FolderSettings edited(m_store->settings());
    std::exception_ptr failure;
    bool written = false;
    try {
        auto saving = m_store->saveSettings();
        co_await std::move(saving);
    } catch (const CredentialError &) {
        failure = std::current_exception();
        written = true; // the file has the folders; only the key could not be stored
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // What was not written is not kept (unless another edit changed the folders meanwhile): the
        // screens show the folders as they are stored.
        if (self && !written && FolderSettings(m_store->settings()) == edited) {
            before.restoreInto(*m_store);
            notifyChanged();
        }
        // The caller gets the failure even when the library is gone or the folders were written,
        // and no scan follows.
        std::rethrow_exception(failure);
    }
    if (!self)
        co_return;
    auto scanning = scan();
    co_await std::move(scanning);
}

QCoro::Task<> Library::addFolders(QList<ProposedFolder> folders)
{
    // One snapshot for the whole batch: when the save fails, every folder of it is undone
    // together.
    const FolderSettings before(m_store->settings());
    for (const ProposedFolder &folder : folders) {
        // The listed folders that the new one takes the place of. With /v/Films/A and /v/Films/B
        // listed, adding /v/Films gathers both, and /v/Films alone remains. Each proposal sees the
        // list as the ones before it left it.
        const QStringList replaced = [&] {
            QStringList inside;
            for (const QString &existing : m_store->settings().folders) {
                if (existing == folder.path || liesInside(existing, folder.path))
                    inside.append(existing);
            }
            return inside;
        }();
        QStringList kept = m_store->settings().folders;
        for (const QString &gone : replaced) {
            kept.removeAll(gone);
            // No flag stays behind for a folder that left the list. A folder proposed again under
            // the same path loses its flag here too and gets it back below only if the proposal is
            // strict.
            m_store->setFolderStrict(gone, false);
        }
        kept.append(folder.path);
        m_store->setFolders(std::move(kept));
        if (folder.strict)
            m_store->setFolderStrict(folder.path, true);
    }
    auto rest = saveSettingsThenScan(before);
    co_await std::move(rest);
}

QCoro::Task<> Library::removeFolder(QString path)
{
    const FolderSettings before(m_store->settings());
    QStringList kept = m_store->settings().folders;
    kept.removeOne(path);
    m_store->setFolders(std::move(kept));
    m_store->setFolderStrict(path, false);
    // A bookmark stays while a folder below it still needs it.
    const bool stillNeeded = std::any_of(m_store->settings().folders.begin(), m_store->settings().folders.end(),
        [&](const QString &folder) { return liesInside(folder, path); });
    // Removing /v while /v/Kids is still listed keeps the bookmark of /v.
    if (!stillNeeded)
        m_store->setBookmark(path, std::nullopt);
    auto rest = saveSettingsThenScan(before);
    co_await std::move(rest);
}

QCoro::Task<> Library::setFolderStrict(QString path, bool strict)
{
    // Setting a flag to the value it already has still saves and scans.
    const FolderSettings before(m_store->settings());
    if (strict)
        m_store->setFolderStrict(path, true);
    else
        m_store->setFolderStrict(path, false);
    auto rest = saveSettingsThenScan(before);
    co_await std::move(rest);
}

QCoro::Task<> Library::grantAccess(QString path)
{
    const QPointer<Library> self(this);
    auto asking = platform_access::bookmark(path);
    const std::optional<QString> bookmark = co_await std::move(asking);
    // Without a bookmark nothing is stored or saved, and addFolder goes on to list the folder all
    // the same.
    if (!self || !bookmark)
        co_return;
    m_store->setBookmark(path, *bookmark);
    auto saving = m_store->saveSettings();
    co_await std::move(saving);
}

QCoro::Task<> Library::restoreAccess()
{
    const QPointer<Library> self(this);
    // A copy: the map may change while its entries are worked through.
    const QList<OrderedMap<QString>::Entry> entries = [&] {
        QList<OrderedMap<QString>::Entry> copy;
        for (const auto &entry : m_store->settings().bookmarks)
            copy.append(entry);
        return copy;
    }();
    bool changedAny = false;
    for (const auto &entry : entries) {
        auto resolving = platform_access::resolve(entry.value);
        const std::optional<ResolvedBookmark> resolved = co_await std::move(resolving);
        if (!self)
            co_return;
        // Where a platform answers (not Linux or Windows): a moved folder follows its bookmark.
        if (resolved && resolved->path != entry.key) {
            // Read afresh for each entry, since the folders may have been edited during the wait
            // above.
            QStringList folders = m_store->settings().folders;
            // Not found when the bookmark outlived its folder for the sake of one below it. The
            // list then stays as it is, but the bookmark still moves to the new path.
            const qsizetype at = folders.indexOf(entry.key);
            if (at >= 0)
                folders[at] = resolved->path;
            m_store->setFolders(std::move(folders));
            m_store->setBookmark(entry.key, std::nullopt);
            m_store->setBookmark(resolved->path, entry.value);
            changedAny = true;
        }
    }
    // One save covers all moved folders, and none is made when nothing moved.
    if (changedAny) {
        auto saving = m_store->saveSettings();
        co_await std::move(saving);
    }
}

} // namespace vidarium
