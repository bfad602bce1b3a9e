#pragma once

#include "models/media_info.h"
#include "providers/service_request.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <optional>

// Cinemeta: the details of an IMDb title, with its IMDb rating.
namespace vidarium::cinemeta {

// The meta document of a title.
ServiceRequest request(const QUrl &base, const QString &imdbId, MediaKind kind);

// The answer's meta object; nothing when the answer has none. Never throws.
const boost::json::object *meta(const boost::json::value &document);

// What the meta says beyond the title's name and year: the IMDb rating, summary, genres, running
// time and poster. The poster is read only when `knownPoster` is nothing, and taken from it
// otherwise. Throws json::FieldTypeError for a field of the wrong type.
MediaInfo details(const boost::json::object &meta, const std::optional<QString> &knownPoster);

// The IMDb rating, given as text or as a number; 0 and anything unreadable count as none.
std::optional<double> imdbRating(const boost::json::object &meta);

struct Naming {
    std::optional<QString> name;
    QString yearText; // "2008–2013", "1999", or empty
};
// The name and the year text of the meta. Throws json::FieldTypeError like details().
Naming naming(const boost::json::object &meta);

// The first four digits of a year text.
std::optional<int> firstYear(const QString &yearText);

} // namespace vidarium::cinemeta
