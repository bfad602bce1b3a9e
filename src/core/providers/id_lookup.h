#pragma once

#include "models/media_info.h"
#include "net/net.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// A title found by an id a service gave it, without a search: for ids written beside the files and
// for links the user pastes.
namespace vidarium {

enum class IdService { imdb, tmdb, tvdb, tvmaze };

// "IMDb", "TMDB", "TVDB", "TVmaze": as the user reads it.
QString serviceLabel(IdService service);

// The title with `id` ("tt0133093" for IMDb, the number for the others) at `service`. `kind` is the
// kind expected; the answer's kind is what the service says, which may differ. IMDb ids go to
// Cinemeta (the expected kind first, then the other) and then to TVmaze; TVmaze and TVDB ids to
// TVmaze's show lookup; TMDB ids to TMDB with `tmdbCredential`. Nothing when the service does not
// know the id, or for a TMDB id without a credential. Throws when a service cannot be asked, and
// when it answers in a shape it never gives (an unknown id is its 404).
QCoro::Task<MediaInfoPtr> lookupById(
    IdService service, QString id, MediaKind kind, net::Session session, QString tmdbCredential = {});

// The title with the TMDB number `number` in TMDB's catalogue of `kind` alone, as a link to its page
// names it: the other catalogue's title of that number is another title. Nothing without a
// credential or when TMDB does not know it; throws when TMDB cannot be asked.
QCoro::Task<MediaInfoPtr> lookupTmdbTitle(QString number, MediaKind kind, net::Session session, QString tmdbCredential);

namespace id_lookup_detail {
// A TVmaze show document as a series; nothing when it is not a show.
std::optional<MediaInfo> showInfo(const boost::json::value &show);
} // namespace id_lookup_detail

} // namespace vidarium
