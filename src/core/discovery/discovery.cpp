/*
 * Walks the starting folders for video files, looks their titles up through the library and turns
 * the answers into a list of folders to propose. run() drives the stages in order: searchVideos on
 * a pool thread, classify from the event loop, propose on a pool thread again. One list of
 * FoundVideo passes through them, and classify marks the recognised entries in place. After a
 * co_await the coroutines test a QPointer before they touch a member, because the object may be
 * deleted while they are suspended.
 */
#include "discovery/discovery.h"

#include "filename_parser/filename_parser.h"
#include "media_filter/media_filter.h"
#include "platform/folder_entries.h"
#include "platform/platform.h"
#include "platform/platform_access.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// A starting folder has depth 0. Folders at depth 8 are still listed, but their subfolders are not
// queued.
constexpr int maximumDepth = 8;
constexpr int foldersPerReport = 50;
// 30 MiB. Smaller videos are not looked up, yet they stay in the list and count as unrecognised
// when folders are chosen.
constexpr qint64 minimumSize = 30ll * 1024 * 1024;
constexpr int workerCount = 4;

// Folders that hold programs, system data, development trees and caches, never films. "qt" is
// where the SDK of our own toolkit is commonly installed.
const QSet<QString> &skippedFolders()
{
    // Entries must be lower case, because the search lowers a folder's name before the lookup.
    // Starting folders are not tested against this set.
    static const QSet<QString> names{
        u"library"_s,
        u"applications"_s,
        u"appdata"_s,
        u"application data"_s,
        u"node_modules"_s,
        u"$recycle.bin"_s,
        u"system volume information"_s,
        u"windows"_s,
        u"program files"_s,
        u"program files (x86)"_s,
        u"programdata"_s,
        u"pods"_s,
        u"deriveddata"_s,
        u"build"_s,
        u"venv"_s,
        u"site-packages"_s,
        u"vendor"_s,
        u"target"_s,
        u"dist"_s,
        u"caches"_s,
        u"cache"_s,
        u"tmp"_s,
        u"temp"_s,
        u"backups.backupdb"_s,
        u"snap"_s,
        u"go"_s,
        u"android"_s,
        u"sdk"_s,
        u"sdks"_s,
        u"qt"_s,
    };
    return names;
}

// Application packages, compared in lower case.
const QSet<QString> &packageExtensions()
{
    static const QSet<QString> extensions{
        u".app"_s,
        u".photoslibrary"_s,
        u".fcpbundle"_s,
        u".imovielibrary"_s,
        u".tvlibrary"_s,
        u".musiclibrary"_s,
        u".bundle"_s,
        u".framework"_s,
        u".xcodeproj"_s,
        u".xcworkspace"_s,
        u".lrlibrary"_s,
        u".cocatalog"_s,
        u".logicx"_s,
        u".band"_s,
        u".rcproject"_s,
        u".dtbase2"_s,
    };
    return extensions;
}

bool isPackage(const QString &lowerName)
{
    const qsizetype dot = lowerName.lastIndexOf(u'.');
    return dot >= 0 && packageExtensions().contains(lowerName.mid(dot));
}

// Path relations by this platform's rules: separators, "." and "..", trailing separators and, on
// Windows, letter case do not matter.
QString comparable(const QString &path)
{
    QString cleaned = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (nativePathStyle() == PathStyle::windows)
        cleaned = cleaned.toLower();
    return cleaned;
}

bool samePath(const QString &a, const QString &b)
{
    return comparable(a) == comparable(b);
}

bool within(const QString &inner, const QString &outer)
{
    return liesInside(comparable(inner), comparable(outer));
}

// Works on the text alone, with forward slashes. A path at the top returns itself, which is how
// the climb in propose() knows where to stop: "/films" gives "/", and "/" gives "/" again.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return path;
    if (slash == 0)
        return path.size() == 1 ? path : u"/"_s;
    if (slash == 2 && path.at(1) == u':')
        return path.left(3); // a drive root is its own parent
    return path.left(slash);
}

struct Counts {
    int media = 0;
    int other = 0;
};

// Titles grouped for checking: keys in order of first appearance.
struct TitleGroups {
    int checkedVideos = 0;
    QStringList keys;
    // Positions in the list given to groupTitles(), so that list must keep its order and length
    // while the groups are in use.
    QHash<QString, QList<qsizetype>> videos;
    QHash<QString, ParsedName> names;
};

