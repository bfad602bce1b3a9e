#include "startup/startup.h"

#include "library/listing_cache.h"

#include <QtConcurrent/QtConcurrentRun>

namespace vidarium {
namespace {

// The kept listing read on the pool while the store opens: once however often start-up has to try
// again (another process keeps the data folder meanwhile), until a store opened and took it.
QFuture<std::optional<CachedGroups>> &pendingRead(const QString &file)
{
    static QString pendingFile;
    static QFuture<std::optional<CachedGroups>> pending;
    if (pendingFile != file || !pending.isValid()) {
        pendingFile = file;
        pending = QtConcurrent::run(readCachedGroups, file);
    }
    return pending;
}

} // namespace

QCoro::Task<std::shared_ptr<Library>> startLibrary(StartupOptions options)
{
    const QString cacheFolder =
        options.cacheDirectory.value_or(options.dataDirectory ? QString() : defaultListingCacheFolder());
    std::optional<QString> cacheFile;
    QFuture<std::optional<CachedGroups>> cacheReading;
    if (!cacheFolder.isEmpty()) {
        cacheFile = cacheFolder + u'/' + QStringView(listingCacheName);
        if (options.showKeptListing)
            cacheReading = pendingRead(*cacheFile);
    }
    StoreOpening opening;
    opening.directory = options.dataDirectory;
    opening.access = options.access;
    opening.lockWait = options.lockWait;
    auto opened = Store::open(std::move(opening));
    std::shared_ptr<Store> store = co_await std::move(opened);
    if (cacheFile && options.showKeptListing)
        pendingRead(*cacheFile) = {}; // the next start reads what this one's scans keep
    auto library = std::make_shared<Library>(store);
    library->setListingCache(cacheFile, std::move(cacheReading), options.showKeptListing);
    // Its first scan shows the kept wall; made meanwhile, while the screens load.
    if (store->settings().setupDone && !store->settings().folders.isEmpty())
        library->prepareCachedWall();
    auto restoring = library->restoreAccess();
    co_await std::move(restoring);
    if (options.firstScan)
        startFirstScan(library);
    co_return library;
}

bool startFirstScan(const std::shared_ptr<Library> &library)
{
    const StoredSettings &settings = library->store().settings();
    if (!settings.setupDone || settings.folders.isEmpty())
        return false;
    library->startScan(); // a failed final save is told, and saved again by the next scan
    return true;
}

} // namespace vidarium
