#pragma once

#include "matcher/matcher.h"
#include "providers/service_request.h"

#include <boost/json/value.hpp>

#include <optional>

// IMDb's title suggestions: a search by text alone, filed under the query's first letter.
namespace vidarium::imdb_suggestions {

// The search for `query` as the service files it (trimmed, lower case); nothing for a blank one.
std::optional<ServiceRequest> request(const QUrl &base, const QString &query);

// The movies and series among the hits, in the service's order; people, episodes and games are
// left out. Throws json::FieldTypeError for a field of the wrong type.
QList<Candidate> candidates(const boost::json::value &document);

// The folder of a query: its first ASCII letter or digit, else "x".
QChar folder(const QString &query);

// The kind of an IMDb title type ("tvMiniSeries"); nothing for those that are neither.
std::optional<MediaKind> kindOfTitleType(const QString &type);

// The poster address sized for lists: 400 pixels wide at quality 75.
QString listPoster(const QString &imageUrl);

} // namespace vidarium::imdb_suggestions
