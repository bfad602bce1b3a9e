#pragma once

#include "library/disk_ids.h"
#include "models/library_item.h"
#include "models/media_file.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vidarium {

// One title of the current scan: the video files that share one query key. A value: the Library
// replaces a group with a changed copy, so whoever holds one keeps a consistent picture.
struct Group {
    QString key;
    ParsedName parsed; // of the first file that made the group
    QList<MediaFile> files;
    MediaInfoPtr info;
    double score = 0;
    ItemStatus status = ItemStatus::pending;
    std::optional<QString> error;
    // The group as one item of the wall, files in episode order and facts worked out: made
    // whenever the group is, so that building the items costs no sorting and no normalising.
    LibraryItem item;
    bool strictOnly = false; // every file lies in a strict folder (kept with the item)
    int order = 0; // its place in the grouping it came from
    // The id its files give, worked out anew at every scan; looked up instead of searching.
    std::optional<DiskId> diskId;
    // How `info` was found: "search", "pinned", or the place of `diskId`.
    QString matchedBy;

    // Hidden while it waits for identification in strict folders only.
    bool shown() const { return !(status == ItemStatus::pending && strictOnly); }
};

using GroupPtr = std::shared_ptr<const Group>;

} // namespace vidarium
