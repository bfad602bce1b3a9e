#include "filename_parser/filename_parser.h"

#include "clock/clock.h"
#include "filename_parser/ecma_regex.h"
#include "filename_parser/id_tokens.h"
#include "filename_parser/title_text.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>

namespace vidarium {
namespace {

using namespace filename_detail;
using namespace Qt::Literals::StringLiterals;

// The named patterns, built at first use and shared from then on.

const std::array<QRegularExpression, 3> &seasonEpisode()
{
    static const std::array<QRegularExpression, 3> patterns{
        ecma::regex(u"\\bs(\\d{1,2})[ ._-]?e(\\d{1,3})", true),
        ecma::regex(u"\\b(\\d{1,2})x(\\d{1,3})\\b", true),
        ecma::regex(u"\\bseason[ ._-]?(\\d{1,2})[ ._-]*episode[ ._-]?(\\d{1,3})", true),
    };
    return patterns;
}

const QRegularExpression &seasonOnly()
{
    static const QRegularExpression pattern = ecma::regex(u"\\b(?:s|season[ ._-]?)(\\d{1,2})\\b", true);
    return pattern;
}

const QRegularExpression &genericName()
{
    static const QRegularExpression pattern =
        ecma::regex(u"^(movie|film|video|main|feature|title\\d*|vts \\d+ \\d+|cd ?\\d|disc ?\\d|part ?\\d|\\d{1,3})$");
    return pattern;
}

const QRegularExpression &leadingGroupTags()
{
    static const QRegularExpression pattern = ecma::regex(u"^(\\[[^\\]]*\\]\\s*)+");
    return pattern;
}

const QRegularExpression &yearCandidates()
{
    static const QRegularExpression pattern = ecma::regex(u"\\b(19\\d{2}|20\\d{2})\\b");
    return pattern;
}

const QRegularExpression &seasonFolder()
{
    static const QRegularExpression pattern = ecma::regex(u"^(season|series|s) ?\\d+$");
    return pattern;
}

int number(QStringView digits)
{
    return digits.toInt(); // the patterns capture only 1 to 4 ASCII digits
}

// Cheap tests of what a pattern needs before it can match at all: a text without it is never
// handed to the pattern, whose every call costs more than the test.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// An "s" or "S" right before a digit ("S01E02", "s2").
bool hasSBeforeDigit(QStringView text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if ((text[i] == u's' || text[i] == u'S') && isAsciiDigit(text[i + 1]))
            return true;
    }
    return false;
}

// A digit, "x" or "X", a digit ("1x02").
bool hasDigitXDigit(QStringView text)
{
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        if ((text[i] == u'x' || text[i] == u'X') && isAsciiDigit(text[i - 1]) && isAsciiDigit(text[i + 1]))
            return true;
    }
    return false;
}

// "season" in any mix of ASCII cases, as the patterns read it.
bool hasSeasonWord(QStringView text)
{
    static constexpr char16_t word[] = u"season";
    for (qsizetype i = 0; i + 6 <= text.size(); ++i) {
        qsizetype k = 0;
        while (k < 6 && (text[i + k].unicode() | 0x20) == word[k])
            ++k;
        if (k == 6)
            return true;
    }
    return false;
}

// The one needed of each season-and-episode pattern, in the same order.
bool mayHoldSeasonEpisode(qsizetype pattern, QStringView text)
{
    switch (pattern) {
        case 0: return hasSBeforeDigit(text);
        case 1: return hasDigitXDigit(text);
        default: return hasSeasonWord(text);
    }
}

// "19" or "20" somewhere.
bool mayHoldYear(QStringView text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if ((text[i] == u'1' && text[i + 1] == u'9') || (text[i] == u'2' && text[i + 1] == u'0'))
            return true;
    }
    return false;
}

ParsedName merged(const ParsedName &name, const ParsedName &folder)
{
    ParsedName result;
    result.title = folder.title;
    result.year = name.year ? name.year : folder.year;
    result.kind = name.kind == MediaKind::series ? MediaKind::series : folder.kind;
    result.season = name.season ? name.season : folder.season;
    result.episode = name.episode ? name.episode : folder.episode;
    return result;
}

bool usableTitle(const ParsedName &name)
{
    return !name.title.isEmpty() && !isGenericName(normalizeTitle(name.title));
}

} // namespace

namespace filename_detail {

std::optional<YearSplit> findYear(QStringView text)
{
    const int limit = clock::currentYear() + 1;
    // The last plausible year with some text before it.
    std::optional<YearSplit> found;
    if (!mayHoldYear(text))
        return found;
    QRegularExpressionMatchIterator matches = yearCandidates().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const int year = number(match.capturedView(1));
        if (year > limit)
            continue;
        const QStringView prefix = text.left(match.capturedStart(0));
        if (!ecma::trimmed(prefix).isEmpty())
            found = YearSplit{prefix, year};
    }
    return found;
}

QString cleanTitle(QStringView text, bool stripJunk)
{
    if (stripJunk) {
        if (const qsizetype token = title_text::firstReleaseToken(text); token > 0)
            text = text.left(token);
    }
    QString title = title_text::replaceBracketGroups(text);
    title_text::replaceStrayBrackets(title);
    title_text::removeTrailingDash(title);
    title_text::collapseSpaces(title);
    title_text::removeTrailingSeparators(title);
    return title;
}

bool isGenericName(const QString &normalizedTitle)
{
    // The pattern's words start with one of these; those without digits are at most 7 long.
    if (normalizedTitle.isEmpty() || !QStringView(u"mfvtcdp0123456789").contains(normalizedTitle.front()))
        return false;
    if (normalizedTitle.size() > 7 && !std::any_of(normalizedTitle.begin(), normalizedTitle.end(), isAsciiDigit))
        return false;
    return genericName().match(normalizedTitle).hasMatch();
}

