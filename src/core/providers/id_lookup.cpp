/*
 * Turns an id given by one of four services into a title's details, asking web services one after
 * another until one knows it. An IMDb id goes to Cinemeta under both kinds and then to TVmaze,
 * TVmaze and TVDB ids both lead to a TVmaze show document, and a TMDB number is tried in the
 * catalogues listed. A missing document means "unknown here" and moves the search on or ends it
 * with a null pointer. An exception from a main request ends the lookup and reaches the caller;
 * one from a request that merely adds details is swallowed.
 */
#include "providers/id_lookup.h"

#include "providers/keyless/cinemeta.h"
#include "providers/keyless/tvmaze.h"
#include "providers/tmdb/tmdb_documents.h"
#include "providers/tmdb/tmdb_requests.h"
#include "settings/settings.h"
#include "json/json_fields.h"

#include <QUrlQuery>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

MediaKind otherKind(MediaKind kind)
{
    return kind == MediaKind::series ? MediaKind::movie : MediaKind::series;
}

// Parameters are taken by value, here and in the coroutines below, so that they live in the
// coroutine's frame: a reference could dangle once the caller goes on while the request is under
// way.
QCoro::Task<std::optional<boost::json::value>> fetch(ServiceRequest request, net::Session session)
{
    auto fetching = net::getJson(std::move(request.url), std::move(request.headers), std::move(session));
    co_return co_await std::move(fetching);
}

// TVmaze answers these lookups with a show or not at all (404).
json::FieldTypeError notAShow()
{
    return json::FieldTypeError{u"Unexpected answer from TVmaze: not a show"_s};
}

// Without a key the address is the path alone, as for "/shows/82"; with one, the value goes into
// the query.
ServiceRequest tvmazeRequest(const QString &path, const QString &key = {}, const QString &value = {})
{
    QUrl url = serviceAddress(settings::tvmazeUrl(), path);
    if (!key.isEmpty()) {
        QUrlQuery query;
        // QUrlQuery expects text that is already percent-encoded. A '+' in the value thus goes out
        // as %2B, not as a plus that a server may read as a space.
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
        url.setQuery(query);
    }
    return {url, {}};
}

// Cinemeta's details of an IMDb title of `kind`; nothing when Cinemeta has no such title of that
// kind. A series is completed from `show` when given, else from TVmaze (its failures swallowed).
QCoro::Task<std::optional<MediaInfo>> fromCinemeta(
    QString imdbId, MediaKind kind, std::optional<boost::json::value> show, net::Session session)
{
    auto fetching = fetch(cinemeta::request(settings::cinemetaUrl(), imdbId, kind), session);
    const std::optional<boost::json::value> document = co_await std::move(fetching);
    // An answer of another shape is a failure, not an unknown id: the user would be told the
    // title does not exist.
    if (document)
        json::Fields(*document, u"Cinemeta"_s).object("meta");
    // Points into `document`, which therefore has to stay alive and unchanged until the last use
    // of `meta`.
    const boost::json::object *meta = document ? cinemeta::meta(*document) : nullptr;
    if (!meta)
        co_return std::nullopt;
    MediaInfo info = cinemeta::details(*meta, std::nullopt);
    const cinemeta::Naming naming = cinemeta::naming(*meta);
    // Set before canComplete, which accepts only a series; cinemeta::details leaves the kind to
    // its caller.
    info.kind = kind;
    if (tvmaze::canComplete(info)) {
        // A show passed in saves a second request for the same document. The one fetched here may
        // be missing or fail, and Cinemeta's data then stands alone.
        if (!show) {
            try {
                auto looking = fetch(tvmaze::request(settings::tvmazeUrl(), imdbId), session);
                show = co_await std::move(looking);
            } catch (const std::exception &) {
                // TVmaze only completes the details
            }
        }
        if (show)
            info = tvmaze::completed(std::move(info), *show);
    }
    info.id = imdbId;
    info.imdbId = imdbId;
    // A missing or empty name gives way to the id, so the title is not blank unless the id is.
    info.title = naming.name && !naming.name->isEmpty() ? *naming.name : imdbId;
    info.year = cinemeta::firstYear(naming.yearText);
    co_return info;
}

