#pragma once

#include "filename_parser/id_tokens.h"
#include "models/media_file.h"
#include "models/media_info.h"
#include "providers/id_lookup.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The ids written beside a title's files: in an .nfo file, in the file's name or in its folder's.
// They say which title the files hold, better than a search can.
namespace vidarium {

// The id a title's files give, and where it was read.
struct DiskId {
    IdService service = IdService::imdb;
    QString id; // "tt0133093", or the number
    QString place; // "movie.nfo", "tvshow.nfo", the .nfo's name, "folder name" or "file name"
    bool fromNfo = false;

    // "the IMDb id in movie.nfo", "the TMDB id in the folder name"
    QString description() const;
    // "imdb:tt0133093": what a resolution is remembered by.
    QString lookupKey() const;
    friend bool operator==(const DiskId &, const DiskId &) = default;
};

// What the folders of one listing hold that is not a video: the .nfo files, by folder.
using NfoNames = QHash<QString, QStringList>; // folder (as parentFolder gives it) -> file names

// Whether a name has a bracket an id token could open with: most names have none.
bool mayHoldIdToken(QStringView name);

// The folder part of a path, as the listing spells it; empty when there is none.
QStringView parentFolder(QStringView path);

// The folder that stands for a file's title: its own folder, the one above a "Season 2" folder for
// an episode, the one above "VIDEO_TS" for a disc.
QString titleFolder(const MediaFile &file);
QStringView titleFolderView(const MediaFile &file); // a view into the file's path
// The same as the user reads it, in the system's separators.
QString shownTitleFolder(const MediaFile &file);

struct DiskIdFinding {
    std::optional<DiskId> id;
    QStringList conflicts; // readable, each naming where and which service
    QStringList badNfos; // "<path>: <why>"
    QStringList unresolvable; // TMDB ids with no key to ask TMDB
};

// The id of the title made of `files`, reading their .nfo files (blocking: for a pool thread).
// `singleTitle` says whether a title folder holds this title only: only then do its name and its
// movie.nfo or tvshow.nfo speak for the title. An .nfo id wins over a file name's, which wins over
// a folder name's; two ids of one service at one level cancel each other.
DiskIdFinding findDiskId(const QList<MediaFile> &files, const NfoNames &nfoNames,
    const std::function<bool(const QString &titleFolder)> &singleTitle, bool tmdbKey);

// Whether `info` is the title `id` names, as far as can be told; `resolved` maps lookup keys to
// the ids earlier resolutions gave (for TVDB and TVmaze ids, which a match does not carry).
bool namesTitle(const MediaInfo &info, const DiskId &id, const QHash<QString, QString> &resolved);

} // namespace vidarium
