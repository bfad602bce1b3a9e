#include "startup/startup.h"

#include "platform_access/platform_access.h"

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

QCoro::Task<> Library::restoreAccess()
{
    const QPointer<Library> self(this);
    // A copy: the map may change while its entries are worked through.
    const QList<OrderedMap<QString>::Entry> entries = [&] {
        QList<OrderedMap<QString>::Entry> copy;
        for (const auto &entry : m_store->bookmarks)
            copy.append(entry);
        return copy;
    }();
    bool changedAny = false;
    for (const auto &entry : entries) {
        auto resolving = platform_access::resolve(entry.value);
        const std::optional<ResolvedBookmark> resolved = co_await std::move(resolving);
        if (!self)
            co_return;
        // Where a platform answers (not Linux or Windows): a moved folder follows its bookmark.
        if (resolved && resolved->path != entry.key) {
            const qsizetype at = m_store->folders.indexOf(entry.key);
            if (at >= 0)
                m_store->folders[at] = resolved->path;
            m_store->bookmarks.remove(entry.key);
            m_store->bookmarks.insert(resolved->path, entry.value);
            changedAny = true;
        }
    }
    if (changedAny) {
        auto saving = m_store->saveSettings();
        co_await std::move(saving);
    }
}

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
    if (options.firstScan && store->setupDone && !store->folders.isEmpty())
        scanQuietly(library.get());
    co_return library;
}

} // namespace vidarium
