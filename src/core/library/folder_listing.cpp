#include "library/folder_listing.h"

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
        QFileInfo details(path); // size and time only for the few files that are videos
        if (!details.exists() || details.isSymLink() || !details.isFile())
            continue;
        const qint64 size = details.size();
        if (size < sampleSizeLimit && namesSample(path))
            continue;
        files.append(MediaFile{path, size, details.lastModified(), parseFileName(path), strict});
    }
    return files;
}

} // namespace vidarium
