#include "store/store.h"

#include "models/errors.h"
#include "store/data_folder.h"
#include "store/file_io.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

// g++ 12 can destroy a temporary twice when it shares a full-expression with co_await, so every
// awaited call with by-value arguments is made in a statement of its own and its task awaited after.

namespace vidarium {
namespace {

template <typename Data>
struct LoadedFile {
    Parsed<Data> parsed;
    bool keepOriginal = false;
};

// Runs on a pool thread: the file's bytes to its contents.
template <typename Data>
LoadedFile<Data> loadFile(const QString &path, Parsed<Data> (*parse)(const QByteArray &))
{
    LoadedFile<Data> loaded;
    const fileio::ReadResult read = fileio::readWholeFile(path);
    if (!read.exists)
        return loaded;
    if (read.complete)
        loaded.parsed = parse(read.bytes);
    else
        loaded.parsed.state = ReadState::partial;
    loaded.keepOriginal = loaded.parsed.state == ReadState::partial;
    return loaded;
}

QCoro::Task<> writeDocument(QString target, std::function<QByteArray()> makeText, bool keepOriginal)
{
    auto write = [target, makeText = std::move(makeText), keepOriginal] {
        return fileio::writeReplacing({target, makeText(), keepOriginal});
    };
    const QString error = co_await QtConcurrent::run(std::move(write));
    if (!error.isEmpty())
        throw FileSystemError(QStringLiteral("Could not save %1: %2").arg(QFileInfo(target).fileName(), error));
}

} // namespace

Store::Store(Private, QString directory, std::shared_ptr<CredentialVault> vault)
    : m_directory(std::move(directory)), m_vault(std::move(vault))
{
}

QCoro::Task<std::shared_ptr<Store>> Store::open()
{
    const QString folder = dataFolderPath();
    if (folder.isEmpty())
        throw FileSystemError(QStringLiteral("Could not find the folder for Vidarium's data."));
    if (!QDir().mkpath(folder))
        throw FileSystemError(
            QStringLiteral("Could not create the data folder %1.").arg(QDir::toNativeSeparators(folder)));
    auto opening = at(folder);
    co_return co_await std::move(opening);
}

QCoro::Task<std::shared_ptr<Store>> Store::at(QString directory, std::shared_ptr<CredentialVault> vault)
{
    auto store = std::make_shared<Store>(Private{}, std::move(directory), std::move(vault));
    co_await store->load();
    co_return store;
}

QString Store::settingsFile() const
{
    return m_directory + u"/settings.json";
}

QString Store::libraryFile() const
{
    return m_directory + u"/library.json";
}

QCoro::Task<> Store::load()
{
    // Each file in a guarded step of its own: nothing that goes wrong with one reaches the other,
    // or the caller. A step that fails outright leaves its fields at their defaults.
    const QString settingsPath = settingsFile();
    const QString libraryPath = libraryFile();
    try {
        auto settings = co_await QtConcurrent::run(loadFile<StoredSettings>, settingsPath, &parseSettings);
        static_cast<StoredSettings &>(*this) = std::move(settings.parsed.data);
        m_keepSettingsOriginal = settings.keepOriginal;
    } catch (...) {
        m_keepSettingsOriginal = QFileInfo::exists(settingsPath);
    }

    if (tmdbKey.isEmpty()) {
        try {
            auto reading = m_vault->read();
            const std::optional<QString> stored = co_await std::move(reading);
            tmdbKey = stored.value_or(QString()).trimmed();
            m_vaultHolds = stored.value_or(QString());
        } catch (...) {
            // Storage that does not answer holds nothing we could use, nor anything to remove.
            m_vaultHolds = QString();
        }
    }

    try {
        auto library = co_await QtConcurrent::run(loadFile<StoredLibrary>, libraryPath, &parseLibrary);
        static_cast<StoredLibrary &>(*this) = std::move(library.parsed.data);
        m_keepLibraryOriginal = library.keepOriginal;
    } catch (...) {
        m_keepLibraryOriginal = QFileInfo::exists(libraryPath);
    }
}

QCoro::Task<> Store::saveSettings()
{
    auto self = shared_from_this(); // alive until the last queued write has run
    auto saving = m_settingsChannel.request([self] { return self->writeSettingsNow(); });
    co_await std::move(saving);
}

QCoro::Task<> Store::saveLibrary()
{
    auto self = shared_from_this();
    auto saving = m_libraryChannel.request([self] { return self->writeLibraryNow(); });
    co_await std::move(saving);
}

QCoro::Task<std::optional<QString>> Store::storeCredential(QString key)
{
    if (m_vaultHolds && *m_vaultHolds == key)
        co_return std::nullopt;
    try {
        auto change = key.isEmpty() ? m_vault->remove() : m_vault->write(key);
        co_await std::move(change);
        m_vaultHolds = key;
    } catch (const std::exception &error) {
        if (!key.isEmpty())
            co_return QStringLiteral("The TMDB key could not be stored securely: %1")
                .arg(QString::fromUtf8(error.what()));
        // Removing is best effort when we do not know of anything stored.
        if (m_vaultHolds)
            co_return QStringLiteral("The TMDB key could not be removed from secure storage: %1")
                .arg(QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<> Store::writeSettingsNow()
{
    const StoredSettings snapshot = *this;
    const bool keepOriginal = m_keepSettingsOriginal;
    auto storing = storeCredential(snapshot.tmdbKey);
    const std::optional<QString> credentialError = co_await std::move(storing);
    auto writing = writeDocument(
        settingsFile(), [snapshot] { return settingsText(snapshot); }, keepOriginal);
    co_await std::move(writing);
    if (keepOriginal)
        m_keepSettingsOriginal = false;
    if (credentialError)
        throw CredentialError(*credentialError);
}

QCoro::Task<> Store::writeLibraryNow()
{
    // Copying shares the containers, so the snapshot is cheap; the text is made on the pool.
    const StoredLibrary snapshot = *this;
    const bool keepOriginal = m_keepLibraryOriginal;
    auto writing = writeDocument(
        libraryFile(), [snapshot] { return libraryText(snapshot); }, keepOriginal);
    co_await std::move(writing);
    if (keepOriginal)
        m_keepLibraryOriginal = false;
}

} // namespace vidarium
