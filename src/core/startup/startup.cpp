#include "startup/startup.h"

#include "async/settle.h"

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
    auto restoring = library->restoreAccess();
    co_await std::move(restoring);
    if (options.firstScan && store->settings().setupDone && !store->settings().folders.isEmpty())
        startDetached(library->scan()); // a failed final save is saved again by the next scan
    co_return library;
}

} // namespace vidarium
