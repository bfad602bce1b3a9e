#pragma once

#include "models/media_file.h"
#include "models/media_info.h"
#include "models/parsed_name.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

// The item the screens show: one title with all of its files, as the Library merges its groups.
namespace vidarium {

// What a screen sorts and searches an item by, worked out once whenever the title changes
// rather than at every sort.
struct TitleFacts {
    QString title; // the item's title, normalised
    QString parsedTitle; // the parsed title, normalised
    QString sortTitle; // the normalised title without one leading article
    std::optional<int> year; // of the info, else of the parsed name
    double rating = -1; // the info's primary rating; -1 when there is none
};

// One entry of the poster wall: one title with all of its files.
struct LibraryItem {
    QStringList keys; // query keys of the merged groups
    ParsedName parsed; // of the first group; stands in while there is no info
    QList<MediaFile> files; // never empty
    MediaInfoPtr info; // set exactly when status is matched
    ItemStatus status = ItemStatus::pending;
    std::optional<QString> error;
    std::shared_ptr<const TitleFacts> facts; // never null in the Library's items
    // How the title was identified ("search", "pinned", "movie.nfo", "folder name", ...), empty
    // while it is not; for a title identified by an id beside its files, the sentence that says so
    // ("Identified by the IMDb id in movie.nfo"), else empty.
    QString matchedBy;
    QString identifiedBy;

    // Stays the same while the item is the same title: the id of its info, else its group's key.
    // A title identified during a scan changes identity once, from key to id.
    QString identity() const { return info ? info->id : keys.value(0); }
    MediaKind kind() const;
    QDateTime modified() const;
    QString title() const;
};

} // namespace vidarium

// Every member moves as its bytes do: lists of items shift by memmove, not item by item.
Q_DECLARE_TYPEINFO(vidarium::LibraryItem, Q_RELOCATABLE_TYPE);
