#include "providers/keyless/keyless_provider.h"

#include "filename_parser/ecma_regex.h"
#include "settings/settings.h"
#include "json/json_fields.h"
#include "json/json_read.h"
#include "json/json_writer.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <climits>
#include <cmath>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

std::optional<MediaKind> kindOfTitleType(const QString &type)
{
    if (type == u"tvSeries" || type == u"tvMiniSeries")
        return MediaKind::series;
    static const QStringList movies{u"movie"_s, u"tvMovie"_s, u"video"_s, u"short"_s, u"tvSpecial"_s, u"tvShort"_s};
    if (movies.contains(type))
        return MediaKind::movie;
    return std::nullopt; // episodes, games, music videos, podcasts
}

QUrl serviceAddress(const QUrl &base, const QString &encodedPath)
{
    QUrl url = base;
    url.setPath(encodedPath, QUrl::TolerantMode);
    return url;
}

// Cinemeta's meta object, or nothing when it cannot be had.
QCoro::Task<std::optional<boost::json::value>> cinemeta(QString imdbId, MediaKind kind, net::Session session)
{
    const QString path = u"/meta/"_s + (kind == MediaKind::series ? u"series"_s : u"movie"_s) + u'/'
        + QString::fromLatin1(QUrl::toPercentEncoding(imdbId)) + u".json"_s;
    std::optional<boost::json::value> document;
    try {
        auto fetching = net::getJson(serviceAddress(settings::cinemetaUrl(), path), {}, session);
        document = co_await std::move(fetching);
    } catch (const std::exception &) {
        co_return std::nullopt; // enrichment only
    }
    if (!document || !document->is_object())
        co_return std::nullopt;
    const boost::json::value *meta = document->get_object().if_contains("meta");
    if (!meta || !meta->is_object())
        co_return std::nullopt;
    co_return *meta;
}

} // namespace

QString runtimeText(double minutes)
{
    // Whole minutes as the services send them (45), anything else in full.
    const QString number = minutes == std::floor(minutes) && std::abs(minutes) < 1e15
        ? QString::number(static_cast<qint64>(minutes))
        : QString::fromStdString(json::formatReal(minutes));
    return number + u" min"_s;
}

QChar suggestionFolder(const QString &query)
{
    for (const QChar c : query) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            return c;
    }
    return u'x';
}

QString listPoster(const QString &imageUrl)
{
    static const QRegularExpression sized = ecma::regex(u"\\._V1_.*\\.jpg$");
    const QRegularExpressionMatch match = sized.match(imageUrl);
    if (!match.hasMatch())
        return imageUrl;
    return imageUrl.left(match.capturedStart(0)) + u"._V1_QL75_UX400_.jpg"_s + imageUrl.mid(match.capturedEnd(0));
}

KeylessProvider::KeylessProvider(net::Session session) : m_session(std::move(session))
{
}

QCoro::Task<QList<Candidate>> KeylessProvider::search(QString query, std::optional<int>, std::optional<MediaKind>)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        co_return QList<Candidate>{};
    // encodeURIComponent: everything but letters, digits and - _ . ! ~ * ' ( ) is escaped.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(q, "!*'()"));
    const QString path = u"/suggestion/"_s + suggestionFolder(q) + u'/' + encoded + u".json"_s;
    auto fetching = net::getJson(serviceAddress(settings::imdbSuggestUrl(), path), {}, m_session);
    const std::optional<boost::json::value> document = co_await std::move(fetching);

    QList<Candidate> candidates;
    if (!document)
        co_return candidates;
    const json::Fields answer(*document, u"the title search"_s);
    const boost::json::array *hits = answer.array("d");
    if (!hits)
        co_return candidates;
    for (const boost::json::value &entry : *hits) {
        const json::Fields hit(entry, answer.source());
        const QString id = hit.text("id").value_or(QString());
        const std::optional<QString> type = hit.text("qid");
        const std::optional<MediaKind> kind = type ? kindOfTitleType(*type) : std::nullopt;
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
        if (const auto rank = hit.integer("rank"))
            candidate.rank = static_cast<int>(std::clamp<std::int64_t>(*rank, INT_MIN, INT_MAX));
        candidates.append(candidate);
    }
    co_return candidates;
}

