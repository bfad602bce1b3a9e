#include "library/folder_listing.h"

#include "async/parallel.h"
#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"
#include "platform/folder_entries.h"
#include "platform/native_text.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>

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
    static const QRegularExpression sample = ecma::regex(u"(^|[^a-z])sample([^a-z]|$)");
    return sample.match(path.toLower()).hasMatch();
}

QString cleanFolderPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

namespace {

// Folders deeper than this open their subfolders by whole paths, so that the folders being
// walked hold this many descriptors at most, however deep the tree.
constexpr int heldFolders = 48;
// Videos are asked about and parsed in batches, on all cores, while their folders are still open;
// a batch holds this many folders (descriptors) or videos at most.
constexpr std::size_t batchFolders = 256;
constexpr std::size_t batchVideos = 8192;

using Identity = std::pair<quint64, quint64>;

// Depth first, each subfolder entered where it is met, as the file system orders the entries.
class Walk {
public:
    Walk(ListingMemo &memo, bool strict)
        : m_memo(memo)
        , m_strict(strict)
    {
    }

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
        const qsizetype prefix = native.size() + (native.endsWith('/') ? 0 : 1);
        for (platform::ListedEntry &entry : *entries) {
            const bool isFolder = entry.kind == platform::EntryKind::folder;
            if (!isFolder && entry.kind != platform::EntryKind::file)
                continue; // links and devices
            // Each name decoded on its own, strictly: a decoder that takes a leading U+FEFF for a
            // byte-order mark would name another file.
            std::optional<QString> decoded = platform::strictUtf8(entry.name);
            const QString name = decoded ? std::move(*decoded) : platform::readableBytes(entry.name);
            if (!isFolder && !isVideoFile(name))
                continue; // other files of the folder
            QByteArray childNative;
            childNative.reserve(prefix + entry.name.size());
            childNative.append(native);
            if (prefix > native.size())
                childNative.append('/');
            childNative.append(entry.name);
            // The system would refuse it: told, not passed over.
            if (childNative.size() > platform::longestPath) {
                m_memo.skipped.addTooLong(platform::readablePath(childNative));
                continue;
            }
            std::optional<QString> childText;
            if (text && decoded)
                childText = text->endsWith(u'/') ? QString(*text + name) : QString(*text + u'/' + name);
            if (isFolder) {
                std::optional<platform::OpenFolder> child = depth < heldFolders
                    ? folder->openChild(entry.name, childNative)
                    : platform::OpenFolder::open(childNative, false);
                // Without a text path what lies below is walked too, for its names to be told.
                if (child)
                    enter(std::make_shared<platform::OpenFolder>(std::move(*child)), childNative, childText,
                        depth + 1);
            } else if (name.startsWith(u'.')) {
                continue;
            } else if (childText) {
                if (m_folders.empty() || m_folders.back() != folder)
                    m_folders.push_back(folder);
                m_videos.push_back(Pending{std::move(*childText), std::move(entry), m_folders.size() - 1});
                if (m_videos.size() >= batchVideos)
                    finishBatch();
            } else {
                const std::optional<platform::FileDetails> details = folder->fileDetails(entry);
                const std::optional<Identity> identity =
                    details ? std::optional<Identity>(Identity{details->volume, details->file}) : std::nullopt;
                if (!identity || !m_memo.seenSkipped.contains(*identity)) {
                    if (identity)
                        m_memo.seenSkipped.insert(*identity);
                    m_memo.skipped.add(platform::readablePath(childNative));
                }
            }
        }
        if (m_folders.size() >= batchFolders)
            finishBatch();
    }

    // Sizes, times and parsed names of the videos met so far, added to `files` in the walk's order.
    void finishBatch()
    {
        const qsizetype count = static_cast<qsizetype>(m_videos.size());
        struct Done {
            MediaFile file;
            Identity identity;
        };
        std::vector<std::optional<Done>> done(m_videos.size());
        parallelChunks(count, 256, [&](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i) {
                Pending &video = m_videos[static_cast<std::size_t>(i)];
                const std::optional<platform::FileDetails> details = m_folders[video.folder]->fileDetails(video.entry);
                if (!details || (details->size < sampleSizeLimit && namesSample(video.path)))
                    continue; // gone, or a sample clip
                MediaFile file;
                file.parsed = parseFileName(video.path);
                file.path = std::move(video.path);
                file.size = details->size;
                file.modified = QDateTime::fromMSecsSinceEpoch(details->modifiedMs, Qt::UTC);
                file.strict = m_strict;
                done[static_cast<std::size_t>(i)] = Done{std::move(file), {details->volume, details->file}};
            }
        });
        m_videos.clear();
        m_folders.clear();
        for (std::optional<Done> &one : done) {
            if (!one)
                continue;
            MediaFile &file = one->file;
            if (one->identity != Identity{0, 0}) {
                if (const auto first = m_memo.seen.constFind(one->identity); first != m_memo.seen.cend()) {
                    file.path = *first;
                    file.parsed = parseFileName(file.path); // as it was when first listed
                } else {
                    m_memo.seen.insert(one->identity, file.path);
                }
            }
            // Files side by side mostly name one title: one copy of its text for all of them.
            if (file.parsed.title == m_lastTitle)
                file.parsed.title = m_lastTitle;
            else
                m_lastTitle = file.parsed.title;
            files.append(std::move(file));
        }
    }

    QList<MediaFile> files;

private:
    struct Pending {
        QString path;
        platform::ListedEntry entry;
        std::size_t folder; // in m_folders
    };

    ListingMemo &m_memo;
    const bool m_strict;
    std::vector<std::shared_ptr<platform::OpenFolder>> m_folders; // kept open for their videos
    std::vector<Pending> m_videos;
    QString m_lastTitle;
};

} // namespace

QList<MediaFile> listVideos(const QString &folder, bool strict, std::shared_ptr<ListingMemo> memo)
{
    if (!QFileInfo(folder).isDir()) {
        memo->skipped.missingFolders.append(folder);
        return {};
    }
    Walk walk(*memo, strict);
    const QByteArray native = platform::nativePath(folder);
    if (std::optional<platform::OpenFolder> root = platform::OpenFolder::open(native, true))
        walk.enter(std::make_shared<platform::OpenFolder>(std::move(*root)), native, folder, 0);
    walk.finishBatch();
    return std::move(walk.files);
}

} // namespace vidarium
