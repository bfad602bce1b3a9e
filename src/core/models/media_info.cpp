/*
 * Gives a title's details their JSON form and derives a web page and a primary rating from them.
 * writeJson alone sets the keys and their order, since toJson parses what it wrote. kindFromName
 * reverses kindName.
 */
#include "models/media_info.h"

#include "settings/settings.h"
#include "json/json_read.h"
#include "json/json_writer.h"

#include <boost/json/value.hpp>

#include <cmath>

namespace vidarium {

QString kindName(MediaKind kind)
{
    // writeJson spells these two names itself, so a change here must be made there too.
    return kind == MediaKind::series ? QStringLiteral("series") : QStringLiteral("movie");
}

std::optional<MediaKind> kindFromName(QStringView name)
{
    // The match is exact and case-sensitive; other text gives no kind.
    if (name == u"movie")
        return MediaKind::movie;
    if (name == u"series")
        return MediaKind::series;
    return std::nullopt;
}

QString statusName(ItemStatus status)
{
    switch (status) {
        case ItemStatus::pending: return QStringLiteral("pending");
        case ItemStatus::matched: return QStringLiteral("matched");
        case ItemStatus::unmatched: return QStringLiteral("unmatched");
        case ItemStatus::error: return QStringLiteral("error");
    }
    return {};
}

boost::json::object MediaInfo::toJson() const
{
    // Read back from the text of the one writer, so that the two forms cannot drift apart.
    json::Writer writer(json::Style::compact);
    writeJson(writer);
    // as_object relies on writeJson producing an object at the top level.
    return json::parse(writer.text())->as_object();
}

void MediaInfo::writeJson(json::Writer &writer) const
{
    writer.beginObject();
    writer.key("id");
    writer.value(id);
    writer.key("imdbId");
    writer.optional(imdbId);
    writer.key("title");
    writer.value(title);
    writer.key("year");
    writer.optional(year);
    writer.key("kind");
    writer.value(kind == MediaKind::series ? "series" : "movie");
    writer.key("posterUrl");
    writer.optional(posterUrl);
    writer.key("ratings");
    writer.beginObject();
    for (const auto &[source, rating] : ratings) {
        // JSON has no NaN or infinity, so such a rating is left out together with its key.
        if (std::isfinite(rating)) {
            writer.key(source);
            writer.value(rating);
        }
    }
    writer.endObject();
    writer.key("summary");
    writer.optional(summary);
    writer.key("genres");
    writer.beginArray();
    for (const QString &genre : genres)
        writer.value(genre);
    writer.endArray();
    writer.key("runtime");
    writer.optional(runtime);
    writer.endObject();
}

std::optional<QString> MediaInfo::webUrl() const
{
    // The IMDb id wins when both pages could be built.
    if (imdbId)
        return settings::imdbWebUrl() + u"/title/" + *imdbId + u'/';
    if (id.startsWith(u"tmdb:")) {
        // "tmdb:movie:12" splits into three parts and ends the address with "/movie/12"; with
        // fewer parts there is no page.
        const QStringList parts = id.split(u':');
        if (parts.size() < 3)
            return std::nullopt;
        return settings::tmdbWebUrl() + u'/' + parts.at(1) + u'/' + parts.at(2);
    }
    return std::nullopt;
}

std::optional<std::pair<QString, double>> MediaInfo::primaryRating() const
{
    if (ratings.isEmpty())
        return std::nullopt;
    return ratings.first();
}

} // namespace vidarium
