#pragma once

#include "models/library_item.h"

#include <QString>
#include <QStringList>

#include <optional>

// The texts the library page builds from data: the card's lines, the count, the folder chips and
// the progress line.
namespace vidarium::library_page {

// The year (if any), then what the status says, joined with " · ".
QString subtitle(const LibraryItem &item);
// What a screen reader says of a card: the title, the subtitle, then what the card shows over and
// under its poster (the rating badge as "IMDb 8.3", the personal rating), each after ", ".
QString accessibleName(const LibraryItem &item, std::optional<int> myRating);
// The Material Icons symbol standing in for a missing poster.
QString placeholderSymbol(ItemStatus status);
// "N titles", for one title too.
QString countText(int count);

// A folder's last path component, or the whole path when it has none.
QString folderLabel(const QString &path);
QString folderTooltip(const QString &path, bool strict);

// The progress line's text: the message, then done/total while the total is known.
QString progressText(const QString &message, int done, int total);

} // namespace vidarium::library_page
