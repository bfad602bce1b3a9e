#pragma once

#include "models/library_item.h"
#include "models/ordered_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The texts and groupings the detail dialog builds from an item, and the texts of its trash
// questions. `trashName` is the system trash as the platform names it.
namespace vidarium::detail_dialog {

// Year, kind and running time, those that apply, joined with " · ".
QString metaLine(const LibraryItem &item);
// What stands in for the ratings and summary while the item has no info.
QString withoutInfoText(const LibraryItem &item);
QString filesHeading(qsizetype fileCount);

// The files of a series by season, in the order each season first occurs; the files without a
// season last, under no number. Empty when the list shows no headers (a movie, or fewer than two
// seasons).
struct FileGroup {
    std::optional<int> season;
    QList<MediaFile> files;
};
QList<FileGroup> seasonGroups(const LibraryItem &item);
// "Season 2 · 5 episodes"; "Other" for the files without a season.
QString groupHeading(const FileGroup &group);

// "S01E02 · " for an episode of a series, else nothing.
QString episodeTag(const ParsedName &parsed);
QString fileName(const QString &path);
// The path without its last component; a root stays as written.
QString folderOf(const QString &path);
// The subtitle's start, before the folder: "S01E02 · 1 MB · ".
QString fileFacts(const MediaFile &file);
QString fileSubtitle(const MediaFile &file);

// The action buttons' texts, and the labels naming what a trash question moves.
QString fixMatchText(const LibraryItem &item);
// Empty when the info gives no web page.
QString webPageText(const LibraryItem &item);
QString deleteAllText(const LibraryItem &item);
QString deleteAllLabel(const LibraryItem &item);
QString seasonLabel(int season, const QString &title);

// The confirmation: its title, the line above the names, the names (at most eight, each after a
// bullet) and the line for those beyond (empty when there are none).
QString confirmTitle(const QString &label, const QString &trashName);
QString confirmContent(const QList<MediaFile> &files, const QString &trashName);
QStringList confirmNames(const QList<MediaFile> &files);
QString confirmMore(qsizetype fileCount);

// The failure dialog's title and one "name: reason" line per failure, in the map's order.
QString failureTitle(qsizetype failedCount, const QString &trashName);
QStringList failureLines(const OrderedMap<QString> &failures);
// Why the file at `path` could not be moved, in words, for a line that names the file already: a
// trash error's text ("FileSystemError: MESSAGE, path = 'PATH'") gives its message alone, without
// the system's own mention of the path ("Error trashing file PATH: MESSAGE"); any other text stays.
QString trashReason(const QString &path, const QString &failure);

} // namespace vidarium::detail_dialog
