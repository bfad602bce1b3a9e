#pragma once

#include "models/media_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The last scan's listing, kept in the user's cache folder so that the next start shows the wall
// before the folders have been listed again. Only a hint: every scan lists the disk anew and the
// wall follows it; a file that cannot be read, or was written for other folders, is not used.
namespace vidarium {

struct CachedListing {
    QStringList folders; // the library folders, in their order
    QStringList strictFolders; // those of them that were strict
    QList<QList<MediaFile>> listed; // each folder's videos as its listing gave them

    // Whether it was listed for exactly these folders with these strict flags.
    bool isFor(const QStringList &libraryFolders, const QStringList &strict) const;
};

// Whether folders with these strict ones are exactly the library's folders with its strict ones.
bool listedFor(const QStringList &folders, const QStringList &strict, const QStringList &libraryFolders,
    const QStringList &libraryStrict);

// The file's name in the cache folder.
inline constexpr char16_t listingCacheName[] = u"listing.cache";

// The cache folder of this user and this program.
QString defaultListingCacheFolder();

// The bytes of the file: a header that names the format, its version and a checksum of the rest,
// then the folders with their files (texts as UTF-8, parsed names kept so that reading costs no
// parsing).
QByteArray encodeListing(const CachedListing &listing);
// None when the bytes are not one whole listing of this version.
std::optional<CachedListing> decodeListing(QByteArrayView bytes);

// None when the file is missing, unreadable, of another version, cut short or damaged.
std::optional<CachedListing> readListingCache(const QString &file);
// Replaces the file whole (a temporary file renamed over it), making its folder when needed.
// Empty text on success, else why not.
QString writeListingCache(const QString &file, const CachedListing &listing);

} // namespace vidarium
