#include "library/folder_listing.h"

#include "async/parallel.h"
#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"
#include "platform/folder_entries.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace vidarium {

using namespace Qt::Literals::StringLiterals;

void SkippedNames::add(const QString &readable)
{
    if (count++ == 0)
        first = readable;
}

QString SkippedNames::message() const
{
    if (count == 0)
        return {};
    if (count == 1)
        return u"1 file skipped: its name is not valid UTF-8 (%1)"_s.arg(first);
    return u"%1 files skipped: their names are not valid UTF-8 (first: %2)"_s.arg(count).arg(first);
}

bool namesSample(const QString &path)
{
    static const QRegularExpression sample = ecma::regex(u"(^|[^a-z])sample([^a-z]|$)");
    return sample.match(path.toLower()).hasMatch();
}

QString cleanFolderPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QList<MediaFile> listVideos(const QString &folder, bool strict, std::shared_ptr<ListingMemo> memo)
{
    QStringList paths;
    // Depth first, each subfolder where it is met, as the file system orders the entries.
    const std::function<void(const QByteArray &, const std::optional<QString> &)> walk =
        [&](const QByteArray &native, const std::optional<QString> &text) {
            const auto entries = platform::folderEntries(native, text);
            if (!entries)
                return; // unreadable: the rest is still listed
            for (const platform::FolderEntry &entry : *entries) {
                if (entry.kind == platform::EntryKind::folder) {
                    walk(entry.native, entry.path); // without a text path what lies below is skipped
                } else if (entry.kind == platform::EntryKind::file && !entry.name.startsWith(u'.')
                    && isVideoFile(entry.name)) {
                    if (entry.path)
                        paths.append(*entry.path);
                    else if (const auto identity = platform::fileIdentity(entry.native);
                             !identity || !memo->seenSkipped.contains(*identity)) {
                        if (identity)
                            memo->seenSkipped.insert(*identity);
                        memo->skipped.add(platform::readablePath(entry.native));
                    }
                }
            }
        };
    walk(platform::nativePath(folder), folder);
    // Details only for the videos, all asked at once; reading the names is the costly part: on all
    // cores, keeping the listing's order.
    struct Found {
        MediaFile file;
        std::pair<quint64, quint64> identity;
    };
    std::vector<std::optional<Found>> found(static_cast<std::size_t>(paths.size()));
    parallelChunks(paths.size(), 256, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const QString &path = paths.at(i);
            const std::optional<platform::FileDetails> details = platform::fileDetails(path);
            if (!details || (details->size < sampleSizeLimit && namesSample(path)))
                continue; // unreadable, or a sample clip
            found[static_cast<std::size_t>(i)] =
                Found{MediaFile{path, details->size, QDateTime::fromMSecsSinceEpoch(details->modifiedMs, Qt::UTC),
                          parseFileName(path), strict},
                    {details->volume, details->file}};
        }
    });
    QList<MediaFile> files;
    files.reserve(paths.size());
    for (std::optional<Found> &one : found) {
        if (!one)
            continue;
        if (one->identity != std::pair<quint64, quint64>{0, 0}) {
            if (const auto first = memo->seen.constFind(one->identity); first != memo->seen.cend()) {
                one->file.path = first->path;
                one->file.parsed = first->parsed;
            } else {
                memo->seen.insert(one->identity, one->file);
            }
        }
        files.append(std::move(one->file));
    }
    return files;
}

} // namespace vidarium
