#pragma once

#include "matcher/matcher.h"

#include <QUrl>

#include <boost/json/value.hpp>

#include <optional>

// TMDB's answers read into our records. `images` is the address of TMDB's image service. Each
// throws json::FieldTypeError for a field of the wrong type (or an answer that is not an object).
namespace vidarium::tmdb {

// The first ten hits of a search of one catalogue, as candidates of `kind`. TMDB gives no
// popularity rank: its own order stands in, 500 apart.
QList<Candidate> searchCandidates(const boost::json::value &document, MediaKind kind, const QUrl &images);

// What the details are read for before anything else is asked.
struct DetailsKeys {
    std::optional<QString> imdbId; // present and not empty
    QString date; // release or first air date, maybe empty
    std::optional<double> runningTime; // minutes: the movie's, else the first episode's
};
DetailsKeys detailsKeys(const boost::json::value &document);

// The details of `candidate` from its document (with its keys), completed by what IMDb's services
// gave for its IMDb id: their ratings come first, their poster, summary and running time stand in
// for those TMDB lacks.
MediaInfo detailsInfo(const boost::json::value &document, const DetailsKeys &keys, const Candidate &candidate,
    const std::optional<MediaInfo> &fromImdb, const QUrl &images);

// The year of a TMDB date ("1999-03-30"), when it begins with one.
std::optional<int> yearOf(const QString &date);

} // namespace vidarium::tmdb
