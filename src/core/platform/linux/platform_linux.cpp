#include "platform/platform.h"

#include "settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
        static_cast<quint64>(details.st_dev), static_cast<quint64>(details.st_ino)};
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

bool syncFile(QFile &file)
{
    if (!file.flush())
        return false;
    return ::fsync(file.handle()) == 0;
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

} // namespace vidarium::platform
