/*
 * Builds the address of a title's Cinemeta document and reads the answer into the program's own
 * types. A caller first takes the meta object out of the document, then reads details and naming
 * from it separately, and sets the kind, ids, title and year itself. No request is made here.
 */
#include "providers/keyless/cinemeta.h"

#include "json/json_fields.h"
#include "json/json_read.h"

#include <QRegularExpression>

namespace vidarium::cinemeta {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString source = u"Cinemeta"_s;

} // namespace

ServiceRequest request(const QUrl &base, const QString &imdbId, MediaKind kind)
{
    // A series tt0903747 gives "/meta/series/tt0903747.json".
    const QString path = u"/meta/"_s + (kind == MediaKind::series ? u"series"_s : u"movie"_s) + u'/'
        + QString::fromLatin1(QUrl::toPercentEncoding(imdbId)) + u".json"_s;
    return {serviceAddress(base, path), {}};
}

const boost::json::object *meta(const boost::json::value &document)
{
    // Each step checks the type before going deeper, so an array, a null or a missing "meta" ends
    // in nullptr. The pointer leads into `document` and is valid only as long as that is.
    const boost::json::object *answer = document.if_object();
    const boost::json::value *found = answer ? answer->if_contains("meta") : nullptr;
    return found ? found->if_object() : nullptr;
}

std::optional<double> imdbRating(const boost::json::object &meta)
{
    const boost::json::value *rating = meta.if_contains("imdbRating");
    if (!rating)
        return std::nullopt;
    bool ok = false;
    // Text such as "8.1" is parsed, and `ok` tells whether that worked. For a number the comma
    // expression sets `ok` itself; one that asReal cannot give becomes 0 and is dropped below.
    const double value = rating->is_string() ? json::toQString(rating->get_string()).toDouble(&ok)
        : rating->is_number()                ? (ok = true, json::asReal(*rating).value_or(0))
                                             : 0;
    return ok && value > 0 ? std::optional(value) : std::nullopt;
}

MediaInfo details(const boost::json::object &meta, const std::optional<QString> &knownPoster)
{
    const json::Fields fields(meta, source);
    MediaInfo info;
    if (const auto rating = imdbRating(meta))
        info.ratings.append({u"IMDb"_s, *rating});
    info.summary = fields.text("description");
    // With a known poster the field is not read at all, so a wrong type there cannot throw.
    info.posterUrl = knownPoster ? knownPoster : fields.text("poster");
    info.genres = fields.texts(fields.has("genres") ? "genres" : "genre").value_or(QStringList());
    info.runtime = fields.textOrNumber("runtime");
    return info;
}

Naming naming(const boost::json::object &meta)
{
    const json::Fields fields(meta, source);
    Naming naming;
    // "releaseInfo" is read only when there is no "year".
    naming.yearText = fields.textOrNumber(fields.has("year") ? "year" : "releaseInfo").value_or(QString());
    naming.name = fields.text("name");
    return naming;
}

std::optional<int> firstYear(const QString &yearText)
{
    static const QRegularExpression fourDigits(u"[0-9]{4}"_s);
    // The first match wins: "2008–2013" gives 2008, and text without four digits in a row gives
    // nothing.
    const QRegularExpressionMatch year = fourDigits.match(yearText);
    return year.hasMatch() ? std::optional(year.captured(0).toInt()) : std::nullopt;
}

} // namespace vidarium::cinemeta
