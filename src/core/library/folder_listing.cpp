#include "library/folder_listing.h"

#include "async/parallel.h"
#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"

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
    QList<MediaFile> files;
    // NoSymLinks keeps links out of the listing, and without FollowSymlinks none is entered.
    QDirIterator entries(
        folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.fileName().startsWith(u'.') || !isVideoFile(path))
            continue;
        // Size and time are asked for only now, for the few files that are videos.
        const qint64 size = entry.size();
        const QDateTime modified = entry.lastModified();
        if (!modified.isValid())
            continue; // its details cannot be read
        if (size < sampleSizeLimit && namesSample(path))
            continue;
        files.append(MediaFile{path, size, modified, {}, strict});
    }
    // Reading the names is the costly part: on all cores.
    parallelChunks(files.size(), 512, [&files](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            files[i].parsed = parseFileName(files[i].path);
    });
    return files;
}

} // namespace vidarium
