#pragma once

#include "models/media_kind.h"

#include <QString>

#include <optional>

namespace vidarium {

// What one file name, with its folders, says about the title it holds.
struct ParsedName {
    QString title;
    std::optional<int> year;
    MediaKind kind = MediaKind::movie;
    std::optional<int> season;
    std::optional<int> episode;

    friend bool operator==(const ParsedName &, const ParsedName &) = default;
};

} // namespace vidarium
