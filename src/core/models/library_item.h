#pragma once

#include "models/media_file.h"
#include "models/media_info.h"
#include "models/parsed_name.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

namespace vidarium {

// One entry of the poster wall: one title with all of its files.
struct LibraryItem {
    QStringList keys; // query keys of the merged groups
    ParsedName parsed; // of the first group; stands in while there is no info
    QList<MediaFile> files; // never empty
    MediaInfoPtr info; // set exactly when status is matched
    ItemStatus status = ItemStatus::pending;
    std::optional<QString> error;

    MediaKind kind() const;
    QDateTime modified() const;
    QString title() const;
};

} // namespace vidarium
