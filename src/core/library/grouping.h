#pragma once

#include "library/disk_ids.h"
#include "library/folder_listing.h"
#include "library/group.h"
#include "library/item_list.h"
#include "models/media_file.h"
#include "models/ordered_map.h"
#include "store/store_format.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Turning a scan's listing into the groups of the wall: pure functions on plain values, for pool
// threads, since they touch every file and every title.
namespace vidarium {

// The part of a grouping that needs only the listing: files by path (a strict folder's copy gives
// way to another folder's), the candidates grouped by query key in order of their first file.
struct CollectedGroups {
    std::vector<std::shared_ptr<Group>> groups;
};
CollectedGroups collectGroups(const QList<QList<MediaFile>> &listed);

struct Grouping {
    OrderedMap<GroupPtr> groups;
    ItemList items; // the wall's items of those groups, built whole
    QHash<QString, QString> renamed; // titles whose identity the new grouping changed
    bool everything = true; // there were no groups before, or too many changed to name
    QSet<QString> changed; // otherwise: the titles that went, came or differ from before
    SkippedNames idReport; // what the ids beside the files did
};

// What a listing learned of the ids written beside its files, and what earlier scans resolved.
struct DiskIdInput {
    NfoNames nfoNames; // the .nfo files the listing met
    bool bracketFolders = false; // a folder's name may hold an id token
    QHash<QString, QString> resolved; // lookup keys of ids to the ids of the titles they gave
    bool tmdbKey = false;
};

// What the store knows and the ids on disk applied to collected groups, each group's item made,
// the item list built, and what differs from the `previous` groups worked out.
Grouping finishGrouping(CollectedGroups collected, const StoredLibrary &stored, const OrderedMap<GroupPtr> &previous,
    bool refresh, const DiskIdInput &ids = {});

// The last scan's listing read from its cache file and collected, with the folders it was made for.
struct CachedGroups {
    QStringList folders;
    QStringList strictFolders;
    CollectedGroups collected;
};
// None when the file cannot be used (see readListingCache).
std::optional<CachedGroups> readCachedGroups(const QString &file);

} // namespace vidarium
