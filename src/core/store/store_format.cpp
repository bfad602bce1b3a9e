#include "store/store_format.h"

#include "json/json_read.h"
#include "json/json_writer.h"

#include <boost/json/value.hpp>

#include <cmath>

namespace vidarium {
namespace {

using boost::json::value;

// Each reader returns false at a value of the wrong type; whatever it stored before stays.

// A whole list: one element of the wrong type leaves the field at its default.
bool readTextList(const value *json, QStringList &out)
{
    if (!json || json->is_null())
        return true;
    const boost::json::array *array = json->if_array();
    if (!array)
        return false;
    QStringList list;
    list.reserve(static_cast<qsizetype>(array->size()));
    for (const value &element : *array) {
        if (!element.is_string())
            return false;
        list.append(json::toQString(element.get_string()));
    }
    out = std::move(list);
    return true;
}

template <typename Store>
bool readTextSet(const value *json, Store &&store)
{
    if (!json || json->is_null())
        return true;
    const boost::json::array *array = json->if_array();
    if (!array)
        return false;
    for (const value &element : *array) {
        if (!element.is_string())
            return false;
        store(json::toQString(element.get_string()));
    }
    return true;
}

// Entries one by one: an entry of the wrong type stops there, those before it stay.
template <typename Convert, typename V>
bool readEntries(const value *json, OrderedMap<V> &out, Convert &&convert)
{
    if (!json || json->is_null())
        return true;
    const boost::json::object *object = json->if_object();
    if (!object)
        return false;
    out.reserve(static_cast<qsizetype>(object->size()));
    for (const auto &member : *object) {
        std::optional<V> converted = convert(member.value());
        if (!converted)
            return false;
        out.insert(json::toQString(member.key()), std::move(*converted));
    }
    return true;
}

boost::json::array textArray(const auto &texts)
{
    boost::json::array array;
    array.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString &text : texts)
        array.emplace_back(json::toJsonString(text));
    return array;
}

QByteArray documentText(boost::json::object object)
{
    // Wrapping the object in a value moves it; passing the object itself would copy the whole DOM.
    const boost::json::value document(std::move(object));
    std::string text = json::write(document, json::Style::pretty);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

Parsed<StoredSettings> parseSettings(const QByteArray &bytes)
{
    Parsed<StoredSettings> parsed;
    parsed.state = ReadState::partial;
    const std::optional<value> document = json::parse(bytes);
    if (!document || !document->is_object())
        return parsed;
    const boost::json::object &object = document->get_object();
    StoredSettings &settings = parsed.data;

    if (!readTextList(object.if_contains("folders"), settings.folders))
        return parsed;
    {
        OrderedSet strict;
        if (!readTextSet(object.if_contains("strictFolders"), [&](const QString &folder) { strict.insert(folder); }))
            return parsed;
        settings.strictFolders = std::move(strict);
    }
    {
        OrderedMap<QString> bookmarks;
        const bool read = readEntries(object.if_contains("bookmarks"), bookmarks, [](const value &v) {
            return v.is_string() ? std::optional<QString>(json::toQString(v.get_string())) : std::nullopt;
        });
        if (!read)
            return parsed;
        settings.bookmarks = std::move(bookmarks);
    }
    if (const value *key = object.if_contains("tmdbKey"); key && !key->is_null()) {
        if (!key->is_string())
            return parsed;
        settings.tmdbKey = json::toQString(key->get_string()).trimmed();
    }
    if (const value *done = object.if_contains("setupDone"); done && !done->is_null()) {
        if (!done->is_bool())
            return parsed;
        settings.setupDone = done->get_bool();
    }
    parsed.state = ReadState::whole;
    return parsed;
}

Parsed<StoredLibrary> parseLibrary(const QByteArray &bytes)
{
    Parsed<StoredLibrary> parsed;
    parsed.state = ReadState::partial;
    const std::optional<value> document = json::parse(bytes);
    if (!document || !document->is_object())
        return parsed;
    const boost::json::object &object = document->get_object();
    StoredLibrary &library = parsed.data;

    const bool whole =
        readEntries(object.if_contains("matches"), library.matches,
                    [](const value &v) -> std::optional<MediaInfoPtr> {
                        if (v.is_null())
                            return MediaInfoPtr();
                        std::optional<MediaInfo> info = MediaInfo::fromJson(v);
                        if (!info)
                            return std::nullopt;
                        return std::make_shared<const MediaInfo>(std::move(*info));
                    })
        && readTextSet(object.if_contains("pinned"), [&](const QString &key) { library.pinned.insert(key); })
        && readEntries(object.if_contains("scores"), library.scores, [](const value &v) { return json::asReal(v); })
        && readEntries(object.if_contains("myRatings"), library.myRatings, [](const value &v) { return json::asInt(v); });
    if (whole)
        parsed.state = ReadState::whole;
    return parsed;
}

QByteArray settingsText(const StoredSettings &settings)
{
    boost::json::object object;
    object.emplace("folders", textArray(settings.folders));
    object.emplace("strictFolders", textArray(settings.strictFolders));
    boost::json::object bookmarks;
    for (const auto &entry : settings.bookmarks)
        bookmarks.emplace(entry.key.toStdString(), json::toJsonString(entry.value));
    object.emplace("bookmarks", std::move(bookmarks));
    object.emplace("setupDone", settings.setupDone);
    return documentText(std::move(object));
}

QByteArray libraryText(const StoredLibrary &library)
{
    boost::json::object object;
    boost::json::object matches;
    matches.reserve(static_cast<std::size_t>(library.matches.size()));
    for (const auto &entry : library.matches) {
        if (entry.value)
            matches.emplace(entry.key.toStdString(), entry.value->toJson());
        else
            matches.emplace(entry.key.toStdString(), nullptr);
    }
    object.emplace("matches", std::move(matches));
    object.emplace("pinned", textArray(library.pinned));
    boost::json::object scores;
    scores.reserve(static_cast<std::size_t>(library.scores.size()));
    for (const auto &entry : library.scores) {
        if (std::isfinite(entry.value)) // JSON cannot carry the others
            scores.emplace(entry.key.toStdString(), entry.value);
    }
    object.emplace("scores", std::move(scores));
    boost::json::object ratings;
    ratings.reserve(static_cast<std::size_t>(library.myRatings.size()));
    for (const auto &entry : library.myRatings)
        ratings.emplace(entry.key.toStdString(), static_cast<std::int64_t>(entry.value));
    object.emplace("myRatings", std::move(ratings));
    return documentText(std::move(object));
}

} // namespace vidarium
