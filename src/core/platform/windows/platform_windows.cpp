// The platform services on Windows: adapters between Qt's types and the Win32 layer.
#include "platform/platform.h"

#include "models/errors.h"
#include "win32/drives.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/processes.h"
#include "win32/version_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <io.h>

#include <string>
#include <string_view>

namespace vidarium::platform {
namespace {

// The Win32 layer takes wide strings with backslashes, while Qt's paths use forward slashes:
// "C:/Users/a" goes down as "C:\Users\a". Paths handed to win32 file calls pass through here
// first.
std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString errorText(win32::ErrorCode error)
{
    return qt_error_string(static_cast<int>(error));
}

// Nothing both when the program has no version information at all and when it lacks this one
// string, so callers need not tell the two apart.
std::optional<QString> versionString(const std::optional<win32::VersionInfo> &info, const wchar_t *name)
{
    const auto found = info ? info->string(name) : std::nullopt;
    return found ? std::optional<QString>(QString::fromStdWString(found->value)) : std::nullopt;
}

} // namespace

QString userDataFolder()
{
    const std::optional<std::wstring> folder = win32::roamingAppDataFolder();
    // Back to forward slashes, the form Qt expects; an empty string stands for a folder Windows
    // could not name.
    return folder ? QDir::fromNativeSeparators(QString::fromStdWString(*folder)) : QString();
}

ProgramNames programNames()
{
    const std::optional<win32::VersionInfo> info = win32::VersionInfo::of(win32::modulePath());
    return {versionString(info, L"CompanyName"), versionString(info, L"ProductName")};
}

QString programBaseName()
{
    // completeBaseName cuts at the last dot alone: "app.beta.exe" gives "app.beta".
    return QFileInfo(QString::fromStdWString(win32::modulePath())).completeBaseName();
}

std::optional<FileDetails> fileDetails(const QString &path)
{
    const std::optional<win32::FileDetails> details = win32::fileDetails(native(path));
    return details ? std::optional<FileDetails>(FileDetails{details->size, details->modifiedMs}) : std::nullopt;
}

QStringList otherVolumes()
{
    const win32::DriveProbe probe = win32::probeDrives();
    // One root that cannot be probed fails the whole call, even when other roots were found, so a
    // caller never takes a partial list for a complete one.
    if (!probe.failedRoot.empty())
        throw FileSystemError(
            QStringLiteral("Exists failed, path = '%1'").arg(QString::fromStdWString(probe.failedRoot)));
    QStringList volumes;
    for (const std::wstring &root : probe.roots)
        volumes.append(QString::fromStdWString(root));
    return volumes;
}

// Returns an empty string on success and the error's text otherwise, the convention of the file
// operations below as well.
QString syncFile(QFile &file)
{
    // Qt's own buffer has to reach the system first: flushFile works on the native handle and
    // would miss bytes still held in the QFile.
    if (!file.flush())
        return file.errorString();
    // The handle is borrowed from the file's descriptor and stays owned by it, so it must not be
    // closed here.
    const intptr_t handle = _get_osfhandle(file.handle());
    if (handle == -1)
        return {}; // no native handle to flush; the rename still replaces atomically
    const win32::ErrorCode error = win32::flushFile(reinterpret_cast<void *>(handle));
    return error == 0 ? QString() : errorText(error);
}

void syncFolder(const QString &)
{
    // The rename is written through already (replaceFile).
}

QString replaceFile(const QString &from, const QString &to)
{
    const win32::ErrorCode error = win32::replaceFile(native(from), native(to));
    return error ? errorText(error) : QString();
}

// The profile folder's inherited permissions already keep other users out; no mode to set.
QString makePrivateFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return {};
    // Something other than a folder has the name. mkpath would fail too, but with a vaguer
    // message.
    if (QFileInfo::exists(path))
        return QStringLiteral("it is not a folder");
    if (!QDir().mkpath(path))
        return QStringLiteral("could not create %1").arg(QDir::toNativeSeparators(path));
    return {};
}

QString createPrivateFile(QFile &file, bool *exists)
{
    const win32::OpenedFile opened = win32::createNewFile(native(file.fileName()));
    // Set before the error return, so that a caller can tell a name already taken from other
    // failures.
    if (exists)
        *exists = opened.exists;
    if (!opened.handle)
        return errorText(opened.error);
    // On success the descriptor takes over the handle, and closing the one closes the other. On
    // failure the handle is still ours and is closed directly.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(opened.handle), 0);
    if (fd < 0) {
        win32::closeFile(opened.handle);
        return QStringLiteral("could not open the file");
    }
    // With AutoCloseHandle the QFile closes the descriptor, and with it the handle. If opening
    // fails, _close(fd) releases both; a further closeFile would close the handle twice.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return file.errorString();
    }
    return {};
}

QString makeFilePrivate(const QString &)
{
    return {};
}

FileLock::~FileLock()
{
    unlock();
}

FileLock::State FileLock::tryLock(const QString &path, QString *error)
{
    // Any lock already held is dropped first, since m_handle can keep only one. After a busy or
    // failed attempt the object therefore holds no lock, not the earlier one.
    unlock();
    const win32::FileLockOutcome outcome = win32::lockFile(native(path));
    switch (outcome.state) {
        case win32::FileLockOutcome::State::locked:
            m_handle = reinterpret_cast<qintptr>(outcome.handle);
            return State::locked;
        case win32::FileLockOutcome::State::busy: return State::busy;
        case win32::FileLockOutcome::State::failed: break;
    }
    // Only a failure fills `error`; for a busy lock it is left as it was.
    if (error)
        *error = errorText(outcome.error);
    return State::failed;
}

bool FileLock::write(const QByteArray &bytes) const
{
    // Without a lock nothing is written and the answer is false. The bytes go through the handle
    // that holds the lock, not through a second opening of the path.
    return m_handle != invalid
        && win32::rewriteFile(reinterpret_cast<void *>(m_handle), std::string_view(bytes.constData(), bytes.size()));
}

void FileLock::unlock()
{
    // Makes unlocking repeatable: the destructor and tryLock call it whether or not a lock is
    // held.
    if (m_handle == invalid)
        return;
    win32::closeFile(reinterpret_cast<void *>(m_handle));
    m_handle = invalid;
}

qint64 processId()
{
    return QCoreApplication::applicationPid();
}

void disableCoreDumps()
{
    // Windows writes no dump of a program by itself; Windows Error Reporting asks the user first.
}

bool peerIsThisUser(qintptr socketDescriptor)
{
    // The number is used as a pipe handle as it stands, so it has to come from a pipe connection
    // and not from a network socket.
    return win32::pipeServerIsThisUser(reinterpret_cast<void *>(socketDescriptor));
}

} // namespace vidarium::platform
