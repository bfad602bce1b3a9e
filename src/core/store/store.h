#pragma once

#include "store/credential_vault.h"
#include "store/save_channel.h"
#include "store/store_format.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace vidarium {

// Everything the system keeps between runs: settings.json and library.json in the data folder,
// and the TMDB credential in the protected storage. After loading it is an in-memory model whose
// fields its callers change directly and then write back with a save. It never notifies anybody.
class Store final : public StoredSettings, public StoredLibrary, public std::enable_shared_from_this<Store> {
public:
    // The data folder of this user, created with its parents, then `at` on it.
    static QCoro::Task<std::shared_ptr<Store>> open();
    // A store on `directory` with both files loaded. Loading never fails.
    static QCoro::Task<std::shared_ptr<Store>> at(
        QString directory, std::shared_ptr<CredentialVault> vault = tmdbCredentialVault());

    const QString &directory() const { return m_directory; }
    QString settingsFile() const;
    QString libraryFile() const;

    // Write the file whole from the fields as they are when the write starts. Overlapping saves of
    // one file are queued; a failed save throws and leaves the file as it was.
    QCoro::Task<> saveSettings();
    QCoro::Task<> saveLibrary();

private:
    struct Private {};

public:
    Store(Private, QString directory, std::shared_ptr<CredentialVault> vault);

private:
    QCoro::Task<> load();
    QCoro::Task<> writeSettingsNow();
    QCoro::Task<> writeLibraryNow();
    QCoro::Task<std::optional<QString>> storeCredential(QString key);

    QString m_directory;
    std::shared_ptr<CredentialVault> m_vault;
    // What the protected storage holds as far as we know; nothing when unknown.
    std::optional<QString> m_vaultHolds;
    // The file on disk held data that could not be read; the save that replaces it keeps it.
    bool m_keepSettingsOriginal = false;
    bool m_keepLibraryOriginal = false;
    SaveChannel m_settingsChannel;
    SaveChannel m_libraryChannel;
};

} // namespace vidarium