QCoro::Task<MediaInfo> KeylessProvider::details(Candidate candidate)
{
    auto fetching = imdbDetails(candidate.imdbId.value_or(candidate.id), candidate.kind, candidate, m_session);
    co_return co_await std::move(fetching);
}

QCoro::Task<MediaInfo> imdbDetails(
    QString imdbId, MediaKind kind, std::optional<Candidate> fallback, net::Session session)
{
    auto fetching = cinemeta(imdbId, kind, session);
    const std::optional<boost::json::value> metaValue = co_await std::move(fetching);
    const boost::json::object noMeta;
    const json::Fields meta = metaValue ? json::Fields(*metaValue, u"Cinemeta"_s) : json::Fields(noMeta, u"Cinemeta"_s);

    MediaInfo info;
    // A rating given as text or as a number; 0 and anything unreadable count as none.
    if (const boost::json::value *rating = meta.raw().if_contains("imdbRating")) {
        bool ok = false;
        const double value = rating->is_string() ? json::toQString(rating->get_string()).toDouble(&ok)
            : rating->is_number()                ? (ok = true, json::asReal(*rating).value_or(0))
                                                 : 0;
        if (ok && value > 0)
            info.ratings.append({u"IMDb"_s, value});
    }
    info.summary = meta.text("description");
    info.posterUrl = fallback && fallback->posterUrl ? fallback->posterUrl : meta.text("poster");
    if (meta.has("genres"))
        info.genres = meta.texts("genres").value_or(QStringList());
    else
        info.genres = meta.texts("genre").value_or(QStringList());
    info.runtime = meta.textOrNumber("runtime");

    if (kind == MediaKind::series && (!info.summary || info.ratings.isEmpty() || !info.posterUrl)) {
        try {
            QUrl url = serviceAddress(settings::tvmazeUrl(), u"/lookup/shows"_s);
            QUrlQuery query;
            query.addQueryItem(u"imdb"_s, QString::fromLatin1(QUrl::toPercentEncoding(imdbId)));
            url.setQuery(query);
            auto looking = net::getJson(url, {}, session);
            const std::optional<boost::json::value> show = co_await std::move(looking);
            if (show && show->is_object()) {
                // Filled in step by step: what came before an odd field stays.
                const json::Fields tvmaze(*show, u"TVmaze"_s);
                if (const auto rating = tvmaze.object("rating")) {
                    if (const auto average = rating->number("average"); average && info.ratings.isEmpty())
                        info.ratings.append({u"TVmaze"_s, *average});
                }
                if (!info.summary) {
                    if (const auto summary = tvmaze.text("summary"))
                        info.summary = net::stripHtml(*summary);
                }
                if (!info.posterUrl) {
                    if (const auto image = tvmaze.object("image"))
                        info.posterUrl = image->text("medium");
                }
                if (info.genres.isEmpty())
                    info.genres = tvmaze.texts("genres").value_or(QStringList());
                if (!info.runtime) {
                    const auto runtime =
                        tvmaze.has("averageRuntime") ? tvmaze.number("averageRuntime") : tvmaze.number("runtime");
                    if (runtime)
                        info.runtime = runtimeText(*runtime);
                }
            }
        } catch (const std::exception &) {
            // TVmaze only completes the details
        }
    }

    const QString yearText = meta.has("year") ? meta.textOrNumber("year").value_or(QString())
                                              : meta.textOrNumber("releaseInfo").value_or(QString());
    std::optional<QString> title = meta.text("name");
    if (!title && fallback)
        title = fallback->title;
    if (fallback && fallback->year) {
        info.year = fallback->year;
    } else {
        static const QRegularExpression fourDigits(u"[0-9]{4}"_s);
        const QRegularExpressionMatch year = fourDigits.match(yearText);
        if (year.hasMatch())
            info.year = year.captured(0).toInt();
    }
    info.id = imdbId;
    info.imdbId = imdbId;
    info.title = title && !title->isEmpty() ? *title : imdbId;
    info.kind = kind;
    co_return info;
}

} // namespace vidarium
