#pragma once

#include "store/credential_vault.h"
#include "store/data_folder_lock.h"
#include "store/save_channel.h"
#include "store/store_format.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <tuple>

// What Vidarium keeps between runs: the two data files and the TMDB credential, loaded once and
// saved whole by each edit, so that nothing the user set is lost between runs or half written.
namespace vidarium {

// A data file that could not be read whole when the store was loaded.
struct LoadReport {
    QString file; // full path
    QString reason; // the first thing that was wrong with it
    QString keptAs; // where its original is kept, or will be by the first save of that file
    bool kept = false; // the original is at keptAs already

    // "Could not read FILE whole (REASON); the original …", with the platform's separators.
    QString text() const;
};

enum class StoreAccess {
    edit, // may save: the data folder is locked against other editors while the store lives
    read, // only looks: no lock, and no save is made
};

struct StoreOpening {
    std::optional<QString> directory; // this user's data folder when absent
    StoreAccess access = StoreAccess::edit;
    std::chrono::milliseconds lockWait = defaultLockWait; // for another editor to finish
    std::shared_ptr<CredentialVault> vault; // the program's own when null
};

// Everything the system keeps between runs: settings.json and library.json in the data folder,
// and the TMDB credential in the protected storage. After loading it is an in-memory model read
// through `settings()` and `library()` and changed only through its edits, which a save then
// writes. It never notifies anybody: the Library makes the edits, saves and tells the screens.
class Store final : private StoredSettings, private StoredLibrary, public std::enable_shared_from_this<Store> {
public:
    // The data folder (created with its parents, this user's alone), locked when the store may
    // edit, then both files loaded. Throws FileSystemError when the folder cannot be made or is
    // no folder, DataFolderInUse when another process keeps editing it.
    static QCoro::Task<std::shared_ptr<Store>> open(StoreOpening opening = {});
    // A store on an existing `directory` with both files loaded, without the lock: for a folder
    // no other process edits. Loading never fails.
    static QCoro::Task<std::shared_ptr<Store>> at(
        QString directory, std::shared_ptr<CredentialVault> vault = tmdbCredentialVault());

    const QString &directory() const { return m_directory; }
    QString settingsFile() const;
    QString libraryFile() const;

    const StoredSettings &settings() const { return *this; }
    const StoredLibrary &library() const { return *this; }

    // Edits of the settings, in memory until saveSettings.
    void setFolders(QStringList list);
    void setFolderStrict(const QString &folder, bool strict);
    void setBookmark(const QString &folder, std::optional<QString> bookmark); // none removes it
    void setTmdbKey(const QString &key); // kept trimmed
    void setSetupDone(bool done);
    // Edits of the library, in memory until saveLibrary.
    void setMatch(const QString &key, MediaInfoPtr info);
    void setScore(const QString &key, double score);
    void pin(const QString &key);
    // Puts one key's match, score and pin back as an edit found them; none: no entry.
    void restoreMatch(const QString &key, std::optional<MediaInfoPtr> match, std::optional<double> score, bool pinned);
    void setMyRating(const QString &id, std::optional<int> rating); // none removes it

    // The files that could not be read whole, in the order they were read.
    const QList<LoadReport> &loadReports() const { return m_reports; }

    // Write the file whole from the fields as they are when the write starts. Overlapping saves of
    // one file are queued; a failed save throws and leaves the file as it was.
    QCoro::Task<> saveSettings();
    QCoro::Task<> saveLibrary();
    // Why the last save of settings.json had to keep an earlier version's plain key in it (the
    // protected storage did not take it); nothing when no plain key is left in the file.
    std::optional<QString> plainKeyKeptBecause() const { return m_plainKeyKeptBecause; }

private:
    struct Private {};

public:
    Store(Private, QString directory, std::shared_ptr<CredentialVault> vault);

private:
    QCoro::Task<> load();
    QCoro::Task<> writeSettingsNow();
    QCoro::Task<> writeLibraryNow();
    QCoro::Task<std::optional<QString>> storeCredential(QString key);
    // Records a file not read whole; its original is kept by the next save.
    void report(const QString &file, const QString &reason);
    // The next save of `file` no longer keeps anything; `keptAs` is where it kept the original.
    void keptOriginal(const QString &file, const QString &keptAs);
    bool keepsOriginal(const QString &file) const;
    // Throws unless this store is still the data folder's one editor: its lock may have been
    // removed, or the folder replaced, by another program. Taken again only while the files are
    // as this store last saw them, so that no other editor's save is written over.
    void checkStillTheEditor();
    // Which file each data file is as this store last read or wrote it.
    void noteSeen(const QString &file);
    bool unchangedSinceSeen(const QString &file) const;

    QString m_directory;
    std::shared_ptr<CredentialVault> m_vault;
    std::unique_ptr<DataFolderLock> m_lock;
    // What the protected storage holds as far as we know; nothing when unknown.
    std::optional<QString> m_vaultHolds;
    // The plain "tmdbKey" settings.json holds, until the protected storage has taken it.
    std::optional<QString> m_plainKey;
    std::optional<QString> m_plainKeyKeptBecause;
    QList<LoadReport> m_reports;
    // Which file, its size and its time: a file another editor wrote may reuse a freed file's
    // number, never all three.
    QHash<QString, std::optional<std::tuple<quint64, quint64, qint64, qint64>>> m_seen;
    SaveChannel m_settingsChannel;
    SaveChannel m_libraryChannel;
};

} // namespace vidarium
