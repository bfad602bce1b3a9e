#include "library/folder_listing.h"

#include "async/parallel.h"
#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"
#include "platform/platform.h"

#include <QDirIterator>
#include <QFileInfo>

namespace vidarium {

bool namesSample(const QString &path)
{
    static const QRegularExpression sample = ecma::regex(u"(^|[^a-z])sample([^a-z]|$)");
    return sample.match(path.toLower()).hasMatch();
}

QList<MediaFile> listVideos(const QString &folder, bool strict)
{
    QStringList paths;
    // NoSymLinks keeps links out of the listing, and without FollowSymlinks none is entered.
    QDirIterator entries(
        folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (!entries.fileName().startsWith(u'.') && isVideoFile(path))
            paths.append(path);
    }
    // Details only for the videos, all asked at once; reading the names is the costly part: on all
    // cores, keeping the listing's order.
    std::vector<std::optional<MediaFile>> found(static_cast<std::size_t>(paths.size()));
    parallelChunks(paths.size(), 256, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const QString &path = paths.at(i);
            const std::optional<platform::FileDetails> details = platform::fileDetails(path);
            if (!details || (details->size < sampleSizeLimit && namesSample(path)))
                continue; // unreadable, or a sample clip
            found[static_cast<std::size_t>(i)] = MediaFile{path, details->size,
                QDateTime::fromMSecsSinceEpoch(details->modifiedMs, Qt::UTC), parseFileName(path), strict};
        }
    });
    QList<MediaFile> files;
    files.reserve(paths.size());
    for (std::optional<MediaFile> &file : found) {
        if (file)
            files.append(std::move(*file));
    }
    return files;
}

} // namespace vidarium
