#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <optional>
#include <span>

// The simple text rules of name parsing, written as single passes. Each does what its pattern
// (given beside it, ECMAScript dialect) does with a global replace or a search, in linear time:
// several of those patterns backtrack quadratically on long runs of blanks or brackets.
namespace vidarium::title_text {

// A text built in place, without a QString.
using TextBuffer = QVarLengthArray<char16_t, 256>;

// "[._]+" replaced by " ".
QString dotsToSpaces(QStringView text);
// The same, appended to `out`.
void dotsToSpacesInto(QStringView text, TextBuffer &out);

// "-[A-Za-z0-9]+$" removed (a release group at the end: "x264-GROUP").
void removeReleaseGroupSuffix(QString &text);
// Where that suffix starts; the size of the text when it has none.
qsizetype releaseGroupSuffixStart(QStringView text);

// "[\[\(\{][^\]\)\}]*[\]\)\}]" replaced by " ".
QString replaceBracketGroups(QStringView text);

// "[\[\]\(\)\{\}]" replaced by " ".
void replaceStrayBrackets(QString &text);

// "\s+-\s*$" removed.
void removeTrailingDash(QString &text);

// "\s+" replaced by " ", then trimmed.
void collapseSpaces(QString &text);

// "[\s\-,:]+$" removed.
void removeTrailingSeparators(QString &text);

// The comparison form of a title: fully lower-cased, "&" read as "and", accents folded, apostrophes
// dropped, every other run of characters outside a-z and 0-9 made one space, trimmed. One pass,
// without lower-casing the whole text first.
QString normalize(QStringView text);
// The same, appended to `out` as a text of its own (no blank joins it to what `out` holds).
void normalizeInto(QStringView text, TextBuffer &out);

// The release tokens (resolution, source, codec, audio, edition, service tags): lower-case ASCII
// letters and digits, some of them two words with one space between.
std::span<const QStringView> releaseTokens();

// Where "\b(<release tokens>)\b" first matches, ASCII letters in either case, or -1. A scan of the
// word starts instead of the pattern, which costs most of a name's parse.
qsizetype firstReleaseToken(QStringView text);

// "^(.+?)\s+-\s+(\d{1,4})(?:v\d)?(?:\s|$|\[|\()": group 1 and group 2.
struct BracketEpisode {
    QStringView title;
    QStringView number;
};
std::optional<BracketEpisode> bracketGroupEpisode(QStringView s);

} // namespace vidarium::title_text
