#pragma once

#include "models/media_kind.h"
#include "providers/id_lookup.h"

#include <QString>

#include <optional>

// A title named by what the user pastes instead of a title to search for: an IMDb id, or the link
// of a title's page on IMDb, TMDB or TVmaze.
namespace vidarium {

struct PastedId {
    IdService service = IdService::imdb;
    QString id; // "tt0133093" for IMDb, the number for the others
    std::optional<MediaKind> kind; // what the link says: TMDB's catalogue, TVmaze's shows

    bool operator==(const PastedId &) const = default;
};

// The id that `text` (trimmed) names; nothing when it is any other text, to be searched as it is.
// Only the services' own hosts count, over http or https or with no scheme; the rest of a link
// (a language, a slug, sub-pages, a query, a fragment) is left aside.
std::optional<PastedId> parsePastedId(const QString &text);

} // namespace vidarium
