/*
 * Takes a file lock in the data folder and tells who holds it when that fails. acquire repeats
 * tryAcquire until its wait is over, then asks holderOf for the process id to put in the
 * exception. A successful tryAcquire writes this process's id and records the identities of the
 * lock file and the folder, which stillBound later compares with what the same paths name.
 */
#include "store/data_folder_lock.h"

#include "platform/folder_entries.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace vidarium {

DataFolderInUse::DataFolderInUse(qint64 holder)
    : FileSystemError(holder > 0
            ? QStringLiteral("The data folder is in use by another Vidarium (process %1).").arg(holder)
            : QStringLiteral("The data folder is in use by another Vidarium.")),
      m_holder(holder)
{
}

QString DataFolderLock::lockFile(const QString &folder)
{
    return folder + u"/vidarium.lock";
}

std::unique_ptr<DataFolderLock> DataFolderLock::tryAcquire(const QString &folder)
{
    auto lock = std::make_unique<DataFolderLock>();
    QString error;
    switch (lock->m_lock.tryLock(lockFile(folder), &error)) {
        case platform::FileLock::State::locked: break;
        case platform::FileLock::State::busy: return nullptr;
        case platform::FileLock::State::failed:
            throw FileSystemError(
                QStringLiteral("Could not lock the data folder %1: %2").arg(QDir::toNativeSeparators(folder), error));
    }
    lock->m_lock.write(QByteArray::number(platform::processId()) + '\n');
    lock->m_folder = folder;
    lock->m_lockFile = platform::fileIdentity(platform::nativePath(lockFile(folder)));
    lock->m_folderItself = platform::fileIdentity(platform::nativePath(folder));
    return lock;
}

bool DataFolderLock::stillBound() const
{
    if (!m_lockFile || !m_folderItself)
        return true;
    // An identity that was recorded but can no longer be told compares unequal, so the result is
    // then false.
    return platform::fileIdentity(platform::nativePath(lockFile(m_folder))) == m_lockFile
        && platform::fileIdentity(platform::nativePath(m_folder)) == m_folderItself;
}

qint64 DataFolderLock::holderOf(const QString &folder)
{
    QFile file(lockFile(folder));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    // Trimming drops the newline written after the id. An empty file, text that is no number and a
    // number below 1 all give 0.
    const qint64 id = file.read(32).trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

QCoro::Task<std::unique_ptr<DataFolderLock>> DataFolderLock::acquire(QString folder, std::chrono::milliseconds wait)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Tried before the time is checked, so a wait of zero still makes one attempt.
        if (auto lock = tryAcquire(folder))
            co_return lock;
        if (waited.elapsed() >= wait.count()) {
            // The holder writes its id just after it takes the lock: give it that moment.
            qint64 holder = holderOf(folder);
            // Up to five pauses of 20 ms, so the exception can come some 100 ms after the wait has
            // ended.
            for (int attempt = 0; holder == 0 && attempt < 5; ++attempt) {
                auto pause = QCoro::sleepFor(std::chrono::milliseconds(20));
                co_await std::move(pause);
                holder = holderOf(folder);
            }
            throw DataFolderInUse(holder);
        }
        const auto left = wait - std::chrono::milliseconds(waited.elapsed());
        // Sleeps no longer than what is left: 9,950 ms into a wait of 10,000 the pause is 50 ms,
        // not 100.
        auto pause = QCoro::sleepFor(std::min(left, std::chrono::milliseconds(100)));
        co_await std::move(pause);
    }
}

} // namespace vidarium
