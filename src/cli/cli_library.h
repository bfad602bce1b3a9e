#pragma once

#include "library/library.h"

#include <QStringList>

#include <memory>

// Opening the one Library of a command, as the application does, and following its progress.
namespace vidarium::cli {

#define VIDARIUM_DATA_DIR_NOTE "\n  --data-dir DIR   use DIR instead of this user's data folder.\n"

// Takes "--data-dir DIR" from args. No first scan: each command scans when it needs to. A key in
// VIDARIUM_TMDB_KEY takes the place of the stored one for every lookup of this run.
std::shared_ptr<Library> openLibrary(QStringList &args);

// The progress line as the screens show it, on standard error, each new state once.
void reportProgress(Library &library);

} // namespace vidarium::cli
