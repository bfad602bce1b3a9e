#pragma once

#include "library/library.h"
#include "store/store.h"

#include <QStringList>

#include <memory>

// Opening the one Library of a command, as the application does, and following its progress.
namespace vidarium::cli {

#define VIDARIUM_DATA_DIR_NOTE "\n  --data-dir DIR   use DIR instead of this user's data folder.\n"

// Whether a command may save: an editing one is the data folder's one editor while it runs.
enum class LibraryUse { edits, readsOnly };

// Takes "--data-dir DIR" and "--cache-dir DIR" (where a scan keeps its listing for the next start;
// with another data folder, none unless given) from args. No first scan: each command scans when it needs to. A key in
// VIDARIUM_TMDB_KEY takes the place of the stored one for every lookup of this run. Warns on
// stderr about each data file that could not be read whole.
std::shared_ptr<Library> openLibrary(QStringList &args, LibraryUse use = LibraryUse::edits);

// The action a command was given ("list", "test"), whatever options stand before it: it decides
// whether the command edits.
QString actionOf(QStringList args);

// One warning line on stderr per data file the store could not read whole.
void warnAboutUnreadFiles(const Store &store);

// The progress line as the screens show it, on standard error, each new state once.
void reportProgress(Library &library);

} // namespace vidarium::cli
