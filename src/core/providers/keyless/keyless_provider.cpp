/*
 * Searches through IMDb's suggestions and gathers a title's details from Cinemeta, with TVmaze
 * filling the gaps of a series. The candidate found by the search comes back as the fallback for
 * the details, so a title can still be shown when both detail services fail. Requests that only
 * enrich the details have their exceptions swallowed here, while a failed search reaches the
 * caller. The steps of a details request run in order, because TVmaze is asked only once it is
 * known what Cinemeta left out.
 */
#include "providers/keyless/keyless_provider.h"

#include "providers/keyless/cinemeta.h"
#include "providers/keyless/imdb_suggestions.h"
#include "providers/keyless/tvmaze.h"
#include "settings/settings.h"

namespace vidarium {
namespace {

// Cinemeta's meta object, or nothing when it cannot be had.
QCoro::Task<std::optional<boost::json::value>> fetchMeta(QString imdbId, MediaKind kind, net::Session session)
{
    const ServiceRequest request = cinemeta::request(settings::cinemetaUrl(), imdbId, kind);
    std::optional<boost::json::value> document;
    try {
        auto fetching = net::getJson(request.url, request.headers, session);
        document = co_await std::move(fetching);
    } catch (const std::exception &) {
        co_return std::nullopt; // enrichment only
    }
    const boost::json::object *meta = document ? cinemeta::meta(*document) : nullptr;
    if (!meta)
        co_return std::nullopt;
    // Copied out, because `meta` points into `document`, which ends with this coroutine.
    co_return boost::json::value(*meta);
}

} // namespace

KeylessProvider::KeylessProvider(net::Session session) : m_session(std::move(session))
{
}

QCoro::Task<QList<Candidate>> KeylessProvider::search(QString query, std::optional<int>, std::optional<MediaKind>)
{
    // A blank query gives no request, and so an empty list without going to the network.
    const std::optional<ServiceRequest> request = imdb_suggestions::request(settings::imdbSuggestUrl(), query);
    if (!request)
        co_return QList<Candidate>{};
    auto fetching = net::getJson(request->url, request->headers, m_session);
    const std::optional<boost::json::value> document = co_await std::move(fetching);
    co_return document ? imdb_suggestions::candidates(*document) : QList<Candidate>{};
}

QCoro::Task<MediaInfo> KeylessProvider::details(Candidate candidate)
{
    // A candidate without a separate IMDb id is looked up by its own id. The candidate itself goes
    // along as the fallback.
    auto fetching = imdbDetails(candidate.imdbId.value_or(candidate.id), candidate.kind, candidate, m_session);
    co_return co_await std::move(fetching);
}

QCoro::Task<MediaInfo> imdbDetails(
    QString imdbId, MediaKind kind, std::optional<Candidate> fallback, net::Session session)
{
    auto fetching = fetchMeta(imdbId, kind, session);
    const std::optional<boost::json::value> metaValue = co_await std::move(fetching);
    // An empty object takes the place of a missing answer, so the code below needs no second path.
    // It is static because `meta` refers to it across the suspension further down.
    static const boost::json::object noMeta;
    const boost::json::object &meta = metaValue ? metaValue->get_object() : noMeta;

    // Outside any try block: a field of the wrong type throws to the caller. A poster the
    // candidate already has is kept in preference to Cinemeta's.
    MediaInfo info = cinemeta::details(meta, fallback ? fallback->posterUrl : std::nullopt);
    // Has to come before canComplete, which looks at the kind.
    info.kind = kind;
    if (tvmaze::canComplete(info)) {
        try {
            const ServiceRequest request = tvmaze::request(settings::tvmazeUrl(), imdbId);
            auto looking = net::getJson(request.url, request.headers, session);
            const std::optional<boost::json::value> show = co_await std::move(looking);
            if (show)
                info = tvmaze::completed(std::move(info), *show);
        } catch (const std::exception &) {
            // TVmaze only completes the details
        }
    }

    const cinemeta::Naming naming = cinemeta::naming(meta);
    std::optional<QString> title = naming.name;
    if (!title && fallback)
        title = fallback->title;
    // The year prefers the candidate's value, the title Cinemeta's: a candidate of 2008 stays 2008
    // even if the year text starts with 2007.
    info.year = fallback && fallback->year ? fallback->year : cinemeta::firstYear(naming.yearText);
    info.id = imdbId;
    info.imdbId = imdbId;
    info.title = title && !title->isEmpty() ? *title : imdbId;
    co_return info;
}

} // namespace vidarium
