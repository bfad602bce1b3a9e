/*
 * Looks titles up at TMDB in coroutines: each call builds a request, sends it through fetch and
 * hands the JSON to the tmdb document readers. The ids that search puts in its candidates are what
 * details later takes back. Failed requests in search and details reach the caller as exceptions,
 * while validate turns them into messages.
 */
#include "providers/tmdb/tmdb_provider.h"

#include "providers/keyless/keyless_provider.h"
#include "providers/tmdb/tmdb_documents.h"
#include "providers/tmdb/tmdb_requests.h"
#include "settings/settings.h"

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// Takes its arguments by value so that the coroutine owns them while it is suspended; callers can
// pass temporaries.
QCoro::Task<std::optional<boost::json::value>> fetch(ServiceRequest request, net::Session session)
{
    auto fetching = net::getJson(std::move(request.url), std::move(request.headers), std::move(session));
    co_return co_await std::move(fetching);
}

} // namespace

TmdbProvider::TmdbProvider(QString credential, net::Session session)
    : m_credential(std::move(credential)), m_session(std::move(session))
{
}

bool TmdbProvider::isBearer() const
{
    // The same test that tmdb::request uses to choose between header and query item, so the answer
    // matches how the credential is sent.
    return tmdb::isReadAccessToken(m_credential);
}

QCoro::Task<QList<Candidate>> TmdbProvider::searchCatalogue(QString query, std::optional<int> year, MediaKind kind)
{
    auto fetching = fetch(tmdb::searchRequest(settings::tmdbApiUrl(), m_credential, query, year, kind), m_session);
    const std::optional<boost::json::value> document = co_await std::move(fetching);
    // No document means no hits rather than an error, so a movie search can still go on to the TV
    // catalogue.
    if (!document)
        co_return QList<Candidate>{};
    co_return tmdb::searchCandidates(*document, kind, settings::tmdbImageUrl());
}

QCoro::Task<QList<Candidate>> TmdbProvider::search(
    QString query, std::optional<int> year, std::optional<MediaKind> kind)
{
    QList<Candidate> candidates;
    if (kind != MediaKind::series) {
        auto searching = searchCatalogue(query, year, MediaKind::movie);
        candidates = co_await std::move(searching);
        // Only a search for movies alone can stop here. Without a kind the TV catalogue is asked
        // as well, however many movies were found.
        if (kind && !candidates.isEmpty())
            co_return candidates;
    }
    auto searching = searchCatalogue(query, year, MediaKind::series);
    // Appended, so movies stay in front. Ranks start again at 500 in each catalogue: the first
    // movie and the first series share the same rank.
    candidates += co_await std::move(searching);
    co_return candidates;
}

QCoro::Task<MediaInfo> TmdbProvider::details(Candidate candidate)
{
    // The id is checked before anything is sent; one from another provider, such as a bare IMDb
    // id, ends here with an error.
    std::optional<ServiceRequest> request = tmdb::detailsRequest(settings::tmdbApiUrl(), m_credential, candidate.id);
    if (!request)
        throw Error(u"Not a TMDB title: %1"_s.arg(candidate.id));
    auto fetching = fetch(std::move(*request), m_session);
    const std::optional<boost::json::value> document = co_await std::move(fetching);
    if (!document)
        throw Error(u"TMDB has no details for %1"_s.arg(candidate.id));
    // Read outside the try block below, so a malformed TMDB document fails the whole call instead
    // of being passed over.
    const tmdb::DetailsKeys keys = tmdb::detailsKeys(*document);

    std::optional<MediaInfo> fromImdb;
    if (keys.imdbId) {
        try {
            auto completing = imdbDetails(*keys.imdbId, candidate.kind, std::nullopt, m_session);
            fromImdb = co_await std::move(completing);
        } catch (const std::exception &) {
            // TMDB's own data suffices
        }
    }
    co_return tmdb::detailsInfo(*document, keys, candidate, fromImdb, settings::tmdbImageUrl());
}

QCoro::Task<std::optional<QString>> TmdbProvider::validate(QString credential, net::Session session)
{
    try {
        // Trimmed as providerFor does it, so the credential tested is the one that will be used.
        auto checking = fetch(tmdb::configurationRequest(settings::tmdbApiUrl(), credential.trimmed()), session);
        const std::optional<boost::json::value> answer = co_await std::move(checking);
        // Only TMDB's own configuration document vouches for the key, not any answer of 200.
        const boost::json::object *document = answer && answer->is_object() ? &answer->get_object() : nullptr;
        const boost::json::value *images = document ? document->if_contains("images") : nullptr;
        if (!images || !images->is_object())
            co_return u"TMDB did not answer with its configuration, so the key could not be tested."_s;
    } catch (const net::HttpError &error) {
        // 401 is the HTTP status for refused credentials, the one case where the user is told to
        // copy the key again; other statuses are reported by number.
        if (error.statusCode() == 401)
            co_return u"TMDB rejected this key. Copy the \"API Key\" or \"API Read Access Token\" exactly."_s;
        co_return u"TMDB answered with error %1."_s.arg(error.statusCode());
    } catch (const std::exception &error) {
        co_return u"Could not reach TMDB: "_s + QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

} // namespace vidarium
