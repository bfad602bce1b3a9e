#pragma once

#include "library/folder_listing.h"
#include "matcher/matcher.h"
#include "models/library_item.h"
#include "models/media_file.h"
#include "models/ordered_map.h"
#include "net/net.h"
#include "store/store.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vidarium {

// One title of the current scan: the video files that share one query key.
struct Group {
    QString key;
    ParsedName parsed; // of the first file that made the group
    QList<MediaFile> files;
    MediaInfoPtr info;
    double score = 0;
    ItemStatus status = ItemStatus::pending;
    std::optional<QString> error;
};

using GroupPtr = std::shared_ptr<Group>;

// The one observable model behind the screens: the titles found in the configured folders, kept
// in step with the disk and with what identification has learned. Notifies (`changed`) after every
// change a screen can see. Lives on the UI thread; everything asynchronous runs on its event loop.
class Library : public QObject {
    Q_OBJECT

public:
    explicit Library(std::shared_ptr<Store> store, QObject *parent = nullptr);

    // What is stored, to read; it changes only through the operations below.
    const Store &store() const { return *m_store; }

    // List, group, reuse what is stored and identify the rest with four concurrent lookups.
    // Ends early when a newer scan starts. Throws when the final save fails (the scan has ended).
    // The lookups of one scan share one network session: a service found unreachable twice in a row
    // is not asked again by that scan, and `cancelScan` aborts the requests in flight.
    QCoro::Task<> scan(bool refresh = false);
    // Ends the running scan soon: lookups in flight are aborted and leave their titles pending, no
    // new ones start, and what was identified is saved as at a normal end.
    void cancelScan();

    // A new provider for the current key: TMDB with one, keyless without; its requests belong to
    // `session` (a run's, or one of its own).
    std::shared_ptr<MetadataProvider> provider(net::Session session = {}) const;
    // Tests put a scripted provider in place of the real ones.
    using ProviderFactory =
        std::function<std::shared_ptr<MetadataProvider>(const QString &tmdbKey, net::Session session)>;
    void setProviderFactory(ProviderFactory factory) { m_providerFactory = std::move(factory); }

    // Identification through the store's caches; neither saves nor notifies.
    QCoro::Task<Identification> identifyCached(ParsedName name, Matcher &matcher);
    // Writes what identifyCached learned.
    QCoro::Task<> saveIdentifications() { return m_store->saveLibrary(); }

    // The titles as the screens show them: unidentified ones first, then one item per identified
    // title however many keys and files it has. Built on demand, kept until the next notification.
    const QList<LibraryItem> &items();

    // Edits: each changes the store, saves the file it touched, and notifies or scans.
    QCoro::Task<> fixMatch(LibraryItem item, Candidate candidate);
    QCoro::Task<QList<Candidate>> search(QString query);
    std::optional<int> myRating(const QString &id) const;
    QCoro::Task<> setMyRating(QString id, std::optional<int> rating);
    // Path to failure text for the files that could not be moved, in the order given.
    QCoro::Task<OrderedMap<QString>> trashFiles(QList<MediaFile> files);
    QCoro::Task<> addFolder(QString path);
    struct ProposedFolder {
        QString path;
        bool strict = false;
    };
    QCoro::Task<> addFolders(QList<ProposedFolder> folders);
    QCoro::Task<> removeFolder(QString path);
    QCoro::Task<> setFolderStrict(QString path, bool strict);
    QCoro::Task<> setTmdbKey(QString key);
    QCoro::Task<> completeSetup(std::optional<QString> tmdbKey = std::nullopt);
    QCoro::Task<> grantAccess(QString path);
    // At start-up: looks at every stored folder bookmark (a no-op where none are given).
    QCoro::Task<> restoreAccess();

    // Files of one item: by season, then episode (absent counts as 0), then path.
    static bool episodeOrder(const MediaFile &a, const MediaFile &b);

    bool scanning() const { return m_scanning; }
    int done() const { return m_done; }
    int total() const { return m_total; }
    std::optional<QString> message() const { return m_message; }
    int generation() const { return m_generation; }
    const OrderedMap<GroupPtr> &groups() const { return m_groups; }
    // The video files the latest listing left out because their names are not UTF-8.
    const SkippedNames &skippedNames() const { return m_skippedNames; }

signals:
    void changed();

protected:
    void notifyChanged();
    // The strict rule: a strict folder's files stay only when confidently identified.
    void applyStrict(const GroupPtr &group);

private:
    struct Run;
    QCoro::Task<> worker(std::shared_ptr<Run> run);
    // Folder edits end this way: their settings saved, then a normal scan waited for.
    QCoro::Task<> saveSettingsThenScan();
    void startSave();

    std::shared_ptr<Store> m_store;
    ProviderFactory m_providerFactory;
    OrderedMap<GroupPtr> m_groups;
    net::Session m_scanSession; // the running scan's
    int m_generation = 0;
    bool m_scanning = false;
    int m_done = 0;
    int m_total = 0;
    std::optional<QString> m_message;
    std::optional<QList<LibraryItem>> m_items;
    SkippedNames m_skippedNames;
};

} // namespace vidarium
