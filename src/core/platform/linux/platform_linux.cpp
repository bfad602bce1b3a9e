#include "platform/platform.h"

#include "settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vidarium::platform {

QString userDataFolder()
{
    // XDG: a relative or empty XDG_DATA_HOME is invalid and must be ignored.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + u"/.local/share");
}

ProgramNames programNames()
{
    // On Linux the names the Windows version resource carries come straight from the build.
    ProgramNames names;
    if (const QString company = settings::companyName(); !company.isEmpty())
        names.company = company;
    if (const QString product = settings::productName(); !product.isEmpty())
        names.product = product;
    return names;
}

QString programBaseName()
{
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return QFileInfo(path).completeBaseName();
}

std::optional<FileDetails> fileDetails(const QString &path)
{
    struct stat details {};
    if (::lstat(QFile::encodeName(path).constData(), &details) != 0 || !S_ISREG(details.st_mode))
        return std::nullopt;
    return FileDetails{static_cast<qint64>(details.st_size),
        static_cast<qint64>(details.st_mtim.tv_sec) * 1000 + details.st_mtim.tv_nsec / 1000000,
        static_cast<quint64>(details.st_dev), static_cast<quint64>(details.st_ino),
        static_cast<quint64>(details.st_nlink)};
}

QStringList otherVolumes()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QFileInfo(QDir::homePath()).fileName();
    QStringList volumes;
    for (const QString &base : {QString(QStringLiteral("/media/") + user),
             QString(QStringLiteral("/run/media/") + user), QStringLiteral("/mnt")}) {
        QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names)
            volumes.append(base + u'/' + name);
    }
    return volumes;
}

QString syncFile(QFile &file)
{
    errno = 0;
    if (!file.flush())
        return errno != 0 ? qt_error_string(errno) : file.errorString();
    // A disk that filled up while the bytes waited in memory says so here.
    if (::fsync(file.handle()) != 0)
        return qt_error_string(errno);
    return {};
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString replaceFile(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return qt_error_string(errno);
}

QString makePrivateFolder(const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        return QStringLiteral("could not create %1").arg(QDir::toNativeSeparators(parent));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0)
        return {};
    const int error = errno;
    struct stat details {};
    if (error == EEXIST && ::stat(native.constData(), &details) == 0) {
        if (!S_ISDIR(details.st_mode))
            return QStringLiteral("it is not a folder");
        // One made by an earlier version, or by hand, is this user's alone from now on.
        if ((details.st_mode & 0077) != 0 && details.st_uid == ::geteuid())
            ::chmod(native.constData(), details.st_mode & 0700);
        return {};
    }
    return qt_error_string(error);
}

QString createPrivateFile(QFile &file, bool *exists)
{
    if (exists)
        *exists = false;
    const int fd = ::open(
        QFile::encodeName(file.fileName()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        if (exists)
            *exists = error == EEXIST;
        return qt_error_string(error);
    }
    // Not narrowed by the umask alone: the mode is the point.
    ::fchmod(fd, 0600);
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return {};
}

QString makeFilePrivate(const QString &path)
{
    if (::chmod(QFile::encodeName(path).constData(), 0600) == 0)
        return {};
    return qt_error_string(errno);
}

FileLock::~FileLock()
{
    unlock();
}

FileLock::State FileLock::tryLock(const QString &path, QString *error)
{
    unlock();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = qt_error_string(errno);
        return State::failed;
    }
    // flock belongs to the open file, so the kernel drops it with the last descriptor: when the
    // process ends, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int failure = errno;
        ::close(fd);
        if (failure == EWOULDBLOCK)
            return State::busy;
        if (error)
            *error = qt_error_string(failure);
        return State::failed;
    }
    ::fchmod(fd, 0600);
    m_handle = fd;
    return State::locked;
}

bool FileLock::write(const QByteArray &bytes) const
{
    if (m_handle == invalid)
        return false;
    const int fd = static_cast<int>(m_handle);
    if (::ftruncate(fd, 0) != 0)
        return false;
    return ::pwrite(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), 0) == bytes.size();
}

void FileLock::unlock()
{
    if (m_handle == invalid)
        return;
    ::close(static_cast<int>(m_handle)); // releases the lock
    m_handle = invalid;
}

qint64 processId()
{
    return static_cast<qint64>(::getpid());
}

void disableCoreDumps()
{
    // The TMDB key is in the process's memory: no core file, and the dump collectors (which are
    // told the limit) keep none either. Not PR_SET_DUMPABLE: it would also hide the process's
    // /proc files from its own user and their tools.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

bool peerIsThisUser(qintptr socketDescriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::getuid();
}

} // namespace vidarium::platform
