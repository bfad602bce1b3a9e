#pragma once

#include "library/folder_listing.h"
#include "library/group.h"
#include "library/grouping.h"
#include "library/item_list.h"
#include "matcher/matcher.h"
#include "models/library_item.h"
#include "models/media_file.h"
#include "models/ordered_map.h"
#include "net/net.h"
#include "store/store.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// The library engine: the one observable model behind the screens. It keeps the titles of the
// library folders in step with the disk and with what identification learned, and makes every
// edit the user asks for.
namespace vidarium {

// What one notification is about, for a view that updates only that.
struct LibraryChange {
    bool everything = false; // the whole list may differ (a scan grouped the files anew)
    // Identities of the items that changed, appeared or went since the previous notification. A
    // title identified or merged is named by both its identity before and after.
    QSet<QString> items;
    // Which title became which: identity before -> identity now, for a title identified, merged,
    // matched anew or (by a refreshing scan) unidentified again. Only the Library knows this, as it
    // replaces the groups; a view that follows one title, or keeps a row in place, looks it up
    // here. A title split in two is renamed to the one of its first group.
    QHash<QString, QString> renamed;

    // Adds what a later change says, so that one change stands for both: renames chain (a key
    // that became an id that then became another id became that one).
    void unite(const LibraryChange &later);
    void rename(const QString &from, const QString &to);
    // The identity now of what was `identity` (itself when it was not renamed).
    QString now(const QString &identity) const { return renamed.value(identity, identity); }
};

// The one Library of the process, owned by start-up and shared by every screen. Screens read its
// items and properties and change it only through its operations; it notifies `changed` after
// every change a screen can see, so each screen follows it instead of keeping a copy of its own.
class Library : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool scanning READ scanning NOTIFY statusChanged)
    Q_PROPERTY(int done READ done NOTIFY statusChanged)
    Q_PROPERTY(int total READ total NOTIFY statusChanged)
    Q_PROPERTY(QString message READ messageText NOTIFY statusChanged)
    Q_PROPERTY(QStringList folders READ folders NOTIFY settingsChanged)
    Q_PROPERTY(QStringList strictFolders READ strictFolders NOTIFY settingsChanged)
    Q_PROPERTY(bool setupDone READ setupDone NOTIFY settingsChanged)
    Q_PROPERTY(bool hasTmdbKey READ hasTmdbKey NOTIFY settingsChanged)
    Q_PROPERTY(QStringList loadProblems READ loadProblems CONSTANT)

