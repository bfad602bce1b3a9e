#pragma once

#include "filename_parser/path_rules.h"
#include "models/parsed_name.h"

#include <QString>
#include <QStringView>

#include <optional>

// Turning a file path into what its name says: title, year, kind, season and episode. Pure
// functions of their text; none ever fails.
namespace vidarium {

bool isVideoFile(QStringView path, PathStyle style = nativePathStyle());

// What the file's stem says, completed from its folder names where the stem says too little.
ParsedName parseFileName(QStringView path, PathStyle style = nativePathStyle());

// What one name without extension (a stem or a folder name) says.
ParsedName parseName(QStringView name);

// The comparison form of a title: lower-case ASCII letters and digits separated by single spaces.
QString normalizeTitle(QStringView text);

// True when the name carries a release token (resolution, source, codec, edition, service tag).
bool hasReleaseTokens(QStringView name);

namespace filename_detail {

// The text before the chosen year, exactly as it stood, and the year.
struct YearSplit {
    QStringView prefix;
    int year;
};

std::optional<YearSplit> findYear(QStringView text);
QString cleanTitle(QStringView text, bool stripJunk = false);
bool isGenericName(const QString &normalizedTitle);
bool isSeasonFolder(const QString &normalizedTitle);

} // namespace filename_detail

} // namespace vidarium
