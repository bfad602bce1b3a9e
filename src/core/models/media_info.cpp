#include "models/media_info.h"

#include "settings/settings.h"
#include "json/json_read.h"
#include "json/json_writer.h"

#include <boost/json/value.hpp>

#include <cmath>

namespace vidarium {
namespace {

boost::json::value optionalText(const std::optional<QString> &text)
{
    if (!text)
        return nullptr;
    return json::toJsonString(*text);
}

// Reads an optional text member: absent and null give none, a string gives itself, anything else fails.
bool readOptionalText(const boost::json::object &object, std::string_view key, std::optional<QString> &out)
{
    const boost::json::value *value = object.if_contains(key);
    if (!value || value->is_null())
        return true;
    if (!value->is_string())
        return false;
    out = json::toQString(value->get_string());
    return true;
}

} // namespace

QString kindName(MediaKind kind)
{
    return kind == MediaKind::series ? QStringLiteral("series") : QStringLiteral("movie");
}

std::optional<MediaKind> kindFromName(QStringView name)
{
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
    boost::json::object object;
    object.reserve(10);
    object.emplace("id", json::toJsonString(id));
    object.emplace("imdbId", optionalText(imdbId));
    object.emplace("title", json::toJsonString(title));
    object.emplace("year", year ? boost::json::value(static_cast<std::int64_t>(*year)) : boost::json::value(nullptr));
    object.emplace("kind", json::toJsonString(kindName(kind)));
    object.emplace("posterUrl", optionalText(posterUrl));
    boost::json::object ratingsObject;
    ratingsObject.reserve(static_cast<std::size_t>(ratings.size()));
    for (const auto &[source, rating] : ratings) {
        if (std::isfinite(rating)) // JSON cannot carry the others, and they would make the entry unreadable
            ratingsObject.emplace(source.toStdString(), rating);
    }
    object.emplace("ratings", std::move(ratingsObject));
    object.emplace("summary", optionalText(summary));
    boost::json::array genresArray;
    genresArray.reserve(static_cast<std::size_t>(genres.size()));
    for (const QString &genre : genres)
        genresArray.emplace_back(json::toJsonString(genre));
    object.emplace("genres", std::move(genresArray));
    object.emplace("runtime", optionalText(runtime));
    return object;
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

std::optional<MediaInfo> MediaInfo::fromJson(const boost::json::value &json)
{
    const boost::json::object *object = json.if_object();
    if (!object)
        return std::nullopt;
    MediaInfo info;

    const boost::json::value *id = object->if_contains("id");
    if (!id || !id->is_string())
        return std::nullopt;
    info.id = json::toQString(id->get_string());

    if (!readOptionalText(*object, "imdbId", info.imdbId))
        return std::nullopt;

    const boost::json::value *title = object->if_contains("title");
    if (!title || !title->is_string())
        return std::nullopt;
    info.title = json::toQString(title->get_string());

    if (const boost::json::value *year = object->if_contains("year"); year && !year->is_null()) {
        info.year = json::asInt(*year);
        if (!info.year)
            return std::nullopt;
    }

    if (const boost::json::value *kind = object->if_contains("kind"); kind && !kind->is_null()) {
        if (!kind->is_string())
            return std::nullopt;
        const auto parsedKind = kindFromName(json::toQString(kind->get_string()));
        if (!parsedKind)
            return std::nullopt;
        info.kind = *parsedKind;
    }

    if (!readOptionalText(*object, "posterUrl", info.posterUrl))
        return std::nullopt;

    if (const boost::json::value *ratings = object->if_contains("ratings"); ratings && !ratings->is_null()) {
        const boost::json::object *ratingsObject = ratings->if_object();
        if (!ratingsObject)
            return std::nullopt;
        info.ratings.reserve(static_cast<qsizetype>(ratingsObject->size()));
        for (const auto &member : *ratingsObject) {
            const auto rating = json::asReal(member.value());
            if (!rating)
                return std::nullopt;
            info.ratings.append({json::toQString(member.key()), *rating});
        }
    }

    if (!readOptionalText(*object, "summary", info.summary))
        return std::nullopt;

    if (const boost::json::value *genres = object->if_contains("genres"); genres && !genres->is_null()) {
        const boost::json::array *genresArray = genres->if_array();
        if (!genresArray)
            return std::nullopt;
        info.genres.reserve(static_cast<qsizetype>(genresArray->size()));
        for (const auto &genre : *genresArray) {
            if (!genre.is_string())
                return std::nullopt;
            info.genres.append(json::toQString(genre.get_string()));
        }
    }

    if (!readOptionalText(*object, "runtime", info.runtime))
        return std::nullopt;
    return info;
}

std::optional<QString> MediaInfo::webUrl() const
{
    if (imdbId)
        return settings::imdbWebUrl() + u"/title/" + *imdbId + u'/';
    if (id.startsWith(u"tmdb:")) {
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