// A TVmaze show: through Cinemeta when it names its IMDb id (for the IMDb rating, the id every
// other path gives), else from TVmaze alone.
QCoro::Task<MediaInfoPtr> fromShow(std::optional<boost::json::value> show, net::Session session)
{
    if (!show)
        co_return MediaInfoPtr();
    // Nothing here means a document arrived but is no show, which is thrown as an error; an
    // unknown id already returned a null pointer above.
    std::optional<MediaInfo> info = id_lookup_detail::showInfo(*show);
    if (!info)
        throw notAShow();
    if (info->imdbId) {
        // The show goes along so that it is not fetched again. If Cinemeta does not know the
        // title, the TVmaze data below is used; if Cinemeta fails, the exception goes to the
        // caller.
        auto completing = fromCinemeta(*info->imdbId, MediaKind::series, show, session);
        if (std::optional<MediaInfo> full = co_await std::move(completing))
            co_return std::make_shared<const MediaInfo>(std::move(*full));
    }
    co_return std::make_shared<const MediaInfo>(std::move(*info));
}

QCoro::Task<MediaInfoPtr> fromImdb(QString imdbId, MediaKind kind, net::Session session)
{
    // The expected kind comes first, so a right guess costs one Cinemeta request and a wrong one
    // two. Only an empty answer leads to the next kind; an exception ends the lookup.
    for (const MediaKind asked : {kind, otherKind(kind)}) {
        auto fetching = fromCinemeta(imdbId, asked, std::nullopt, session);
        if (std::optional<MediaInfo> info = co_await std::move(fetching))
            co_return std::make_shared<const MediaInfo>(std::move(*info));
    }
    auto looking = fetch(tvmaze::request(settings::tvmazeUrl(), imdbId), session);
    std::optional<boost::json::value> show = co_await std::move(looking);
    if (!show)
        co_return MediaInfoPtr();
    std::optional<MediaInfo> info = id_lookup_detail::showInfo(*show);
    if (!info)
        throw notAShow();
    info->id = imdbId; // the id asked for stands, whatever TVmaze links
    info->imdbId = imdbId;
    co_return std::make_shared<const MediaInfo>(std::move(*info));
}

// The catalogues asked, in order: a TMDB number names a movie and a series alike.
QCoro::Task<MediaInfoPtr> fromTmdb(QString number, QList<MediaKind> kinds, QString credential, net::Session session)
{
    // A blank credential ends the lookup before any request is made.
    if (credential.trimmed().isEmpty())
        co_return MediaInfoPtr();
    credential = credential.trimmed();
    for (const MediaKind asked : kinds) {
        Candidate candidate;
        // The catalogue is part of the id, since the number alone is ambiguous: 1396 becomes
        // "tmdb:tv:1396" for a series and "tmdb:movie:1396" for a movie.
        candidate.id = u"tmdb:"_s + (asked == MediaKind::series ? u"tv"_s : u"movie"_s) + u':' + number;
        candidate.title = candidate.id;
        candidate.kind = asked;
        const std::optional<ServiceRequest> request =
            tmdb::detailsRequest(settings::tmdbApiUrl(), credential, candidate.id);
        auto fetching = fetch(*request, session);
        const std::optional<boost::json::value> document = co_await std::move(fetching);
        // Not in this catalogue: the next kind is asked, and after the last one the result is a
        // null pointer.
        if (!document)
            continue;
        const tmdb::DetailsKeys keys = tmdb::detailsKeys(*document);
        // This local hides the function fromImdb inside the loop. It stays empty when TMDB names
        // no IMDb id or Cinemeta has nothing, and detailsInfo is given it either way.
        std::optional<MediaInfo> fromImdb;
        if (keys.imdbId) {
            try {
                auto completing = fromCinemeta(*keys.imdbId, asked, std::nullopt, session);
                fromImdb = co_await std::move(completing);
            } catch (const std::exception &) {
                // TMDB's own data suffices
            }
        }
        co_return std::make_shared<const MediaInfo>(
            tmdb::detailsInfo(*document, keys, candidate, fromImdb, settings::tmdbImageUrl()));
    }
    co_return MediaInfoPtr();
}

} // namespace

