#pragma once

#include <QStringView>

#include <optional>

// The parser's patterns as single scans. Each answers what its pattern (given beside it, ECMAScript
// dialect) answers with a search from the start; the patterns cost a thousand instructions a call,
// more than the rest of a name's parse. Letters in the case-insensitive ones are ASCII letters in
// either case, as the engine reads them.
namespace vidarium::name_patterns {

// Where a match starts and its two numbers' digits.
struct NumberMatch {
    qsizetype start;
    QStringView first;
    QStringView second;
};

// "\bs(\d{1,2})[ ._-]?e(\d{1,3})", case-insensitive.
std::optional<NumberMatch> seasonEpisodeMarker(QStringView text);
// "\b(\d{1,2})x(\d{1,3})\b", case-insensitive.
std::optional<NumberMatch> crossMarker(QStringView text);
// "\bseason[ ._-]?(\d{1,2})[ ._-]*episode[ ._-]?(\d{1,3})", case-insensitive.
std::optional<NumberMatch> seasonEpisodeWords(QStringView text);
// "\b(?:s|season[ ._-]?)(\d{1,2})\b", case-insensitive; `second` stays empty.
std::optional<NumberMatch> seasonOnly(QStringView text);

// The end of "^(\[[^\]]*\]\s*)+", or 0 when it does not match.
qsizetype leadingGroupTagsEnd(QStringView text);

// Each match of "\b(19\d{2}|20\d{2})\b", from the first, as its start; -1 when none is left.
qsizetype nextYearCandidate(QStringView text, qsizetype from);

// "^(movie|film|video|main|feature|title\d*|vts \d+ \d+|cd ?\d|disc ?\d|part ?\d|\d{1,3})$".
bool isGenericName(QStringView text);
// "^(season|series|s) ?\d+$".
bool isSeasonFolder(QStringView text);

} // namespace vidarium::name_patterns
