#include "store/file_io.h"

#include "platform/platform.h"

#include <QFile>
#include <QFileInfo>

namespace vidarium::fileio {
namespace {

// Keeps the current target beside it before it is replaced. A copy leaves the target in place;
// where the copy cannot be made (the file cannot be read) a rename still keeps the bytes.
QString keepAsBad(const QString &target)
{
    if (!QFileInfo::exists(target))
        return {};
    const QString bad = target + u".bad";
    if (QFileInfo::exists(bad) && !QFile::remove(bad))
        return QStringLiteral("could not replace %1").arg(QFileInfo(bad).fileName());
    if (QFile::copy(target, bad))
        return {};
    return platform::replaceFile(target, bad);
}

} // namespace

ReadResult readWholeFile(const QString &path)
{
    ReadResult result;
    QFile file(path);
    result.exists = file.exists();
    if (!result.exists || !file.open(QIODevice::ReadOnly))
        return result;
    result.bytes = file.readAll();
    result.complete = file.error() == QFileDevice::NoError;
    return result;
}

QString writeReplacing(const WriteRequest &request)
{
    const QString temporary = request.target + u".tmp";
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    const bool written = file.write(request.bytes) == request.bytes.size() && platform::syncFile(file);
    const QString writeError = file.errorString();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(temporary);
        return writeError.isEmpty() ? file.errorString() : writeError;
    }
    if (request.keepReplacedAsBad) {
        if (const QString error = keepAsBad(request.target); !error.isEmpty()) {
            QFile::remove(temporary);
            return error;
        }
    }
    if (const QString error = platform::replaceFile(temporary, request.target); !error.isEmpty()) {
        QFile::remove(temporary);
        return error;
    }
    platform::syncFolder(QFileInfo(request.target).absolutePath());
    return {};
}

} // namespace vidarium::fileio