// Files whose names give the same query key share one lookup. Small files, personal ones and names
// without a title join no group and so remain unrecognised.
TitleGroups groupTitles(const QList<FoundVideo> &videos)
{
    TitleGroups groups;
    for (qsizetype i = 0; i < videos.size(); ++i) {
        const FoundVideo &video = videos.at(i);
        if (video.size < minimumSize || looksPersonal(video.path))
            continue;
        const ParsedName parsed = parseFileName(video.path);
        if (parsed.title.isEmpty())
            continue;
        const QString key = parsed.queryKey();
        ++groups.checkedVideos;
        if (!groups.videos.contains(key))
            groups.keys.append(key);
        groups.videos[key].append(i);
        groups.names.insert(key, parsed); // the last one is asked
    }
    return groups;
}

} // namespace

Discovery::Discovery(Library &library, QObject *parent) : QObject(parent), m_library(&library)
{
}

void Discovery::cancel()
{
    m_cancelled->store(true);
    m_session.cancel();
}

void Discovery::publish(DiscoveryProgress progress)
{
    m_progress = std::move(progress);
    emit progressChanged();
}

QStringList Discovery::defaultRoots()
{
    QStringList roots;
    const auto add = [&roots](const QString &path) {
        if (!path.isEmpty() && !roots.contains(path))
            roots.append(path);
    };
    add(platform_access::home());
    if (qEnvironmentVariableIsSet("PUBLIC"))
        add(qEnvironmentVariable("PUBLIC"));
    for (const QString &volume : platform::otherVolumes())
        add(volume);
    roots.removeIf([](const QString &root) { return !QFileInfo(root).isDir(); });
    return roots;
}

QList<FoundVideo> Discovery::findVideos(const QStringList &roots, const std::shared_ptr<std::atomic<bool>> &cancelled,
    const std::function<void(int, int)> &report)
{
    return searchVideos(roots, cancelled, report).videos;
}

Discovery::VideoSearch Discovery::searchVideos(const QStringList &roots,
    const std::shared_ptr<std::atomic<bool>> &cancelled, const std::function<void(int, int)> &report)
{
    VideoSearch search;
    QSet<QString> recorded;
    // Starting folders may overlap through links (a home that links to a drive): a file is one
    // video, however many paths reach it.
    QSet<std::pair<quint64, quint64>> identities;
    int folders = 0;
    struct Pending {
        QByteArray native;
        std::optional<QString> text;
        int depth = 0;
    };
    for (const QString &root : roots) {
        // Depth first: the folder queued last is searched next.
        std::vector<Pending> stack{{platform::nativePath(root), root, 0}};
        while (!stack.empty() && !cancelled->load()) {
            // Moved out before the pop, because the pushes below may reallocate the stack.
            const Pending folder = std::move(stack.back());
            stack.pop_back();
            if (++folders % foldersPerReport == 0)
                report(folders, static_cast<int>(search.videos.size()));
            // A folder that cannot be listed gives no entries; links are neither listed nor entered.
            const auto entries = platform::folderEntries(folder.native, folder.text);
            if (!entries)
                continue;
            if (marksFolderSkipped(*entries)) {
                search.skipped.addMarked(platform::readablePath(folder.native));
                continue;
            }
            for (const platform::FolderEntry &entry : *entries) {
                if (entry.name.startsWith(u'.'))
                    continue;
                if (entry.kind == platform::EntryKind::folder) {
                    const QString lower = entry.name.toLower();
                    if (folder.depth >= maximumDepth || skippedFolders().contains(lower) || isPackage(lower))
                        continue;
                    stack.push_back({entry.native, entry.path, folder.depth + 1});
                } else if (entry.kind == platform::EntryKind::file && isVideoFile(entry.name)) {
                    // Without a text path the file cannot become a FoundVideo, so it is only noted
                    // as skipped. Its identity keeps a second path from noting it twice; a file
                    // without an identity is noted each time it is reached.
                    if (!entry.path) {
                        const auto identity = platform::fileIdentity(entry.native);
                        if (!identity || !identities.contains(*identity)) {
                            if (identity)
                                identities.insert(*identity);
                            search.skipped.add(platform::readablePath(entry.native));
                        }
                        continue;
                    }
                    const QString &path = *entry.path;
                    if (recorded.contains(path))
                        continue;
                    const std::optional<platform::FileDetails> details = platform::fileDetails(path);
                    if (!details)
                        continue;
                    const std::pair<quint64, quint64> identity{details->volume, details->file};
                    // A pair of zeros does not identify a file. Treating it as an identity would
                    // make all such files after the first look like repeats.
                    if (identity != std::pair<quint64, quint64>{0, 0}) {
                        if (identities.contains(identity))
                            continue;
                        identities.insert(identity);
                    }
                    // With overlapping starting folders the first one to reach a file becomes its
                    // root, and propose() counts the file no higher than that.
                    search.videos.append(FoundVideo{path, root, details->size, false, std::nullopt});
                    recorded.insert(path);
                }
            }
        }
    }
    return search;
}

