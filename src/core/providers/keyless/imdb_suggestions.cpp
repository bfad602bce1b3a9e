/*
 * Turns typed text into a request to IMDb's suggestion service and its answer into candidates for
 * the matcher. The request is filed under a one-character folder taken from the normalized query.
 * Hits are filtered by id and title type, and their poster addresses are rewritten to a size fit
 * for lists.
 */
#include "providers/keyless/imdb_suggestions.h"

#include "filename_parser/ecma_regex.h"
#include "json/json_fields.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace vidarium::imdb_suggestions {

using namespace Qt::Literals::StringLiterals;

std::optional<ServiceRequest> request(const QUrl &base, const QString &query)
{
    // Lower case is needed before folder() runs, which knows only a to z and 0 to 9. " The Matrix"
    // becomes "/suggestion/t/the%20matrix.json".
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return std::nullopt;
    // encodeURIComponent: everything but letters, digits and - _ . ! ~ * ' ( ) is escaped.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(q, "!*'()"));
    return ServiceRequest{serviceAddress(base, u"/suggestion/"_s + folder(q) + u'/' + encoded + u".json"_s), {}};
}

QList<Candidate> candidates(const boost::json::value &document)
{
    QList<Candidate> found;
    const json::Fields answer(document, u"the title search"_s);
    const boost::json::array *hits = answer.array("d");
    if (!hits)
        return found;
    for (const boost::json::value &entry : *hits) {
        const json::Fields hit(entry, answer.source());
        const QString id = hit.text("id").value_or(QString());
        const std::optional<QString> type = hit.text("qid");
        const std::optional<MediaKind> kind = type ? kindOfTitleType(*type) : std::nullopt;
        // Titles have ids starting with "tt"; a hit with another id, without a type or of an
        // unwanted type is skipped. A field of the wrong type is different: it throws and ends the
        // whole reading.
        if (!id.startsWith(u"tt") || !kind)
            continue;
        Candidate candidate;
        candidate.id = id;
        candidate.imdbId = id;
        candidate.title = hit.text("l").value_or(QString());
        if (const auto year = hit.integer("y"))
            candidate.year = static_cast<int>(*year);
        candidate.kind = *kind;
        if (const auto image = hit.object("i")) {
            if (const auto address = image->text("imageUrl"))
                candidate.posterUrl = listPoster(*address);
        }
        candidate.hint = hit.text("s");
        // Clamped before narrowing: a rank of 3000000000 becomes INT_MAX instead of wrapping round
        // to a negative one.
        if (const auto rank = hit.integer("rank"))
            candidate.rank = static_cast<int>(std::clamp<std::int64_t>(*rank, INT_MIN, INT_MAX));
        found.append(candidate);
    }
    return found;
}

QChar folder(const QString &query)
{
    // Other characters are passed over, not converted: "élite" is filed under "l", "(500) days"
    // under "5", and "東京" under "x".
    for (const QChar c : query) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            return c;
    }
    return u'x';
}

std::optional<MediaKind> kindOfTitleType(const QString &type)
{
    // Types are compared exactly, upper and lower case included.
    if (type == u"tvSeries" || type == u"tvMiniSeries")
        return MediaKind::series;
    static const QStringList movies{u"movie"_s, u"tvMovie"_s, u"video"_s, u"short"_s, u"tvSpecial"_s, u"tvShort"_s};
    if (movies.contains(type))
        return MediaKind::movie;
    return std::nullopt; // episodes, games, music videos, podcasts
}

QString listPoster(const QString &imageUrl)
{
    // Matches from the first "._V1_" through the final ".jpg", that is, the part holding the size.
    // "a._V1_UX100_.jpg" becomes "a._V1_QL75_UX400_.jpg"; an address without that part is returned
    // as it is.
    static const QRegularExpression sized = ecma::regex(u"\\._V1_.*\\.jpg$");
    const QRegularExpressionMatch match = sized.match(imageUrl);
    if (!match.hasMatch())
        return imageUrl;
    return imageUrl.left(match.capturedStart(0)) + u"._V1_QL75_UX400_.jpg"_s + imageUrl.mid(match.capturedEnd(0));
}

} // namespace vidarium::imdb_suggestions
