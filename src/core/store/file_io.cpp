#include "store/file_io.h"

#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vidarium::fileio {
namespace {

// Keeps the current target beside it before it is replaced. A copy leaves the target in place;
// where the copy cannot be made (the file cannot be read) a rename still keeps the bytes.
WriteResult keepAsBad(const QString &target)
{
    const QFileInfo info(target);
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString bad = freeBackupName(target);
    // What is no regular file of a readable size is moved aside, never copied: a copy of a device
    // would not end.
    const bool copyable = info.isFile() && info.size() <= maxDataFileSize;
    if (copyable && QFile::copy(target, bad)) {
        platform::makeFilePrivate(bad); // a copy takes the original's mode
        return {{}, bad};
    }
    if (const QString error = platform::replaceFile(target, bad); !error.isEmpty())
        return {QStringLiteral("could not keep the original as %1: %2").arg(QFileInfo(bad).fileName(), error), {}};
    if (QFileInfo(bad).isFile())
        platform::makeFilePrivate(bad);
    return {{}, bad};
}

QString temporaryName(const QString &target)
{
    const quint64 unique = QRandomGenerator::system()->generate64();
    return target + u'.' + QString::number(unique, 16).rightJustified(16, u'0') + u".tmp";
}

// Temporary files being written right now in this process. Another process cannot write into the
// same data folder (it holds the folder's lock), but two saves here may overlap.
QMutex inFlightMutex;
QSet<QString> inFlight;

struct InFlight {
    explicit InFlight(QString file) : path(std::move(file))
    {
        const QMutexLocker lock(&inFlightMutex);
        inFlight.insert(path);
    }
    ~InFlight()
    {
        const QMutexLocker lock(&inFlightMutex);
        inFlight.remove(path);
    }
    InFlight(const InFlight &) = delete;
    InFlight &operator=(const InFlight &) = delete;
    const QString path;
};

// Why writing `file` failed: the system's error of the failed call (errno is cleared before the
// writing), since a buffered write that fails part-way can leave the file saying "Unknown error".
QString failureOf(const QFile &file, int systemError)
{
    if (systemError != 0)
        return qt_error_string(systemError);
    return file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("the file could not be written");
}

void removeStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QString targetName = info.fileName();
    const QDir folder = info.absoluteDir();
    const QStringList candidates = folder.entryList({targetName + u"*.tmp"}, QDir::Files | QDir::Hidden | QDir::System);
    const QMutexLocker lock(&inFlightMutex);
    for (const QString &candidate : candidates) {
        const QString path = folder.filePath(candidate);
        if (isTemporaryOf(candidate, targetName) && !inFlight.contains(path))
            QFile::remove(path);
    }
}

} // namespace

namespace {

// Why `path`, which exists, is not read: no regular file, or too large. Empty when it may be.
QString unreadable(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("it is a folder");
    // Refused before it is opened: a device never ends and a named pipe may never answer.
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    if (info.size() > maxDataFileSize)
        return QStringLiteral("it is larger than %1 MiB").arg(maxDataFileSize / (1024LL * 1024));
    return {};
}

} // namespace

ReadResult readWholeFile(const QString &path)
{
    ReadResult result;
    QFile file(path);
    result.exists = file.exists();
    if (!result.exists)
        return result;
    result.error = unreadable(path);
    if (!result.error.isEmpty())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    // Into a buffer of the file's size: readAll grows its buffer well past it to find the end,
    // which for a large library is tens of megabytes at the peak of loading.
    const qint64 size = file.size();
    if (size > 0) {
        result.bytes = QByteArray(size, Qt::Uninitialized); // resize would round the room up
        qint64 read = 0;
        for (qint64 got = 0; read < size; read += got) {
            got = file.read(result.bytes.data() + read, size - read);
            if (got <= 0)
                break;
        }
        result.bytes.truncate(read);
    }
    if (file.error() == QFileDevice::NoError)
        result.bytes.append(file.readAll()); // what a growing file gained meanwhile
    result.complete = file.error() == QFileDevice::NoError;
    if (!result.complete)
        result.error = file.errorString();
    return result;
}

MappedFile::MappedFile(std::unique_ptr<QFile> file, const uchar *data, qint64 size)
    : m_file(std::move(file)), m_data(data), m_size(size)
{
}

MappedFile::~MappedFile()
{
    m_file->unmap(const_cast<uchar *>(m_data));
}

