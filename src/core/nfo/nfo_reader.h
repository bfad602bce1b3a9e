#pragma once

#include "filename_parser/id_tokens.h"

#include <QByteArray>
#include <QString>

// The ids in a Kodi-style .nfo file beside a video ("movie.nfo", "<stem>.nfo", "tvshow.nfo"):
// read leniently, as real files are often broken XML, and never trusted for more than the ids.
namespace vidarium {

enum class NfoKind {
    unknown, // no root element this reader knows
    movie,
    tvshow,
    episode, // read, but gives no id: an episode's id is never its series'
};

struct NfoIds {
    NfoKind kind = NfoKind::unknown;
    NameIds ids;
    // The service of the <uniqueid default="true">, when the file names one with a usable id.
    QString preferred;
    bool fromUrl = false; // only a bare link gave the id (the "URL-only" form)

    friend bool operator==(const NfoIds &, const NfoIds &) = default;
};

// Files larger than this are not read: an .nfo is a few kilobytes.
inline constexpr qint64 largestNfo = qint64{1024} * 1024;

// The ids of an .nfo file's bytes: UTF-8 (a byte-order mark dropped), else Latin-1.
NfoIds readNfo(const QByteArray &bytes);

struct NfoFile {
    NfoIds read;
    QString problem; // why the file gave nothing: unreadable, too large, no id; empty when it did
};

// The file at `path`, at most `largestNfo` bytes of it.
NfoFile readNfoFile(const QString &path);

} // namespace vidarium
