#pragma once

#include "library/library.h"
#include "store/store.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

#include <memory>
#include <optional>

// Start-up of the core as every front end does it: the one Store and the one Library on it, and
// the first scan when there is something to scan.
namespace vidarium {

struct StartupOptions {
    std::optional<QString> dataDirectory; // the user's data folder when absent
    // Where the last listing is kept for the next start: the user's cache folder when absent and
    // the data folder is the user's own; with another data folder, only when given.
    std::optional<QString> cacheDirectory;
    // Show the wall from that listing at the first scan; otherwise it is only kept, not read.
    bool showKeptListing = true;
    bool firstScan = true; // start a scan when setup is done and folders exist
    StoreAccess access = StoreAccess::edit;
    std::chrono::milliseconds lockWait = defaultLockWait;
};

// Opens the store, creates the one Library on it, restores folder access and, when setup is done
// and folders are configured, starts the first scan without waiting for it (it is listing when
// this returns). Throws when the data folder cannot be found or created, or stays in use by another
// editor (DataFolderInUse).
QCoro::Task<std::shared_ptr<Library>> startLibrary(StartupOptions options = {});

// Starts a normal scan without waiting for it when setup is done and folders are configured; it is
// listing when this returns. For a caller that puts its screen up between opening and scanning.
// True when a scan was started.
bool startFirstScan(const std::shared_ptr<Library> &library);

} // namespace vidarium
