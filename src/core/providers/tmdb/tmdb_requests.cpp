/*
 * Builds the requests to TMDB without sending them. Searches, details and the configuration check
 * all go through request, the one place that adds the version prefix, escapes the query and
 * attaches the credential.
 */
#include "providers/tmdb/tmdb_requests.h"

#include <QStringList>

namespace vidarium::tmdb {

using namespace Qt::Literals::StringLiterals;

bool isReadAccessToken(const QString &credential)
{
    // Both conditions are needed: a text of exactly 40 characters, or a long one without a dot, is
    // still sent as an API key.
    return credential.size() > 40 && credential.contains(u'.');
}

ServiceRequest request(const QUrl &base, const QString &credential, const QString &path, Parameters parameters)
{
    const bool bearer = isReadAccessToken(credential);
    if (!bearer)
        parameters.append({u"api_key"_s, credential});
    // Every value is escaped by hand: a "+" left as it is would reach TMDB as a blank.
    QStringList query;
    // Escaping each part keeps separators inside a value from splitting the query: "Tom & Jerry"
    // becomes "Tom%20%26%20Jerry".
    for (const auto &[name, value] : parameters)
        query << QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    ServiceRequest request;
    request.url = base;
    request.url.setPath(u"/3"_s + path, QUrl::TolerantMode);
    // TolerantMode keeps the escapes made above; DecodedMode would escape their percent signs a
    // second time.
    request.url.setQuery(query.join(u'&'), QUrl::TolerantMode);
    if (bearer)
        request.headers.append({"Authorization", "Bearer " + credential.toUtf8()});
    return request;
}

ServiceRequest searchRequest(
    const QUrl &base, const QString &credential, const QString &query, std::optional<int> year, MediaKind kind)
{
    const bool movies = kind == MediaKind::movie;
    Parameters parameters{{u"query"_s, query}, {u"include_adult"_s, u"false"_s}};
    // The two catalogues name their year filter differently.
    if (year)
        parameters.append({movies ? u"year"_s : u"first_air_date_year"_s, QString::number(*year)});
    return request(base, credential, movies ? u"/search/movie"_s : u"/search/tv"_s, parameters);
}

std::optional<ServiceRequest> detailsRequest(const QUrl &base, const QString &credential, const QString &titleId)
{
    // "tmdb:movie:603" becomes the path "/movie/603". An id with fewer than three parts or another
    // prefix is refused, and parts after the third are ignored.
    const QStringList parts = titleId.split(u':');
    if (parts.size() < 3 || parts[0] != u"tmdb")
        return std::nullopt;
    return request(base, credential, u'/' + parts[1] + u'/' + parts[2], {{u"append_to_response"_s, u"external_ids"_s}});
}

ServiceRequest configurationRequest(const QUrl &base, const QString &credential)
{
    return request(base, credential, u"/configuration"_s);
}

} // namespace vidarium::tmdb