bool isSeasonFolder(const QString &normalizedTitle)
{
    if (!normalizedTitle.startsWith(u's') || !isAsciiDigit(normalizedTitle.back()))
        return false;
    return seasonFolder().match(normalizedTitle).hasMatch();
}

} // namespace filename_detail

bool isVideoFile(QStringView path, PathStyle style)
{
    static const QSet<QStringView> extensions{
        u".mkv",
        u".mp4",
        u".m4v",
        u".avi",
        u".mov",
        u".wmv",
        u".flv",
        u".webm",
        u".mpg",
        u".mpeg",
        u".ts",
        u".m2ts",
        u".mts",
        u".vob",
        u".iso",
        u".divx",
        u".ogm",
        u".ogv",
        u".3gp",
        u".rmvb",
        u".asf",
    };
    const QStringView ext = extension(path, style);
    // Lower-casing never shortens a text, so nothing longer than ".mpeg" can be one of them.
    if (ext.isEmpty() || ext.size() > 5)
        return false;
    char16_t lowered[5];
    for (qsizetype i = 0; i < ext.size(); ++i) {
        const char16_t c = ext[i].unicode();
        if (c >= 0x80) // rare: full Unicode lower-casing
            return extensions.contains(ext.toString().toLower());
        lowered[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return extensions.contains(QStringView(lowered, ext.size()));
}

bool hasReleaseTokens(QStringView name)
{
    return title_text::firstReleaseToken(title_text::dotsToSpaces(name)) >= 0;
}

QString normalizeTitle(QStringView text)
{
    return title_text::normalize(text);
}

namespace {
ParsedName parseNameWithoutIds(QStringView name);
}

ParsedName parseName(QStringView name)
{
    // Ids written into the name say which title it is, not what its title is.
    if (const std::optional<IdTokens> tokens = takeIdTokens(name))
        return parseNameWithoutIds(tokens->rest);
    return parseNameWithoutIds(name);
}

namespace {
ParsedName parseNameWithoutIds(QStringView name)
{
    // Group tags at the start ("[Group] [Other] ") say nothing about the title.
    QStringView rest = name;
    if (name.startsWith(u'[')) {
        if (const QRegularExpressionMatch tags = leadingGroupTags().match(name); tags.hasMatch())
            rest = name.mid(tags.capturedEnd(0));
    }
    QString s = title_text::dotsToSpaces(rest);
    if (title_text::firstReleaseToken(s) >= 0)
        title_text::removeReleaseGroupSuffix(s);

    ParsedName parsed;
    for (qsizetype at = 0; at < qsizetype(seasonEpisode().size()); ++at) {
        if (!mayHoldSeasonEpisode(at, s))
            continue;
        const QRegularExpressionMatch match = seasonEpisode()[std::size_t(at)].match(s);
        if (!match.hasMatch())
            continue;
        const QStringView prefix = QStringView(s).left(match.capturedStart(0));
        const std::optional<YearSplit> year = findYear(prefix);
        parsed.title = cleanTitle(year ? year->prefix : prefix);
        if (year)
            parsed.year = year->year;
        parsed.kind = MediaKind::series;
        parsed.season = number(match.capturedView(1));
        parsed.episode = number(match.capturedView(2));
        return parsed;
    }

    if (name.startsWith(u'[')) {
        if (const auto episode = title_text::bracketGroupEpisode(s)) {
            parsed.title = cleanTitle(episode->title, true);
            parsed.kind = MediaKind::series;
            parsed.episode = number(episode->number);
            return parsed;
        }
    }

    if (const std::optional<YearSplit> year = findYear(s)) {
        parsed.title = cleanTitle(year->prefix);
        parsed.year = year->year;
        return parsed;
    }

    if (const QRegularExpressionMatch season =
            hasSBeforeDigit(s) || hasSeasonWord(s) ? seasonOnly().match(s) : QRegularExpressionMatch();
        season.hasMatch() && season.capturedStart(0) > 0) {
        parsed.title = cleanTitle(QStringView(s).left(season.capturedStart(0)), true);
        parsed.kind = MediaKind::series;
        parsed.season = number(season.capturedView(1));
        return parsed;
    }

    parsed.title = cleanTitle(s, true);
    return parsed;
}

} // namespace

ParsedName parseFileName(QStringView path, PathStyle style)
{
    ParsedName name = parseName(stem(path, style));
    if (usableTitle(name))
        return name;
    // The folders, innermost first, stand in for a stem that says too little.
    const auto folders = folderNameViews(path, style);
    for (qsizetype at = folders.size() - 1; at >= 0; --at) {
        const ParsedName folder = parseName(folders[at]);
        if (folder.title.isEmpty())
            continue;
        const QString normalized = normalizeTitle(folder.title);
        if (isGenericName(normalized) || isSeasonFolder(normalized))
            continue; // a "Season 2" folder gives nothing, not even its number
        return merged(name, folder);
    }
    return name;
}

QString ParsedName::queryKey() const
{
    QString key = kindName(kind) + u'|' + normalizeTitle(title) + u'|';
    if (kind == MediaKind::movie && year)
        key += QString::number(*year);
    return key;
}

QString ParsedName::toString() const
{
    const auto text = [](const std::optional<int> &value) { return value ? QString::number(*value) : u"null"_s; };
    return u"ParsedName("_s + title + u", " + text(year) + u", " + kindName(kind) + u", S" + text(season) + u" E"
        + text(episode) + u')';
}

} // namespace vidarium
