#pragma once

#include "filename_parser/path_rules.h"
#include "models/parsed_name.h"

#include <QStringView>

// Telling movies and episodes from the other videos people keep: phone and camera clips, screen
// recordings, tutorials and courses, family events. Pure functions of their inputs.
namespace vidarium {

// Score at or above which an identification is trusted on its own, and below which never.
inline constexpr double confidentScore = 72;
inline constexpr double acceptableScore = 35;

// From the path alone: does the file look like a personal or learning video?
bool looksPersonal(QStringView path, PathStyle style = nativePathStyle());

// May an identification with this score be trusted for this file? A middling score needs the name
// itself to back it: a release year, an episode number or release tokens.
bool isConfidentMatch(QStringView path, const ParsedName &parsed, double score, PathStyle style = nativePathStyle());

} // namespace vidarium
