#include "library/folder_listing.h"

#include "async/parallel.h"
#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"
#include "library/disk_ids.h"
#include "platform/folder_entries.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace vidarium {

using namespace Qt::Literals::StringLiterals;

void SkippedNames::add(const QString &readable)
{
    if (count++ == 0)
        first = readable;
}

void SkippedNames::addTooLong(const QString &readable)
{
    if (tooLong++ == 0)
        firstTooLong = readable;
}

void SkippedNames::addMarked(const QString &readable)
{
    if (marked++ == 0)
        firstMarked = readable;
}

void SkippedNames::addIdUsed(const QString &text)
{
    if (idsUsed++ == 0)
        firstIdUsed = text;
}

void SkippedNames::addIdConflict(const QString &text)
{
    if (idConflicts++ == 0)
        firstIdConflict = text;
}

void SkippedNames::addBadNfo(const QString &text)
{
    if (badNfos++ == 0)
        firstBadNfo = text;
}

void SkippedNames::addIdSearched(const QString &text)
{
    if (idsSearched++ == 0)
        firstIdSearched = text;
}

QString SkippedNames::message() const
{
    QStringList lines;
    for (const QString &folder : missingFolders)
        lines << u"Library folder not found: %1"_s.arg(QDir::toNativeSeparators(folder));
    if (count == 1)
        lines << u"1 file skipped: its name is not valid UTF-8 (%1)"_s.arg(first);
    else if (count > 1)
        lines << u"%1 files skipped: their names are not valid UTF-8 (first: %2)"_s.arg(count).arg(first);
    if (tooLong == 1)
        lines << u"1 file or folder skipped: its path is longer than the system allows (%1)"_s.arg(firstTooLong);
    else if (tooLong > 1)
        lines << u"%1 files or folders skipped: their paths are longer than the system allows (first: %2)"_s
                     .arg(tooLong)
                     .arg(firstTooLong);
    if (marked == 1)
        lines << u"1 folder left out: it holds a .nomedia or .ignore file (%1)"_s.arg(firstMarked);
    else if (marked > 1)
        lines << u"%1 folders left out: they hold a .nomedia or .ignore file (first: %2)"_s.arg(marked).arg(
            firstMarked);
    if (idsUsed == 1)
        lines << u"1 title identified by an id beside its files (%1)"_s.arg(firstIdUsed);
    else if (idsUsed > 1)
        lines << u"%1 titles identified by ids beside their files (first: %2)"_s.arg(idsUsed).arg(firstIdUsed);
    if (idConflicts == 1)
        lines << u"1 id conflict (%1)"_s.arg(firstIdConflict);
    else if (idConflicts > 1)
        lines << u"%1 id conflicts (first: %2)"_s.arg(idConflicts).arg(firstIdConflict);
    if (badNfos == 1)
        lines << u"1 .nfo file skipped (%1)"_s.arg(firstBadNfo);
    else if (badNfos > 1)
        lines << u"%1 .nfo files skipped (first: %2)"_s.arg(badNfos).arg(firstBadNfo);
    if (idsSearched == 1)
        lines << u"1 id not looked up, its title was searched instead (%1)"_s.arg(firstIdSearched);
    else if (idsSearched > 1)
        lines << u"%1 ids not looked up, their titles were searched instead (first: %2)"_s.arg(idsSearched)
                     .arg(firstIdSearched);
    return lines.join(u'\n');
}

bool marksFolderSkipped(const std::vector<platform::FolderEntry> &entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const platform::FolderEntry &entry) {
        return entry.kind != platform::EntryKind::folder
            && (entry.name.compare(u".nomedia", Qt::CaseInsensitive) == 0
                || entry.name.compare(u".ignore", Qt::CaseInsensitive) == 0);
    });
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
            if (marksFolderSkipped(*entries)) {
                memo->skipped.addMarked(platform::readablePath(native));
                return;
            }
            for (const platform::FolderEntry &entry : *entries) {
                // The system would refuse it: told, not passed over.
                if (entry.native.size() > platform::longestPath
                    && (entry.kind == platform::EntryKind::folder
                        || (entry.kind == platform::EntryKind::file && isVideoFile(entry.name)))) {
                    memo->skipped.addTooLong(platform::readablePath(entry.native));
                    continue;
                }
                if (entry.kind == platform::EntryKind::folder) {
                    memo->bracketFolders += mayHoldIdToken(entry.name) ? 1 : 0;
                    walk(entry.native, entry.path); // without a text path what lies below is skipped
                } else if (entry.kind == platform::EntryKind::file && entry.path
                    && entry.name.endsWith(u".nfo", Qt::CaseInsensitive)) {
                    memo->nfoNames[parentFolder(*entry.path).toString()].append(entry.name);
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
    if (!QFileInfo(folder).isDir()) {
        memo->skipped.missingFolders.append(folder);
        return {};
    }
    memo->bracketFolders += mayHoldIdToken(QFileInfo(folder).fileName()) ? 1 : 0;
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
