#pragma once

#include "models/errors.h"
#include "platform/platform.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

// One editor per data folder: a second process that would edit the same files waits for the lock or
// is told who holds it, so that neither overwrites the other's saves.
namespace vidarium {

// Another process edits the data folder.
class DataFolderInUse : public FileSystemError {
public:
    explicit DataFolderInUse(qint64 holder);
    qint64 holder() const { return m_holder; } // its process id, 0 when it could not be told
private:
    qint64 m_holder;
};

// One editor per data folder: the holder of an advisory lock on its lock file, which carries the
// holder's process id. The OS releases the lock when the process ends, however it ends.
class DataFolderLock {
public:
    static QString lockFile(const QString &folder);

    // Takes the lock, trying again for up to `wait`. Throws DataFolderInUse when another process
    // still holds it then, FileSystemError when the lock file cannot be used at all.
    static QCoro::Task<std::unique_ptr<DataFolderLock>> acquire(QString folder, std::chrono::milliseconds wait);
    // One attempt: nothing when another process holds it.
    static std::unique_ptr<DataFolderLock> tryAcquire(const QString &folder);

    // The process id written by the current holder, 0 when unknown.
    static qint64 holderOf(const QString &folder);

    // Whether the lock file held is still the one at the data folder's path, in the same folder:
    // false once another program removed or replaced either (another editor may hold the folder
    // at that path now). True where the platform does not tell which file a path names.
    bool stillBound() const;

private:
    using Identity = std::optional<std::pair<quint64, quint64>>;
    platform::FileLock m_lock;
    QString m_folder;
    Identity m_lockFile;
    Identity m_folderItself;
};

inline constexpr std::chrono::milliseconds defaultLockWait{10'000};

} // namespace vidarium
