#pragma once

#include "models/media_kind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <boost/json/fwd.hpp>

// What an online service says about one title, shared read-only by every part, and the JSON form
// it is kept in.
namespace vidarium::json {
class Writer;
}

#include <memory>
#include <optional>
#include <utility>

namespace vidarium {

// Source name to rating, in the order the provider added them: the first entry is the primary one.
using Ratings = QList<std::pair<QString, double>>;

// What an online service says about one title. Built once and then shared read-only (MediaInfoPtr).
struct MediaInfo {
    QString id; // IMDb id when known, else "tmdb:<type>:<number>"
    std::optional<QString> imdbId;
    QString title;
    std::optional<int> year;
    MediaKind kind = MediaKind::movie;
    std::optional<QString> posterUrl;
    Ratings ratings;
    std::optional<QString> summary;
    QStringList genres;
    std::optional<QString> runtime;

    // The persisted form: all ten keys, in a fixed order, null for absent values. Records are read
    // back only by the store's reader (parseLibrary).
    void writeJson(json::Writer &writer) const;
    // The same form as a tree, for callers that compare documents.
    boost::json::object toJson() const;

    std::optional<QString> webUrl() const;
    std::optional<std::pair<QString, double>> primaryRating() const;

    friend bool operator==(const MediaInfo &, const MediaInfo &) = default;
};

using MediaInfoPtr = std::shared_ptr<const MediaInfo>;

} // namespace vidarium
