#include "library/folder_listing.h"

#include "async/parallel.h"
#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"
#include "library/disk_ids.h"
#include "platform/folder_entries.h"
#include "platform/native_text.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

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

namespace {

// ".nomedia" or ".ignore", letters in either case; `name` as people read it.
bool isSkipMarker(const QString &name)
{
    return name.compare(u".nomedia", Qt::CaseInsensitive) == 0 || name.compare(u".ignore", Qt::CaseInsensitive) == 0;
}

} // namespace

bool marksFolderSkipped(const std::vector<platform::FolderEntry> &entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const platform::FolderEntry &entry) {
        return entry.kind != platform::EntryKind::folder && isSkipMarker(entry.name);
    });
}

bool marksFolderSkipped(const std::vector<platform::ListedEntry> &entries)
{
    return std::any_of(entries.begin(), entries.end(), [](const platform::ListedEntry &entry) {
        // Only names beginning with "." can be one: the others need no decoding.
        return entry.kind != platform::EntryKind::folder && entry.name.startsWith('.') && entry.name.size() <= 32
            && isSkipMarker(platform::readableBytes(entry.name));
    });
}

bool namesSample(const QString &path)
{
    // Most paths are ASCII: looked at as they are, without a lower-cased copy. Lower-casing other
    // letters can make ASCII ones, or several of one.
    const bool ascii = std::all_of(path.cbegin(), path.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        static const QRegularExpression sample = ecma::regex(u"(^|[^a-z])sample([^a-z]|$)");
        return sample.match(path.toLower()).hasMatch();
    }
    const auto letter = [](QChar c) { return (c.unicode() | 0x20) >= u'a' && (c.unicode() | 0x20) <= u'z'; };
    for (qsizetype at = path.indexOf(u"sample", 0, Qt::CaseInsensitive); at >= 0;
         at = path.indexOf(u"sample", at + 1, Qt::CaseInsensitive)) {
        if ((at == 0 || !letter(path.at(at - 1))) && (at + 6 == path.size() || !letter(path.at(at + 6))))
            return true;
    }
    return false;
}

QString cleanFolderPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

namespace {

// Folders deeper than this let go of their descriptor while their subfolders are walked, which
// they open by whole paths (and open themselves again for files after those): however deep the
// tree, the folders being walked hold this many descriptors at most.
constexpr int heldFolders = 48;
// Videos are asked about and parsed in batches on all cores, while their folders are still open and
// the walk goes on; a batch holds this many folders (descriptors) or videos at most.
constexpr std::size_t batchFolders = 128;
constexpr std::size_t batchVideos = 4096;

using Identity = std::pair<quint64, quint64>;

// Depth first, each subfolder entered where it is met, as the file system orders the entries.
class Walk {
public:
    Walk(ListingMemo &memo, bool strict) : m_memo(memo), m_strict(strict) {}

    void enter(std::shared_ptr<platform::OpenFolder> folder, const QByteArray &native,
        const std::optional<QString> &text, int depth)
    {
        std::optional<std::vector<platform::ListedEntry>> entries = folder->entries();
        if (!entries)
            return; // unreadable: the rest is still listed
        if (marksFolderSkipped(*entries)) {
            m_memo.skipped.addMarked(platform::readablePath(native));
            return;
        }
        // Walked before in this scan (the library folders overlap): its files are the ones listed then.
        std::optional<QString> walkedAs;
        if (const std::optional<Identity> identity = folder->identity()) {
            if (const auto first = m_memo.folders.constFind(*identity); first == m_memo.folders.cend())
                m_memo.folders.insert(*identity, text);
            else if (*first != text)
                walkedAs = *first;
        }
        const qsizetype prefix = native.size() + (native.endsWith('/') ? 0 : 1);
        for (platform::ListedEntry &entry : *entries) {
            const bool isFolder = entry.kind == platform::EntryKind::folder;
            if (!isFolder && entry.kind != platform::EntryKind::file)
                continue; // links and devices
            // Each name decoded on its own, strictly: a decoder that takes a leading U+FEFF for a
            // byte-order mark would name another file.
            std::optional<QString> decoded = entry.text ? entry.text : platform::strictUtf8(entry.name);
            const QString name = decoded ? std::move(*decoded) : platform::readableBytes(entry.name);
            if (!isFolder && !isVideoFile(name)) {
                // What names the folder's title, found on this walk rather than by walking again.
                if (text && decoded && name.endsWith(u".nfo", Qt::CaseInsensitive)) {
                    const QString path = text->endsWith(u'/') ? QString(*text + name) : QString(*text + u'/' + name);
                    m_memo.nfoNames[parentFolder(path).toString()].append(name); // as the grouping looks it up
                }
                continue; // other files of the folder
            }
            // Made only where needed: most videos are named by their text path alone.
            const auto childNative = [&] {
                QByteArray path;
                path.reserve(prefix + entry.name.size());
                path.append(native);
                if (prefix > native.size())
                    path.append('/');
                return path.append(entry.name);
            };
            // The system would refuse it: told, not passed over.
            if (prefix + entry.name.size() > platform::longestPath) {
                m_memo.skipped.addTooLong(platform::readablePath(childNative()));
                continue;
            }
            std::optional<QString> childText;
            if (text && decoded)
                childText = text->endsWith(u'/') ? QString(*text + name) : QString(*text + u'/' + name);
            if (isFolder) {
                m_memo.bracketFolders += mayHoldIdToken(name) ? 1 : 0;
                if (depth >= heldFolders)
                    folder.reset();
                const QByteArray path = childNative();
                std::optional<platform::OpenFolder> child =
                    folder ? folder->openChild(entry, path) : platform::OpenFolder::open(path, false);
                // Without a text path what lies below is walked too, for its names to be told.
                if (child)
                    enter(std::make_shared<platform::OpenFolder>(std::move(*child)), path, childText, depth + 1);
                continue;
            }
            if (name.startsWith(u'.'))
                continue;
            if (!folder) {
                if (std::optional<platform::OpenFolder> again = platform::OpenFolder::open(native, false))
                    folder = std::make_shared<platform::OpenFolder>(std::move(*again));
            }
            if (childText) {
                if (!folder)
                    continue; // gone since it was listed
                if (m_batch.folders.empty() || m_batch.folders.back() != folder)
                    m_batch.folders.push_back(folder);
                QString firstPath;
                if (walkedAs)
                    firstPath = walkedAs->endsWith(u'/') ? QString(*walkedAs + name) : QString(*walkedAs + u'/' + name);
                m_batch.videos.push_back(
                    Pending{std::move(*childText), std::move(firstPath), std::move(entry), m_batch.folders.size() - 1});
                if (m_batch.videos.size() >= batchVideos)
                    sendBatch();
            } else {
                const std::optional<platform::FileDetails> details = folder ? folder->fileDetails(entry) : std::nullopt;
                const std::optional<Identity> identity =
                    details ? std::optional<Identity>(Identity{details->volume, details->file}) : std::nullopt;
                if (!identity || !m_memo.seenSkipped.contains(*identity)) {
                    if (identity)
                        m_memo.seenSkipped.insert(*identity);
                    m_memo.skipped.add(platform::readablePath(childNative()));
                }
            }
        }
        if (m_batch.folders.size() >= batchFolders)
            sendBatch();
    }

