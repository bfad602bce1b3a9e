#include "platform/platform.h"

#include "models/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

#include <io.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

namespace vidarium::platform {
namespace {

QString modulePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<QString> versionString(const std::vector<char> &block, const wchar_t *codePage, const wchar_t *name)
{
    const std::wstring query = std::wstring(L"\\StringFileInfo\\0409") + codePage + L"\\" + name;
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || !value || length == 0)
        return std::nullopt;
    // The length counts the terminating zero.
    return QString::fromWCharArray(static_cast<const wchar_t *>(value), static_cast<qsizetype>(length) - 1);
}

} // namespace

QString userDataFolder()
{
    PWSTR path = nullptr;
    QString result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path)))
        result = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return result;
}

ProgramNames programNames()
{
    ProgramNames names;
    const std::wstring path = modulePath().toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return names;
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return names;
    for (const wchar_t *codePage : {L"04e4", L"04b0"}) {
        if (!names.company)
            names.company = versionString(block, codePage, L"CompanyName");
        if (!names.product)
            names.product = versionString(block, codePage, L"ProductName");
    }
    return names;
}

QString programBaseName()
{
    return QFileInfo(modulePath()).completeBaseName();
}

std::optional<FileDetails> fileDetails(const QString &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    if (!GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &data)
        || (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return std::nullopt;
    const qint64 size = (static_cast<qint64>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // FILETIME counts 100 ns steps since 1601.
    const qint64 ticks =
        (static_cast<qint64>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return FileDetails{size, ticks / 10000 - 11644473600000ll};
}

QStringList otherVolumes()
{
    QStringList volumes;
    for (wchar_t letter = L'D'; letter <= L'Z'; ++letter) {
        const wchar_t root[] = {letter, L':', L'\\', 0};
        const DWORD attributes = GetFileAttributesW(root);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            switch (GetLastError()) {
                case ERROR_FILE_NOT_FOUND:
                case ERROR_PATH_NOT_FOUND:
                case ERROR_NOT_READY:
                case ERROR_INVALID_DRIVE:
                case ERROR_BAD_NETPATH:
                case ERROR_BAD_NET_NAME:
                case ERROR_INVALID_NAME: continue; // no such drive, or no medium in it
                default:
                    throw FileSystemError(
                        QStringLiteral("Exists failed, path = '%1'").arg(QString::fromWCharArray(root)));
            }
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            volumes.append(QString::fromWCharArray(root));
    }
    return volumes;
}

bool syncFile(QFile &file)
{
    if (!file.flush())
        return false;
    const intptr_t handle = _get_osfhandle(file.handle());
    if (handle == -1)
        return true; // no native handle to flush; the rename still replaces atomically
    return FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) != 0;
}

void syncFolder(const QString &)
{
    // MOVEFILE_WRITE_THROUGH already makes the rename durable.
}

QString replaceFile(const QString &from, const QString &to)
{
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return qt_error_string(static_cast<int>(GetLastError()));
}

// The profile folder's inherited permissions already keep other users out; no mode to set.
QString makePrivateFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return {};
    if (QFileInfo::exists(path))
        return QStringLiteral("it is not a folder");
    if (!QDir().mkpath(path))
        return QStringLiteral("could not create %1").arg(QDir::toNativeSeparators(path));
    return {};
}

QString createPrivateFile(QFile &file, bool *exists)
{
    if (exists)
        *exists = false;
    const std::wstring native = QDir::toNativeSeparators(file.fileName()).toStdWString();
    const HANDLE handle =
        CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (exists)
            *exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return qt_error_string(static_cast<int>(error));
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (fd < 0) {
        CloseHandle(handle);
        return QStringLiteral("could not open the file");
    }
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

namespace {

// Far beyond any contents, so that the locked range never keeps other processes from reading
// the holder's process id.
constexpr DWORD lockOffsetHigh = 0x7FFFFFFF;

} // namespace

FileLock::~FileLock()
{
    unlock();
}

FileLock::State FileLock::tryLock(const QString &path, QString *error)
{
    unlock();
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const HANDLE handle = CreateFileW(native.c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error)
            *error = qt_error_string(static_cast<int>(GetLastError()));
        return State::failed;
    }
    // Windows releases a process's byte-range locks when its handles close at its end.
    OVERLAPPED where{};
    where.OffsetHigh = lockOffsetHigh;
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        const DWORD failure = GetLastError();
        CloseHandle(handle);
        if (failure == ERROR_LOCK_VIOLATION || failure == ERROR_IO_PENDING)
            return State::busy;
        if (error)
            *error = qt_error_string(static_cast<int>(failure));
        return State::failed;
    }
    m_handle = reinterpret_cast<qintptr>(handle);
    return State::locked;
}

bool FileLock::write(const QByteArray &bytes) const
{
    if (m_handle == invalid)
        return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(m_handle);
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !SetEndOfFile(handle))
        return false;
    DWORD written = 0;
    return WriteFile(handle, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr)
        && written == static_cast<DWORD>(bytes.size());
}

void FileLock::unlock()
{
    if (m_handle == invalid)
        return;
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = invalid;
}

qint64 processId()
{
    return static_cast<qint64>(GetCurrentProcessId());
}

} // namespace vidarium::platform
