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

    // "movie|the matrix|1999", "series|breaking bad|": the key every stored fact about the title is
    // filed under. Only a movie's year enters it.
    QString queryKey() const;
    // "ParsedName(Breaking Bad, null, series, S1 E1)", for debugging.
    QString toString() const;

    friend bool operator==(const ParsedName &, const ParsedName &) = default;
};

} // namespace vidarium

// A QString and plain values: it moves as bytes.
Q_DECLARE_TYPEINFO(vidarium::ParsedName, Q_RELOCATABLE_TYPE);
