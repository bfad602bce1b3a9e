#include "providers/tmdb/tmdb_provider.h"

#include "providers/keyless/keyless_provider.h"
#include "settings/settings.h"
#include "json/json_fields.h"

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// The year of a TMDB date ("1999-03-30"), when it begins with one.
std::optional<int> yearOf(const QString &date)
{
    if (date.size() < 4)
        return std::nullopt;
    bool ok = false;
    const int year = date.left(4).toInt(&ok);
    return ok ? std::optional<int>(year) : std::nullopt;
}

// The first of two fields that is present (the movie field, then its TV counterpart).
std::optional<QString> eitherText(const json::Fields &fields, std::string_view first, std::string_view second)
{
    if (fields.has(first))
        return fields.text(first);
    return fields.text(second);
}

QString imageAddress(const char *size, const QString &path)
{
    return settings::tmdbImageUrl().toString(QUrl::RemoveQuery | QUrl::StripTrailingSlash) + QString::fromLatin1(size)
        + path;
}

QString number(std::int64_t value)
{
    return QString::number(value);
}

} // namespace

TmdbProvider::TmdbProvider(QString credential, net::Session session)
    : m_credential(std::move(credential)), m_session(std::move(session))
{
}

bool TmdbProvider::isBearer() const
{
    return m_credential.size() > 40 && m_credential.contains(u'.');
}

QCoro::Task<std::optional<boost::json::value>> TmdbProvider::get(QString path, Parameters parameters)
{
    if (!isBearer())
        parameters.append({u"api_key"_s, m_credential});
    // Every value is escaped by hand: a "+" left as it is would reach TMDB as a blank.
    QStringList query;
    for (const auto &[name, value] : parameters)
        query << QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    QUrl url = settings::tmdbApiUrl();
    url.setPath(u"/3"_s + path, QUrl::TolerantMode);
    url.setQuery(query.join(u'&'), QUrl::TolerantMode);
    net::Headers headers;
    if (isBearer())
        headers.append({"Authorization", "Bearer " + m_credential.toUtf8()});
    auto fetching = net::getJson(url, headers, m_session);
    co_return co_await std::move(fetching);
}

QCoro::Task<QList<Candidate>> TmdbProvider::searchCatalogue(QString query, std::optional<int> year, MediaKind kind)
{
    const bool movies = kind == MediaKind::movie;
    Parameters parameters{{u"query"_s, query}, {u"include_adult"_s, u"false"_s}};
    if (year)
        parameters.append({movies ? u"year"_s : u"first_air_date_year"_s, QString::number(*year)});
    auto fetching = get(movies ? u"/search/movie"_s : u"/search/tv"_s, parameters);
    const std::optional<boost::json::value> document = co_await std::move(fetching);

    QList<Candidate> candidates;
    if (!document)
        co_return candidates;
    const json::Fields answer(*document, u"TMDB's search"_s);
    const boost::json::array *results = answer.array("results");
    if (!results)
        co_return candidates;
    for (std::size_t position = 0; position < std::min<std::size_t>(results->size(), 10); ++position) {
        const json::Fields hit((*results)[position], answer.source());
        Candidate candidate;
        candidate.id = u"tmdb:"_s + (movies ? u"movie"_s : u"tv"_s) + u':' + number(hit.integer("id").value_or(0));
        candidate.title = eitherText(hit, "title", "name").value_or(QString());
        candidate.year = yearOf(eitherText(hit, "release_date", "first_air_date").value_or(QString()));
        candidate.kind = kind;
        if (const auto poster = hit.text("poster_path"))
            candidate.posterUrl = imageAddress("/t/p/w342", *poster);
        candidate.hint = eitherText(hit, "original_title", "original_name");
        // TMDB gives no popularity rank: its own order stands in, 500 apart.
        candidate.rank = static_cast<int>(position + 1) * 500;
        candidates.append(candidate);
    }
    co_return candidates;
}

QCoro::Task<QList<Candidate>> TmdbProvider::search(
    QString query, std::optional<int> year, std::optional<MediaKind> kind)
{
    QList<Candidate> candidates;
    if (kind != MediaKind::series) {
        auto searching = searchCatalogue(query, year, MediaKind::movie);
        candidates = co_await std::move(searching);
        if (kind && !candidates.isEmpty())
            co_return candidates;
    }
    auto searching = searchCatalogue(query, year, MediaKind::series);
    candidates += co_await std::move(searching);
    co_return candidates;
}

QCoro::Task<MediaInfo> TmdbProvider::details(Candidate candidate)
{
    const QStringList parts = candidate.id.split(u':');
    if (parts.size() < 3 || parts[0] != u"tmdb")
        throw Error(u"Not a TMDB title: %1"_s.arg(candidate.id));
    auto fetching = get(u'/' + parts[1] + u'/' + parts[2], {{u"append_to_response"_s, u"external_ids"_s}});
    const std::optional<boost::json::value> document = co_await std::move(fetching);
    if (!document)
        throw Error(u"TMDB has no details for %1"_s.arg(candidate.id));
    const json::Fields answer(*document, u"TMDB's details"_s);

    std::optional<QString> imdb = answer.text("imdb_id");
    if (!imdb) {
        if (const auto external = answer.object("external_ids"))
            imdb = external->text("imdb_id");
    }
    const bool hasImdb = imdb && !imdb->isEmpty();
    const QString date = eitherText(answer, "release_date", "first_air_date").value_or(QString());
    std::optional<double> runningTime = answer.number("runtime");
    if (!runningTime) {
        if (const boost::json::array *perEpisode = answer.array("episode_run_time");
            perEpisode && !perEpisode->empty()) {
            const boost::json::object holder{{"first", perEpisode->front()}};
            runningTime = json::Fields(holder, answer.source()).number("first");
        }
    }

    std::optional<MediaInfo> fromImdb;
    if (hasImdb) {
        try {
            auto completing = imdbDetails(*imdb, candidate.kind, std::nullopt, m_session);
            fromImdb = co_await std::move(completing);
        } catch (const std::exception &) {
            // TMDB's own data suffices
        }
    }

    MediaInfo info;
    if (fromImdb)
        info.ratings = fromImdb->ratings;
    if (const auto votes = answer.number("vote_average"); votes && *votes > 0)
        info.ratings.append({u"TMDB"_s, *votes});
    info.id = hasImdb ? *imdb : candidate.id;
    if (hasImdb)
        info.imdbId = imdb;
    info.title = eitherText(answer, "title", "name").value_or(candidate.title);
    info.year = date.size() >= 4 ? yearOf(date) : candidate.year;
    info.kind = candidate.kind;
    if (const auto poster = answer.text("poster_path"))
        info.posterUrl = imageAddress("/t/p/w500", *poster);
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
    if (runningTime && *runningTime > 0)
        info.runtime = runtimeText(*runningTime);
    else if (fromImdb)
        info.runtime = fromImdb->runtime;
    co_return info;
}

QCoro::Task<std::optional<QString>> TmdbProvider::validate(QString credential, net::Session session)
{
    TmdbProvider provider(credential.trimmed(), session);
    try {
        auto checking = provider.get(u"/configuration"_s);
        co_await std::move(checking);
    } catch (const net::HttpError &error) {
        if (error.statusCode() == 401)
            co_return u"TMDB rejected this key. Copy the \"API Key\" or \"API Read Access Token\" exactly."_s;
        co_return u"TMDB answered with error %1."_s.arg(error.statusCode());
    } catch (const std::exception &error) {
        co_return u"Could not reach TMDB: "_s + QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

} // namespace vidarium