    // Every video met, in the walk's order.
    QList<MediaFile> finish()
    {
        sendBatch();
        m_working.waitForFinished();
        return std::move(m_files);
    }

private:
    struct Pending {
        QString path;
        QString firstPath; // where it was listed first, in a folder walked before
        platform::ListedEntry entry;
        std::size_t folder; // in the batch's folders
    };
    struct Batch {
        std::vector<std::shared_ptr<platform::OpenFolder>> folders; // kept open for their videos
        std::vector<Pending> videos;
    };

    // One batch at a time is worked on beside the walk, so that they end in the walk's order.
    void sendBatch()
    {
        m_working.waitForFinished();
        if (m_batch.videos.empty()) {
            m_batch.folders.clear();
            return;
        }
        m_working = QtConcurrent::run([this, batch = std::move(m_batch)]() mutable { finishBatch(batch); });
        m_batch = {};
    }

    // Sizes, times and parsed names of a batch's videos, added to the files.
    void finishBatch(Batch &batch)
    {
        const auto count = static_cast<qsizetype>(batch.videos.size());
        struct Done {
            MediaFile file;
            Identity identity; // of a file of several names, else none
        };
        std::vector<std::optional<Done>> done(batch.videos.size());
        parallelChunks(count, 256, [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i) {
                Pending &video = batch.videos[static_cast<std::size_t>(i)];
                const std::optional<platform::FileDetails> details =
                    batch.folders[video.folder]->fileDetails(video.entry);
                video.entry = {}; // freed here, on all cores
                if (!details || (details->size < sampleSizeLimit && namesSample(video.path)))
                    continue; // gone, or a sample clip
                MediaFile file;
                file.path = video.firstPath.isEmpty() ? std::move(video.path) : std::move(video.firstPath);
                video.path = QString();
                file.parsed = parseFileName(file.path);
                file.size = details->size;
                file.modified = QDateTime::fromMSecsSinceEpoch(details->modifiedMs, Qt::UTC);
                file.strict = m_strict;
                done[static_cast<std::size_t>(i)] = Done{
                    std::move(file), details->links > 1 ? Identity{details->volume, details->file} : Identity{0, 0}};
            }
        });
        // Closing the folders costs a call each: on all cores too.
        parallelChunks(static_cast<qsizetype>(batch.folders.size()), 16, [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                batch.folders[static_cast<std::size_t>(i)].reset();
        });
        batch = {};
        for (std::optional<Done> &one : done) {
            if (!one)
                continue;
            MediaFile &file = one->file;
            if (one->identity != Identity{0, 0}) {
                if (const auto first = m_memo.seen.constFind(one->identity); first != m_memo.seen.cend()) {
                    if (*first != file.path) {
                        file.path = *first;
                        file.parsed = parseFileName(file.path); // as it was when first listed
                    }
                } else {
                    m_memo.seen.insert(one->identity, file.path);
                }
            }
            // Files side by side mostly name one title: one copy of its text for all of them.
            if (file.parsed.title == m_lastTitle)
                file.parsed.title = m_lastTitle;
            else
                m_lastTitle = file.parsed.title;
            m_files.append(std::move(file));
        }
    }

    // The walk adds to the skipped names and the folders, the batches to the files seen: neither
    // touches the other's part.
    ListingMemo &m_memo;
    const bool m_strict;
    Batch m_batch;
    QFuture<void> m_working;
    QList<MediaFile> m_files;
    QString m_lastTitle;
};

} // namespace

QList<MediaFile> listVideos(const QString &folder, bool strict, const std::shared_ptr<ListingMemo> &memo)
{
    if (!QFileInfo(folder).isDir()) {
        memo->skipped.missingFolders.append(folder);
        return {};
    }
    memo->bracketFolders += mayHoldIdToken(QFileInfo(folder).fileName()) ? 1 : 0;
    Walk walk(*memo, strict);
    const QByteArray native = platform::nativePath(folder);
    if (std::optional<platform::OpenFolder> root = platform::OpenFolder::open(native, true))
        walk.enter(std::make_shared<platform::OpenFolder>(std::move(*root)), native, folder, 0);
    return walk.finish();
}

} // namespace vidarium
