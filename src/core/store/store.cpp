#include "store/store.h"

#include "models/errors.h"
#include "platform/platform.h"
#include "store/data_folder.h"
#include "store/file_io.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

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
    if (read.complete) {
        loaded.parsed = parse(read.bytes);
    } else {
        loaded.parsed.state = ReadState::partial;
        loaded.parsed.problem = QStringLiteral("it could not be read: %1").arg(read.error);
    }
    loaded.keepOriginal = loaded.parsed.state == ReadState::partial;
    return loaded;
}

// The same for library.json, read from a mapping of the file where it can be mapped, so that the
// file is not copied whole and its pages go as they are made into records.
// Handed over by pointer: a copy of the maps would copy their lookup tables.
std::shared_ptr<LoadedFile<StoredLibrary>> loadLibraryFile(const QString &path)
{
    auto loaded = std::make_shared<LoadedFile<StoredLibrary>>();
    fileio::MapResult map = fileio::mapWholeFile(path);
    if (!map.exists)
        return loaded;
    if (map.mapped) {
        fileio::MappedFile &file = *map.mapped;
        loaded->parsed = parseLibrary(file.bytes(), [&file](std::size_t offset) { file.release(offset); });
        loaded->keepOriginal = loaded->parsed.state == ReadState::partial;
    } else if (map.error.isEmpty()) {
        *loaded = loadFile<StoredLibrary>(path, &parseLibrary);
    } else {
        loaded->parsed.state = ReadState::partial;
        loaded->parsed.problem = QStringLiteral("it could not be read: %1").arg(map.error);
        loaded->keepOriginal = true;
    }
    return loaded;
}

// Where the original was kept, when it was. `write` runs on the pool.
QCoro::Task<QString> writeDocument(QString target, std::function<fileio::WriteResult()> write)
{
    const fileio::WriteResult result = co_await QtConcurrent::run(std::move(write));
    if (!result.error.isEmpty())
        throw FileSystemError(QStringLiteral("Could not save %1: %2").arg(QFileInfo(target).fileName(), result.error));
    co_return result.keptAs;
}

} // namespace

Store::Store(Private, QString directory, std::shared_ptr<CredentialVault> vault)
    : m_directory(std::move(directory)), m_vault(std::move(vault))
{
}

QCoro::Task<std::shared_ptr<Store>> Store::open(StoreOpening opening)
{
    const QString folder =
        opening.directory ? QDir::cleanPath(QDir(*opening.directory).absolutePath()) : dataFolderPath();
    if (folder.isEmpty())
        throw FileSystemError(QStringLiteral("Could not find the folder for Vidarium's data."));
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        throw FileSystemError(QStringLiteral("The data folder %1 is not a folder.").arg(shown));
    if (const QString error = platform::makePrivateFolder(folder); !error.isEmpty())
        throw FileSystemError(QStringLiteral("Could not create the data folder %1: %2.").arg(shown, error));
    std::unique_ptr<DataFolderLock> lock;
    if (opening.access == StoreAccess::edit) {
        auto locking = DataFolderLock::acquire(folder, opening.lockWait);
        lock = co_await std::move(locking);
    }
    auto vault = opening.vault ? std::move(opening.vault) : tmdbCredentialVault();
    auto loading = at(folder, std::move(vault));
    std::shared_ptr<Store> store = co_await std::move(loading);
    store->m_lock = std::move(lock);
    co_return store;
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
    noteSeen(settingsPath);
    noteSeen(libraryPath);
    try {
        auto settings = co_await QtConcurrent::run(loadFile<StoredSettings>, settingsPath, &parseSettings);
        static_cast<StoredSettings &>(*this) = std::move(settings.parsed.data);
        if (!tmdbKey.isEmpty())
            m_plainKey = tmdbKey;
        if (settings.keepOriginal)
            report(settingsPath, settings.parsed.problem);
    } catch (...) {
        if (QFileInfo::exists(settingsPath))
            report(settingsPath, QStringLiteral("it could not be read"));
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
        const auto library = co_await QtConcurrent::run(loadLibraryFile, libraryPath);
        static_cast<StoredLibrary &>(*this) = std::move(library->parsed.data);
        if (library->keepOriginal)
            report(libraryPath, library->parsed.problem);
    } catch (...) {
        if (QFileInfo::exists(libraryPath))
            report(libraryPath, QStringLiteral("it could not be read"));
    }
}

void Store::report(const QString &file, const QString &reason)
{
    m_reports.append({file, reason.isEmpty() ? QStringLiteral("it could not be read") : reason,
        fileio::freeBackupName(file), false});
}

void Store::keptOriginal(const QString &file, const QString &keptAs)
{
    for (LoadReport &report : m_reports) {
        if (report.file == file && !report.kept) {
            if (!keptAs.isEmpty())
                report.keptAs = keptAs;
            report.kept = true;
        }
    }
}

