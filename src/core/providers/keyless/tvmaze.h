#pragma once

#include "models/media_info.h"
#include "providers/service_request.h"

#include <boost/json/value.hpp>

// TVmaze: what IMDb's services leave out of a series.
namespace vidarium::tvmaze {

// The show with the IMDb id.
ServiceRequest request(const QUrl &base, const QString &imdbId);

// Whether TVmaze is asked to complete these details: a series without a summary, a rating or a
// poster.
bool canComplete(const MediaInfo &info);

// `info` with its gaps filled from the show: the TVmaze rating when there is no rating, then the
// summary (HTML removed), the poster, the genres and the running time. An odd field ends the
// filling; what came before it stays. Never throws for the document's sake.
MediaInfo completed(MediaInfo info, const boost::json::value &show);

} // namespace vidarium::tvmaze
