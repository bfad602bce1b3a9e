#include "startup/startup.h"

#include "library/listing_cache.h"

namespace vidarium {

QCoro::Task<std::shared_ptr<Library>> startLibrary(StartupOptions options)
{
    StoreOpening opening;
    opening.directory = options.dataDirectory;
    opening.access = options.access;
    opening.lockWait = options.lockWait;
    auto opened = Store::open(std::move(opening));
    std::shared_ptr<Store> store = co_await std::move(opened);
    auto library = std::make_shared<Library>(store);
    const QString cacheFolder =
        options.cacheDirectory.value_or(options.dataDirectory ? QString() : defaultListingCacheFolder());
    if (!cacheFolder.isEmpty())
        library->setListingCache(cacheFolder + u'/' + QStringView(listingCacheName));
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