bool Store::keepsOriginal(const QString &file) const
{
    return std::any_of(m_reports.begin(), m_reports.end(),
        [&](const LoadReport &report) { return report.file == file && !report.kept; });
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
    const StoredSettings snapshot = settings();
    const QString target = settingsFile();
    const bool keepOriginal = keepsOriginal(target);
    auto storing = storeCredential(snapshot.tmdbKey);
    const std::optional<QString> credentialError = co_await std::move(storing);
    // A plain key from an earlier version leaves the file only once the protected storage holds
    // it; until then the file keeps it as it was, whatever else changes.
    const std::optional<QString> plainKey = m_plainKey;
    const bool keepPlainKey = credentialError && plainKey && !snapshot.tmdbKey.isEmpty();
    StoredSettings written = snapshot;
    if (keepPlainKey)
        written.tmdbKey = *plainKey;
    checkStillTheEditor();
    auto writing = writeDocument(target, [target, written, keepPlainKey, keepOriginal] {
        return fileio::writeReplacing(fileio::WriteRequest{target, settingsText(written, keepPlainKey), keepOriginal});
    });
    const QString keptAs = co_await std::move(writing);
    noteSeen(target);
    if (keepOriginal)
        keptOriginal(target, keptAs);
    if (!keepPlainKey)
        m_plainKey.reset();
    m_plainKeyKeptBecause = keepPlainKey ? credentialError : std::nullopt;
    // A key that is still the file's own loses nothing by waiting for the next save; a new one
    // that could not be stored has to be told.
    if (credentialError && !(plainKey && snapshot.tmdbKey == *plainKey))
        throw CredentialError(*credentialError);
}

QCoro::Task<> Store::writeLibraryNow()
{
    // Copying shares the containers' entries, so the snapshot is cheap (but for the maps' lookup
    // tables: it is made once, and shared by whatever carries it to the pool). The text is made on
    // the pool and goes to the file as it is made.
    const auto snapshot = std::make_shared<const StoredLibrary>(library());
    const QString target = libraryFile();
    const bool keepOriginal = keepsOriginal(target);
    checkStillTheEditor();
    auto writing = writeDocument(target, [target, snapshot, keepOriginal] {
        const auto produce = [&snapshot](const fileio::ByteSink &sink) { return writeLibraryText(*snapshot, sink); };
        return fileio::writeReplacing(fileio::StreamedWriteRequest{target, produce, keepOriginal});
    });
    const QString keptAs = co_await std::move(writing);
    noteSeen(target);
    if (keepOriginal)
        keptOriginal(target, keptAs);
}

namespace {

std::optional<std::tuple<quint64, quint64, qint64, qint64>> seenAs(const QString &file)
{
    const std::optional<platform::FileDetails> details = platform::fileDetails(file);
    if (!details)
        return std::nullopt;
    return std::tuple{details->volume, details->file, details->size, details->modifiedMs};
}

} // namespace

void Store::noteSeen(const QString &file)
{
    m_seen.insert(file, seenAs(file));
}

bool Store::unchangedSinceSeen(const QString &file) const
{
    return seenAs(file) == m_seen.value(file);
}

void Store::checkStillTheEditor()
{
    if (!m_lock || m_lock->stillBound())
        return;
    if (unchangedSinceSeen(settingsFile()) && unchangedSinceSeen(libraryFile())) {
        try {
            if (auto again = DataFolderLock::tryAcquire(m_directory)) {
                m_lock = std::move(again);
                return;
            }
        } catch (const FileSystemError &) {
            // The folder is gone or unusable: nothing is saved, as below.
        }
    }
    throw FileSystemError(QStringLiteral("The data folder was changed by another program; nothing was saved."));
}

QString LoadReport::text() const
{
    const QString where = QDir::toNativeSeparators(keptAs);
    return QStringLiteral("Could not read %1 whole (%2); %3")
        .arg(QDir::toNativeSeparators(file), reason,
            kept ? QStringLiteral("the original is kept as %1").arg(where)
                 : QStringLiteral("the original stays in place and is kept as %1 by the next save").arg(where));
}

void Store::setFolders(QStringList list)
{
    folders = std::move(list);
}

void Store::setFolderStrict(const QString &folder, bool strict)
{
    if (strict)
        strictFolders.insert(folder);
    else
        strictFolders.remove(folder);
}

void Store::setBookmark(const QString &folder, std::optional<QString> bookmark)
{
    if (bookmark)
        bookmarks.insert(folder, std::move(*bookmark));
    else
        bookmarks.remove(folder);
}

void Store::setTmdbKey(const QString &key)
{
    tmdbKey = key.trimmed();
}

void Store::setSetupDone(bool done)
{
    setupDone = done;
}

void Store::setMatch(const QString &key, MediaInfoPtr info)
{
    matches.insert(key, std::move(info));
}

void Store::setScore(const QString &key, double score)
{
    scores.insert(key, score);
}

void Store::pin(const QString &key)
{
    pinned.insert(key);
}

void Store::restoreMatch(
    const QString &key, std::optional<MediaInfoPtr> match, std::optional<double> score, bool wasPinned)
{
    if (match)
        matches.insert(key, std::move(*match));
    else
        matches.remove(key);
    if (score)
        scores.insert(key, *score);
    else
        scores.remove(key);
    if (wasPinned)
        pinned.insert(key);
    else
        pinned.remove(key);
}

void Store::setMyRating(const QString &id, std::optional<int> rating)
{
    if (rating)
        myRatings.insert(id, *rating);
    else
        myRatings.remove(id);
}

} // namespace vidarium
