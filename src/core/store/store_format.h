#pragma once

#include "models/media_info.h"
#include "models/ordered_map.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

// The two data files' contents and their JSON forms, as pure functions.
namespace vidarium {

struct StoredSettings {
    QStringList folders;
    OrderedSet strictFolders;
    OrderedMap<QString> bookmarks;
    QString tmdbKey; // trimmed; empty text for none. Never written to settings.json.
    bool setupDone = false;
};

struct StoredLibrary {
    OrderedMap<MediaInfoPtr> matches; // a null pointer is an entry without a match
    OrderedSet pinned;
    OrderedMap<double> scores;
    OrderedMap<int> myRatings;
};

// How much of an existing file could be taken.
enum class ReadState {
    missing, // there was no file
    whole, // every key was read
    // The file exists but could not be read, reading stopped at a value of the wrong type, or a key
    // was given twice in one object (its last value is taken, the earlier ones are not).
    partial,
};

template <typename Data>
struct Parsed {
    Data data;
    ReadState state = ReadState::missing;
    bool isJson = false; // the bytes are one JSON document by the strict rules
    QString problem; // the first reason the file was not read whole
};

// Reading takes keys in a fixed order and stops at the first value of the wrong type; what was
// read before it stays. A key given twice keeps its last value. Bytes that are not a JSON object
// give the defaults.
Parsed<StoredSettings> parseSettings(const QByteArray &bytes);
Parsed<StoredLibrary> parseLibrary(const QByteArray &bytes);
// The same from bytes that stay readable to the end. `consumed(n)` is told as reading passes the
// first n bytes: they are not needed again soon, and their memory may be handed back.
Parsed<StoredLibrary> parseLibrary(std::string_view bytes, const std::function<void(std::size_t)> &consumed);

// With `keepPlainKey` the file keeps settings.tmdbKey as the plain "tmdbKey" an earlier version
// wrote, for as long as the protected storage has not taken it.
QByteArray settingsText(const StoredSettings &settings, bool keepPlainKey = false);
QByteArray libraryText(const StoredLibrary &library);
// The same text in pieces of bounded size, handed to `sink` in order, for writing the file without
// holding it whole. False when the sink refused a piece; nothing more is made after it.
bool writeLibraryText(const StoredLibrary &library, const std::function<bool(std::string_view)> &sink);

} // namespace vidarium