std::string_view MappedFile::bytes() const
{
    return {reinterpret_cast<const char *>(m_data), static_cast<std::size_t>(m_size)};
}

void MappedFile::release(std::size_t offset)
{
#if defined(Q_OS_LINUX)
    // Whole pages only (the mapping starts on one); a private mapping of a file reads a dropped
    // page again from the file.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t from = (m_released + page - 1) / page * page;
    const std::size_t to = std::min(offset, static_cast<std::size_t>(m_size)) / page * page;
    if (to > from)
        ::madvise(const_cast<uchar *>(m_data) + from, to - from, MADV_DONTNEED);
    m_released = std::max(m_released, offset);
#else
    Q_UNUSED(offset);
#endif
}

MapResult mapWholeFile(const QString &path)
{
    MapResult result;
    auto file = std::make_unique<QFile>(path);
    result.exists = file->exists();
    if (!result.exists)
        return result;
    result.error = unreadable(path);
    if (!result.error.isEmpty())
        return result;
    if (!file->open(QIODevice::ReadOnly)) {
        result.error = file->errorString();
        return result;
    }
    const qint64 size = file->size();
    if (size <= 0)
        return result;
    // Saves replace a data file whole and never cut one short in place, which would fault a reader
    // of the mapping; only a program from outside could, while the file is being read.
    const uchar *data = file->map(0, size, QFileDevice::MapPrivateOption);
    if (!data)
        return result;
    result.mapped = std::make_unique<MappedFile>(std::move(file), data, size);
    return result;
}

QString freeBackupName(const QString &target)
{
    QString name = target + u".bad";
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = target + u".bad." + QString::number(n);
    return name;
}

bool isTemporaryOf(const QString &name, const QString &targetName)
{
    // Ours are target.<16 hex digits>.tmp; target.tmp is what earlier versions wrote.
    if (name == targetName + u".tmp")
        return true;
    const qsizetype prefix = targetName.size() + 1;
    if (name.size() != prefix + 16 + 4 || !name.startsWith(targetName + u'.') || !name.endsWith(u".tmp"))
        return false;
    for (qsizetype i = prefix; i < prefix + 16; ++i) {
        const QChar c = name.at(i);
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

namespace {

WriteResult replaceWith(const QString &target, bool keepReplacedAsBad, const std::function<bool(QFile &)> &writeBody)
{
    QString temporary;
    QFile file;
    std::optional<InFlight> writing;
    for (int attempt = 0;; ++attempt) {
        temporary = temporaryName(target);
        file.setFileName(temporary);
        writing.emplace(QFileInfo(temporary).absoluteFilePath());
        bool taken = false;
        const QString error = platform::createPrivateFile(file, &taken);
        if (error.isEmpty())
            break;
        writing.reset();
        if (!taken || attempt >= 8)
            return {error, {}};
    }
    errno = 0;
    QString writeError;
    if (!writeBody(file))
        writeError = failureOf(file, errno);
    else
        writeError = platform::syncFile(file);
    file.close();
    if (writeError.isEmpty() && file.error() != QFileDevice::NoError)
        writeError = failureOf(file, errno);
    if (!writeError.isEmpty()) {
        QFile::remove(temporary);
        return {writeError, {}};
    }
    WriteResult result;
    if (keepReplacedAsBad) {
        result = keepAsBad(target);
        if (!result.error.isEmpty()) {
            QFile::remove(temporary);
            return result;
        }
    }
    if (const QString error = platform::replaceFile(temporary, target); !error.isEmpty()) {
        QFile::remove(temporary);
        return {error, result.keptAs};
    }
    platform::syncFolder(QFileInfo(target).absolutePath());
    writing.reset();
    removeStaleTemporaries(target);
    return result;
}

} // namespace

WriteResult writeReplacing(const WriteRequest &request)
{
    return replaceWith(request.target, request.keepReplacedAsBad,
        [&](QFile &file) { return file.write(request.bytes) == request.bytes.size(); });
}

WriteResult writeReplacing(const StreamedWriteRequest &request)
{
    return replaceWith(request.target, request.keepReplacedAsBad, [&](QFile &file) {
        return request.produce([&file](std::string_view bytes) {
            const auto size = static_cast<qint64>(bytes.size());
            return file.write(bytes.data(), size) == size;
        });
    });
}

} // namespace vidarium::fileio