QString serviceLabel(IdService service)
{
    switch (service) {
        case IdService::imdb: return u"IMDb"_s;
        case IdService::tmdb: return u"TMDB"_s;
        case IdService::tvdb: return u"TVDB"_s;
        case IdService::tvmaze: return u"TVmaze"_s;
    }
    // Reached only by a value outside the enumeration; the switch names each of its services.
    return {};
}

namespace id_lookup_detail {

// Reads the identifying fields first and leaves the rest to tvmaze::completed, which works on the
// same document and makes no request.
std::optional<MediaInfo> showInfo(const boost::json::value &show)
{
    if (!show.is_object())
        return std::nullopt;
    const json::Fields fields(show, u"TVmaze"_s);
    std::optional<std::int64_t> number;
    std::optional<QString> name;
    std::optional<QString> imdb;
    std::optional<QString> premiered;
    // One of these fields with the wrong type disqualifies the whole document. tvmaze::completed
    // is more lenient: there a bad field only ends the completion.
    try {
        number = fields.integer("id");
        name = fields.text("name");
        premiered = fields.text("premiered");
        if (const auto externals = fields.object("externals"))
            imdb = externals->text("imdb");
    } catch (const json::FieldTypeError &) {
        return std::nullopt;
    }
    // The number is required, even when an IMDb id is present and becomes the title's id.
    if (!number)
        return std::nullopt;
    MediaInfo info;
    info.kind = MediaKind::series;
    // Text that is not an IMDb title id counts as none; otherwise it would become the title's id
    // and fromShow would ask Cinemeta for it.
    if (imdb && !imdb->startsWith(u"tt"))
        imdb.reset();
    info.imdbId = imdb;
    // The IMDb id when there is one, else for example "tvmaze:82".
    info.id = imdb.value_or(u"tvmaze:"_s + QString::number(*number));
    info.title = name && !name->isEmpty() ? *name : info.id;
    // A date such as "2008-01-20" gives 2008, its first four digits.
    info.year = premiered ? cinemeta::firstYear(*premiered) : std::nullopt;
    return tvmaze::completed(std::move(info), show);
}

} // namespace id_lookup_detail

QCoro::Task<MediaInfoPtr> lookupById(
    IdService service, QString id, MediaKind kind, net::Session session, QString tmdbCredential)
{
    switch (service) {
        case IdService::imdb: {
            auto looking = fromImdb(id, kind, session);
            co_return co_await std::move(looking);
        }
        case IdService::tvmaze: {
            auto fetching = fetch(tvmazeRequest(u"/shows/"_s + id), session);
            auto resolving = fromShow(co_await std::move(fetching), session);
            co_return co_await std::move(resolving);
        }
        case IdService::tvdb: {
            // This lookup answers with a show document like "/shows/" does, so both services share
            // fromShow.
            auto fetching = fetch(tvmazeRequest(u"/lookup/shows"_s, u"thetvdb"_s, id), session);
            auto resolving = fromShow(co_await std::move(fetching), session);
            co_return co_await std::move(resolving);
        }
        case IdService::tmdb: {
            // The expected kind first.
            auto looking = fromTmdb(id, {kind, otherKind(kind)}, tmdbCredential, session);
            co_return co_await std::move(looking);
        }
    }
    co_return MediaInfoPtr();
}

QCoro::Task<MediaInfoPtr> lookupTmdbTitle(QString number, MediaKind kind, net::Session session, QString tmdbCredential)
{
    // With a single kind in the list, an unknown number ends the search and the other catalogue is
    // not asked.
    auto looking = fromTmdb(std::move(number), {kind}, std::move(tmdbCredential), std::move(session));
    co_return co_await std::move(looking);
}

} // namespace vidarium