public:
    explicit Library(std::shared_ptr<Store> store, QObject *parent = nullptr);

    // What is stored, to read; it changes only through the operations below.
    const Store &store() const { return *m_store; }

    // List, group, reuse what is stored and identify the rest with four concurrent lookups.
    // Ends early when a newer scan starts. Throws when the final save fails (the scan has ended).
    // The lookups of one scan share one network session: a service found unreachable twice in a row
    // is not asked again by that scan, and `cancelScan` aborts the requests in flight.
    QCoro::Task<> scan(bool refresh = false);
    // A scan nobody waits for (start-up's first): its failure is told by `scanFailed` rather than
    // lost, for the library page to show as it shows a failed edit.
    void startScan(bool refresh = false);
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

    // Where each scan keeps its listing once the folders are listed, and from which the first scan
    // shows the wall before it lists them; none (the default): nothing is kept or read. `reading`:
    // readCachedGroups of that file, begun before the store was open. Without `shown`, the file is
    // only written (a front end with no wall to show).
    void setListingCache(
        std::optional<QString> file, QFuture<std::optional<CachedGroups>> reading = {}, bool shown = true);
    // Goes on to make the wall of the kept listing with what the store knows, on the pool, for the
    // first scan to show: start-up calls it once the store is open, so that it overlaps loading the
    // screens. The first scan calls it when nobody did.
    void prepareCachedWall();
    // How one folder is listed, on a pool thread: listVideos by default; tests put their own in place.
    using Lister =
        std::function<QList<MediaFile>(const QString &folder, bool strict, std::shared_ptr<ListingMemo> memo)>;
    void setLister(Lister lister) { m_lister = std::move(lister); }

    // The titles as the screens show them: unidentified ones first, then one item per identified
    // title however many keys and files it has. Built on demand from the groups' own items, kept
    // until something changes; a copy the caller keeps stays as it was.
    QList<LibraryItem> items();
    // The item with this identity (LibraryItem::identity), as items() has it; none when there is
    // no such item. For a view that updates only what a notification names.
    std::optional<LibraryItem> item(const QString &identity) { return m_items.item(m_groups, identity); }

    // Edits: each changes the store, saves the file it touched, and notifies or scans.
    QCoro::Task<> fixMatch(LibraryItem item, Candidate candidate);
    // The same with the title's details already known (a title found by its id): no request.
    QCoro::Task<> fixMatch(LibraryItem item, MediaInfoPtr info);
    QCoro::Task<QList<Candidate>> search(QString query) const;
    // What the fix-match field finds: the hits of a search for `text`, or, when it is an id or the
    // link of a title's page (parsePastedId), that one title looked up by its id, without a
    // search. `expected` is the kind to ask for first where the id does not say. Throws when the id
    // names no title, for a TMDB link without a TMDB key, and when a service fails.
    struct FoundTitles {
        QList<Candidate> hits;
        MediaInfoPtr named; // the title of a pasted id, the one hit; to be pinned with its details
    };
    QCoro::Task<FoundTitles> findTitles(QString text, MediaKind expected = MediaKind::movie) const;
    // The TMDB key of this process's id lookups in place of the stored one (the command line's).
    void setLookupKey(QString key) { m_lookupKey = std::move(key); }
    std::optional<int> myRating(const QString &id) const;
    // Every personal rating by info id: a copy another thread may read while this one edits.
    OrderedMap<int> myRatings() const;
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
    QString messageText() const { return m_message.value_or(QString()); }
    QStringList folders() const { return m_store->settings().folders; }
    QStringList strictFolders() const { return m_store->settings().strictFolders.values(); }
    bool setupDone() const { return m_store->settings().setupDone; }
    bool hasTmdbKey() const { return !m_store->settings().tmdbKey.isEmpty(); }
    // One text per data file that could not be read whole when the store was opened.
    QStringList loadProblems() const;
    int generation() const { return m_generation; }
    const OrderedMap<GroupPtr> &groups() const { return m_groups; }
    // The video files the latest listing left out because their names are not UTF-8.
    const SkippedNames &skippedNames() const { return m_skippedNames; }

signals:
    // After every change a screen can see; `change` says what it touched.
    void changed(const vidarium::LibraryChange &change);
    void statusChanged(); // scanning, done, total or message
    void settingsChanged(); // folders, strictFolders, setupDone or hasTmdbKey
    // A scan started by startScan failed (its final save); `text` says why.
    void scanFailed(const QString &text);

protected:
    // Notifies of everything marked since the last notification.
    void notifyChanged();
    void markChanged(const QString &identity);
    void markEverythingChanged();
    // Puts `group` in place of the group under its key (or drops the key when the group has no
    // files left), its item made anew, and marks what changed.
    void replaceGroup(std::shared_ptr<Group> group);

private:
    struct Run;
    QCoro::Task<> worker(std::shared_ptr<Run> run);
    // Folder edits end this way: their settings saved, then a normal scan waited for. A failed save
    // puts back the folder settings as `before` had them.
    struct FolderSettings;
    QCoro::Task<> saveSettingsThenScan(FolderSettings before);
    void startSave();

    std::shared_ptr<Store> m_store;
    ProviderFactory m_providerFactory;
    std::optional<QString> m_lookupKey;
    Lister m_lister = listVideos;
    std::optional<QString> m_listingCache;
    bool m_listingCacheTried = false; // only the first scan shows what it holds
    QFuture<std::optional<CachedGroups>> m_cacheReading;
    QFuture<std::optional<Grouping>> m_cachedWall;
    std::pair<QStringList, QStringList> m_cachedWallFolders; // folders and strict ones it is made for
    OrderedMap<GroupPtr> m_groups;
    net::Session m_scanSession; // the running scan's
    int m_generation = 0;
    bool m_scanning = false;
    int m_done = 0;
    int m_total = 0;
    std::optional<QString> m_message;
    ItemList m_items;
    LibraryChange m_pending; // marked since the last notification
    struct Published {
        bool scanning = false;
        int done = 0;
        int total = 0;
        QString message;
        QStringList folders;
        QStringList strictFolders;
        bool setupDone = false;
        bool hasTmdbKey = false;
    } m_published; // as the property signals last told it
    SkippedNames m_skippedNames;
    // Ids beside the files (by DiskId::lookupKey) to the ids of the titles they were found to be:
    // a TVDB or TVmaze id is not kept with a match, so this is what tells its title again.
    QHash<QString, QString> m_resolvedIds;
};

} // namespace vidarium
