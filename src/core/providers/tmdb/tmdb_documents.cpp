/*
 * Turns TMDB's JSON answers into candidates and media records. Movie and TV documents go through
 * the same code, which tries the movie's field name and then the TV one. Details are read in two
 * steps: detailsKeys takes out the IMDb id, so that the caller can fetch more with it, and
 * detailsInfo then merges the same document, those keys and what that fetch gave.
 */
#include "providers/tmdb/tmdb_documents.h"

#include "providers/runtime_text.h"
#include "json/json_fields.h"

#include <algorithm>

namespace vidarium::tmdb {
namespace {

using namespace Qt::Literals::StringLiterals;

// The first of two fields that is present (the movie field, then its TV counterpart).
std::optional<QString> eitherText(const json::Fields &fields, std::string_view first, std::string_view second)
{
    // Presence decides, not content: once the first field is there, the second is not consulted,
    // even if the first turns out empty.
    if (fields.has(first))
        return fields.text(first);
    return fields.text(second);
}

QString imageAddress(const QUrl &images, const char *size, const QString &path)
{
    // No separator is added between the parts, so `size` has to start with a slash and `path` has
    // to bring its own: "/t/p/w342" and "/a.jpg" give "/t/p/w342/a.jpg".
    return images.toString(QUrl::RemoveQuery | QUrl::StripTrailingSlash) + QString::fromLatin1(size) + path;
}

} // namespace

std::optional<int> yearOf(const QString &date)
{
    // Without this check "99" would pass as the year 99, since left(4) returns a shorter text
    // whole. "1999-03-30" gives 1999; four characters that are not a number give nothing.
    if (date.size() < 4)
        return std::nullopt;
    bool ok = false;
    const int year = date.left(4).toInt(&ok);
    return ok ? std::optional<int>(year) : std::nullopt;
}

QList<Candidate> searchCandidates(const boost::json::value &document, MediaKind kind, const QUrl &images)
{
    const bool movies = kind == MediaKind::movie;
    QList<Candidate> candidates;
    const json::Fields answer(document, u"TMDB's search"_s);
    const boost::json::array *results = answer.array("results");
    if (!results)
        return candidates;
    for (std::size_t position = 0; position < std::min<std::size_t>(results->size(), 10); ++position) {
        const json::Fields hit((*results)[position], answer.source());
        Candidate candidate;
        // The catalogue is part of the id ("tmdb:tv:1399") because details are asked for by
        // catalogue and number; tmdb::detailsRequest splits the id at the colons to build its
        // path.
        candidate.id =
            u"tmdb:"_s + (movies ? u"movie"_s : u"tv"_s) + u':' + QString::number(hit.integer("id").value_or(0));
        candidate.title = eitherText(hit, "title", "name").value_or(QString());
        candidate.year = yearOf(eitherText(hit, "release_date", "first_air_date").value_or(QString()));
        candidate.kind = kind;
        if (const auto poster = hit.text("poster_path"))
            candidate.posterUrl = imageAddress(images, "/t/p/w342", *poster);
        candidate.hint = eitherText(hit, "original_title", "original_name");
        // Positions count from 0, so the first hit gets 500 and the tenth 5000.
        candidate.rank = static_cast<int>(position + 1) * 500;
        candidates.append(candidate);
    }
    return candidates;
}

DetailsKeys detailsKeys(const boost::json::value &document)
{
    const json::Fields answer(document, u"TMDB's details"_s);
    DetailsKeys keys;
    keys.imdbId = answer.text("imdb_id");
    // The id is looked for at the top of the document first, then among the external ids that
    // detailsRequest has TMDB append to the answer.
    if (!keys.imdbId) {
        if (const auto external = answer.object("external_ids"))
            keys.imdbId = external->text("imdb_id");
    }
    // An empty id counts as none; otherwise the provider would ask IMDb's services for it and
    // detailsInfo would use it as the title's id.
    if (keys.imdbId && keys.imdbId->isEmpty())
        keys.imdbId.reset();
    keys.date = eitherText(answer, "release_date", "first_air_date").value_or(QString());
    keys.runningTime = answer.number("runtime");
    if (!keys.runningTime) {
        if (const boost::json::array *perEpisode = answer.array("episode_run_time");
            perEpisode && !perEpisode->empty()) {
            // Fields reads members by name, so the array's first element is wrapped in an object
            // to be read like any other number. [45, 60] gives 45.
            const boost::json::object holder{{"first", perEpisode->front()}};
            keys.runningTime = json::Fields(holder, answer.source()).number("first");
        }
    }
    return keys;
}

MediaInfo detailsInfo(const boost::json::value &document, const DetailsKeys &keys, const Candidate &candidate,
    const std::optional<MediaInfo> &fromImdb, const QUrl &images)
{
    const json::Fields answer(document, u"TMDB's details"_s);
    MediaInfo info;
    // Copied before TMDB's own rating is appended, which keeps IMDb's ratings at the front of the
    // list.
    if (fromImdb)
        info.ratings = fromImdb->ratings;
    // An average of 0 is taken as no rating and left out.
    if (const auto votes = answer.number("vote_average"); votes && *votes > 0)
        info.ratings.append({u"TMDB"_s, *votes});
    // The IMDb id is preferred as the record's id; the "tmdb:..." id of the candidate stays only
    // when there is none.
    info.id = keys.imdbId.value_or(candidate.id);
    info.imdbId = keys.imdbId;
    info.title = eitherText(answer, "title", "name").value_or(candidate.title);
    // A date of four characters or more decides alone, even when no year can be read from it. The
    // year found by the search stands in only for a shorter or missing date.
    info.year = keys.date.size() >= 4 ? yearOf(keys.date) : candidate.year;
    info.kind = candidate.kind;
    if (const auto poster = answer.text("poster_path"))
        info.posterUrl = imageAddress(images, "/t/p/w500", *poster);
    else if (fromImdb)
        info.posterUrl = fromImdb->posterUrl;
    if (const auto overview = answer.text("overview"); overview && !overview->isEmpty())
        info.summary = overview;
    else if (fromImdb)
        info.summary = fromImdb->summary;
    if (const boost::json::array *genres = answer.array("genres")) {
        for (const boost::json::value &genre : *genres) {
            if (const auto name = json::Fields(genre, answer.source()).text("name"))
                info.genres.append(*name);
        }
    }
    // A running time of 0 counts as missing, so IMDb's text can take its place.
    if (keys.runningTime && *keys.runningTime > 0)
        info.runtime = runtimeText(*keys.runningTime);
    else if (fromImdb)
        info.runtime = fromImdb->runtime;
    return info;
}

} // namespace vidarium::tmdb
