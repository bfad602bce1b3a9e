#pragma once

#include "library/library.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// Folder discovery: searching the whole computer for folders of movies and TV episodes, to propose
// them for the library.
namespace vidarium {

struct DiscoveryProgress {
    QString phase; // "Starting…", "Searching folders…" or "Checking titles…"
    int foldersSearched = 0;
    int videosFound = 0;
    int titlesChecked = 0;
    int titlesTotal = 0;

    friend bool operator==(const DiscoveryProgress &, const DiscoveryProgress &) = default;
};

// One proposed library folder.
struct DiscoveredFolder {
    QString path;
    bool strict = false; // hide the videos that are not recognised movies or episodes
    int mediaCount = 0;
    int otherCount = 0;
    QStringList titles; // distinct, in code-unit order
    bool inLibrary = false; // equals or lies inside a configured folder
};

// A video file the search found.
struct FoundVideo {
    QString path;
    QString root; // the starting folder it was found under
    qint64 size = 0;
    bool recognised = false;
    std::optional<QString> title;
};

// What a run saw, for telling why it proposes nothing.
struct DiscoverySummary {
    int videosFound = 0;
    int videosChecked = 0; // large enough, not personal, with a title
    int titlesChecked = 0;
    int lookupsFailed = 0;
    std::optional<QString> firstFailure;
};

// Searches the computer for folders with movies or TV episodes and proposes them, each with a
// strict flag. One run per engine; it never changes the configured folders itself.
class Discovery : public QObject {
    Q_OBJECT

public:
    explicit Discovery(Library &library, QObject *parent = nullptr);

    // Search, check the titles, propose. An empty list when cancelled. The lookups of a run share
    // one network session: a service found unreachable twice in a row is not asked again.
    QCoro::Task<QList<DiscoveredFolder>> run();
    // Stops at the next check point and aborts the lookups in flight.
    void cancel();
    bool isCancelled() const { return m_cancelled->load(); }
    const DiscoveryProgress &progress() const { return m_progress; }
    const DiscoverySummary &summary() const { return m_summary; }

    // Where a run starts unless told otherwise: the home folder, the public folder, the other drives.
    static QStringList defaultRoots();
    // Start from these folders instead (a share, one disk; tests).
    void setRoots(QStringList roots) { m_roots = std::move(roots); }

    // The search, the title grouping and the choice of folders are pure: on a pool thread.
    static QList<FoundVideo> findVideos(const QStringList &roots, const std::shared_ptr<std::atomic<bool>> &cancelled,
        const std::function<void(int folders, int videos)> &report);
    // The same, with the video files left out because their names are not UTF-8.
    struct VideoSearch {
        QList<FoundVideo> videos;
        SkippedNames skipped;
    };
    static VideoSearch searchVideos(const QStringList &roots, const std::shared_ptr<std::atomic<bool>> &cancelled,
        const std::function<void(int folders, int videos)> &report);
    // What the latest run's search left out.
    const SkippedNames &skippedNames() const { return m_skippedNames; }
    static QList<DiscoveredFolder> propose(const QStringList &roots, const QList<FoundVideo> &videos,
        const QString &home, const QStringList &libraryFolders);

signals:
    void progressChanged();

private:
    QCoro::Task<> classify(QList<FoundVideo> &videos);
    void publish(DiscoveryProgress progress);

    QPointer<Library> m_library;
    std::optional<QStringList> m_roots;
    DiscoveryProgress m_progress{QStringLiteral("Starting…")};
    DiscoverySummary m_summary;
    net::Session m_session;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    SkippedNames m_skippedNames;
};

} // namespace vidarium