// Changes the caller's list in place, so that list must outlive the task. The workers hold
// references into this frame too, which is why all of them are awaited before it ends.
QCoro::Task<> Discovery::classify(QList<FoundVideo> &videos)
{
    const QPointer<Discovery> self(this);
    auto grouping = QtConcurrent::run(groupTitles, videos);
    const TitleGroups groups = co_await std::move(grouping);
    if (!self || !m_library)
        co_return;
    auto queue = std::make_shared<QStringList>(groups.keys);
    // Taken now, because the workers empty the queue. It counts distinct titles, whereas
    // videosChecked counts files: three files with one key add 1 here and 3 there.
    const int total = static_cast<int>(queue->size());
    m_summary.videosChecked = groups.checkedVideos;
    auto checked = std::make_shared<int>(0);
    const auto report = [this, &videos, total, checked] {
        publish({u"Checking titles…"_s, 0, static_cast<int>(videos.size()), *checked, total});
    };
    report();

    Matcher matcher(m_library->provider(m_session));
    // Four workers on the one queue, taken from its end.
    const auto worker = [](QPointer<Discovery> discovery, Matcher &shared, std::shared_ptr<QStringList> keys,
                            const TitleGroups &titles, QList<FoundVideo> &found, std::function<void()> done,
                            std::shared_ptr<int> count) -> QCoro::Task<> {
        // No suspension lies between this test and takeLast(), so two workers cannot take the same
        // title. After a cancel no new title is started.
        while (discovery && !keys->isEmpty() && !discovery->m_cancelled->load() && discovery->m_library) {
            const QString key = keys->takeLast();
            try {
                auto identifying = discovery->m_library->identifyCached(titles.names.value(key), shared);
                const Identification found_ = co_await std::move(identifying);
                if (!discovery)
                    co_return;
                if (found_.info) {
                    for (const qsizetype index : titles.videos.value(key)) {
                        FoundVideo &video = found[index];
                        // The lookup used one file's name for the whole group, so each file is
                        // judged again by its own path and parsed name.
                        if (isConfidentMatch(video.path, parseFileName(video.path), found_.score)) {
                            video.recognised = true;
                            video.title = found_.info->title;
                        }
                    }
                }
            } catch (const std::exception &error) {
                // this title recognises nothing
                if (discovery && !discovery->m_cancelled->load()) {
                    // Not reached after a cancel, so lookups broken off by it are not counted as
                    // failures. Only the first message is kept; later ones just raise the count.
                    DiscoverySummary &summary = discovery->m_summary;
                    if (!summary.firstFailure)
                        summary.firstFailure = QString::fromUtf8(error.what());
                    ++summary.lookupsFailed;
                }
            } catch (...) {
                if (discovery && !discovery->m_cancelled->load())
                    ++discovery->m_summary.lookupsFailed;
            }
            if (!discovery)
                co_return;
            ++*count;
            discovery->m_summary.titlesChecked = *count;
            done();
        }
    };
    std::vector<QCoro::Task<>> running;
    running.reserve(workerCount);
    // A QCoro task starts when it is called and runs to its first suspension, so all four are
    // under way before the first is awaited.
    for (int i = 0; i < workerCount; ++i)
        running.push_back(worker(self, matcher, queue, groups, videos, report, checked));
    for (auto &task : running)
        co_await std::move(task);
    if (!self || !m_library)
        co_return;
    auto saving = m_library->saveIdentifications(); // cancelled or not
    co_await std::move(saving);
}

QCoro::Task<QList<DiscoveredFolder>> Discovery::run()
{
    const QPointer<Discovery> self(this);
    QStringList roots = m_roots ? *m_roots : defaultRoots();
    // propose() looks a starting folder up by its exact text after climbing with parentOf(), so
    // "/media/films/" has to become "/media/films".
    for (QString &root : roots)
        root = QDir::cleanPath(root);
    if (roots.isEmpty())
        co_return QList<DiscoveredFolder>{}; // nothing to search: the progress stays at its start

    // Progress from the pool reaches the listeners on this thread.
    const auto report = [self](int folders, int videos) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, folders, videos] {
                if (self)
                    self->publish({u"Searching folders…"_s, folders, videos, 0, 0});
            },
            Qt::QueuedConnection);
    };
    auto searching = QtConcurrent::run(searchVideos, roots, m_cancelled, std::function<void(int, int)>(report));
    VideoSearch search = co_await std::move(searching);
    if (!self || m_cancelled->load())
        co_return QList<DiscoveredFolder>{};
    m_skippedNames = search.skipped;
    QList<FoundVideo> videos = std::move(search.videos);
    m_summary.videosFound = static_cast<int>(videos.size());

    auto checking = classify(videos);
    co_await std::move(checking);
    if (!self || m_cancelled->load() || !m_library)
        co_return QList<DiscoveredFolder>{};

    // Read here rather than in propose(), so that the pool thread gets plain copies and does not
    // reach into the library.
    const QStringList libraryFolders = m_library->store().settings().folders;
    auto proposing = QtConcurrent::run(propose, roots, videos, platform_access::home(), libraryFolders);
    // No member is used after this await, so no check follows. A cancel from here on does not
    // empty the result.
    co_return co_await std::move(proposing);
}

