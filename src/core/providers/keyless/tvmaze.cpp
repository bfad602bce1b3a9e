/*
 * Looks up a series on TVmaze by its IMDb id and fills the gaps another source left in its
 * details. Callers ask canComplete first to save a needless request, then pass the fetched show to
 * completed. Values already present are kept.
 */
#include "providers/keyless/tvmaze.h"

#include "providers/runtime_text.h"
#include "json/json_fields.h"

#include <QUrlQuery>

namespace vidarium::tvmaze {

using namespace Qt::Literals::StringLiterals;

ServiceRequest request(const QUrl &base, const QString &imdbId)
{
    QUrl url = serviceAddress(base, u"/lookup/shows"_s);
    QUrlQuery query;
    // Encoded beforehand, since QUrlQuery expects percent-encoded text.
    query.addQueryItem(u"imdb"_s, QString::fromLatin1(QUrl::toPercentEncoding(imdbId)));
    url.setQuery(query);
    return {url, {}};
}

bool canComplete(const MediaInfo &info)
{
    // Missing genres or running time alone are not worth a request; they are filled in only when
    // one is made for another reason.
    return info.kind == MediaKind::series && (!info.summary || info.ratings.isEmpty() || !info.posterUrl);
}

MediaInfo completed(MediaInfo info, const boost::json::value &show)
{
    if (!show.is_object())
        return info;
    const json::Fields tvmaze(show, u"TVmaze"_s);
    // A field of the wrong type ends the completion at that point. What was filled before it
    // stays, so the order of the steps decides how much is kept.
    try {
        if (const auto rating = tvmaze.object("rating")) {
            // Added only when there is no rating yet, so a TVmaze average does not join an IMDb
            // rating.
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
            // The average over the episodes is preferred; "runtime" is read only when that field
            // is absent.
            const auto runtime =
                tvmaze.has("averageRuntime") ? tvmaze.number("averageRuntime") : tvmaze.number("runtime");
            if (runtime)
                info.runtime = runtimeText(*runtime);
        }
    } catch (const json::FieldTypeError &) {
        // TVmaze only completes the details
    }
    return info;
}

} // namespace vidarium::tvmaze
