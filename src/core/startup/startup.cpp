#include "startup/startup.h"

#include <QPointer>

namespace vidarium {
namespace {

// A scan nobody waits for: its failure must not escape an un-awaited task.
QCoro::Task<> scanQuietly(QPointer<Library> library)
{
    if (!library)
        co_return;
    try {
        auto scanning = library->scan();
        co_await std::move(scanning);
    } catch (...) {
        // a failed final save is saved again by the next scan
    }
}

} // namespace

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
        scanQuietly(library.get());
    co_return library;
}

} // namespace vidarium