// Counts first, then chooses from the top down. Take root /m with recognised files in /m/films/a
// and /m/films/b and an unknown one in /m/clips: /m gets 2 media and 1 other, /m/films 2 and 0,
// /m/clips 0 and 1. /m is mixed and holds no recognised file directly, so its children are tried;
// /m/films is proposed without the strict flag and /m/clips is dropped.
QList<DiscoveredFolder> Discovery::propose(
    const QStringList &roots, const QList<FoundVideo> &videos, const QString &home, const QStringList &libraryFolders)
{
    // Videos in the folder and everywhere below it.
    OrderedMap<Counts> tree;
    // Videos lying in the folder itself.
    OrderedMap<Counts> direct;
    OrderedMap<QStringList> children;
    OrderedMap<QStringList> titles;
    const auto addTo = [](OrderedMap<QStringList> &map, const QString &key, const QString &member) {
        QStringList members = map.value(key);
        if (!members.contains(member)) {
            members.append(member);
            map.insert(key, members);
        }
    };
    for (const FoundVideo &video : videos) {
        QString folder = parentOf(video.path);
        Counts here = direct.value(folder);
        (video.recognised ? here.media : here.other) += 1;
        direct.insert(folder, here);
        for (;;) {
            Counts below = tree.value(folder);
            (video.recognised ? below.media : below.other) += 1;
            tree.insert(folder, below);
            if (video.recognised && video.title)
                addTo(titles, folder, *video.title);
            const QString parent = parentOf(folder);
            // The root gets its counts before the loop ends, but no link from its own parent, so a
            // descent cannot reach it from above. The second test ends the climb at the top of the
            // path if the root is never met.
            if (samePath(folder, video.root) || parent == folder)
                break;
            addTo(children, parent, folder);
            folder = parent;
        }
    }

    const QStringList catchAll{home, home + u"/Downloads"_s, home + u"/Desktop"_s, home + u"/Documents"_s};
    QList<DiscoveredFolder> result;
    const auto proposeFolder = [&](const QString &folder, bool strict) {
        const Counts counts = tree.value(folder);
        QStringList sorted = titles.value(folder);
        std::sort(sorted.begin(), sorted.end()); // code-unit order
        const bool inLibrary = std::any_of(libraryFolders.begin(), libraryFolders.end(),
            [&](const QString &configured) { return samePath(folder, configured) || within(folder, configured); });
        result.append(DiscoveredFolder{folder, strict, counts.media, counts.other, sorted, inLibrary});
    };
    std::function<void(const QString &)> select = [&](const QString &folder) {
        // The counts include everything below, so zero recognised videos rules out the whole
        // branch.
        const Counts *counts = tree.find(folder);
        if (!counts || counts->media == 0)
            return;
        // The home folder is not proposed itself: the choice moves on to its children, even when
        // all its videos are recognised.
        const bool isHome = !home.isEmpty() && samePath(folder, home);
        if (!isHome && counts->other == 0) {
            proposeFolder(folder, catchAll.contains(folder));
            return;
        }
        // Recognised videos lie directly here and unrecognised ones here or below, so the folder
        // is taken whole with the strict flag and its subfolders are not tried separately.
        if (!isHome && direct.value(folder).media > 0) {
            proposeFolder(folder, true);
            return;
        }
        for (const QString &child : children.value(folder))
            select(child);
    };
    for (const QString &root : roots)
        select(root);

    QSet<QString> seen;
    // A starting folder inside another can be chosen twice, once on the way down from the outer
    // one and once by itself.
    result.removeIf([&](const DiscoveredFolder &folder) {
        if (seen.contains(folder.path))
            return true;
        seen.insert(folder.path);
        return false;
    });
    std::stable_sort(result.begin(), result.end(),
        [](const DiscoveredFolder &a, const DiscoveredFolder &b) { return a.mediaCount > b.mediaCount; });
    return result;
}

} // namespace vidarium
