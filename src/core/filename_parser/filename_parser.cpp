/*
 * Reads title, year, kind, season and episode out of a path or a single name. A path is parsed by
 * its stem first; when that gives no usable title, its folders are tried from the innermost
 * outwards and the first usable one is merged in. Each name loses its id tokens, then its leading
 * bracket tags, and has its dots turned to spaces. It then runs through an ordered chain of rules
 * in which the first hit returns, so moving a rule changes results. Many steps pass views into a
 * local buffer, which has to outlive them.
 */
#include "filename_parser/filename_parser.h"

#include "clock/clock.h"
#include "filename_parser/ecma_regex.h"
#include "filename_parser/id_tokens.h"
#include "filename_parser/name_patterns.h"
#include "filename_parser/title_text.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>

namespace vidarium {
namespace {

using namespace filename_detail;
using namespace Qt::Literals::StringLiterals;

// Leading zeros drop out ("042" gives 42) and an empty view gives 0. Nothing checks the
// characters, so callers must pass ASCII digits.
int number(QStringView digits)
{
    int value = 0; // the patterns capture only 1 to 4 ASCII digits
    for (const QChar digit : digits)
        value = value * 10 + (digit.unicode() - u'0');
    return value;
}

// The season-and-episode patterns, in the order they are tried.
using MarkerScan = std::optional<name_patterns::NumberMatch> (*)(QStringView);
// Pattern order outranks position in the text: "3x04 S01E02" is season 1, episode 2, because the
// first scan searches the whole name before the second one starts.
constexpr std::array<MarkerScan, 3> seasonEpisode{
    name_patterns::seasonEpisodeMarker, name_patterns::crossMarker, name_patterns::seasonEpisodeWords};

// The title comes from the folder, while numbers found in the file name win over the folder's.
// "Show (2010)/S01E02.mkv" becomes Show, 2010, series, season 1, episode 2.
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

// The comparison form of a title in `buffer`, without a QString.
QStringView normalizedInto(const QString &title, title_text::TextBuffer &buffer)
{
    // The buffer is emptied first because normalizeInto adds to what is already there; queryKey
    // relies on that same behaviour.
    buffer.clear();
    title_text::normalizeInto(title, buffer);
    return {buffer.constData(), buffer.size()};
}

// The generic-name patterns are lower case, so the title has to be normalized before it is
// compared.
bool usableTitle(const ParsedName &name)
{
    title_text::TextBuffer buffer;
    return !name.title.isEmpty() && !name_patterns::isGenericName(normalizedInto(name.title, buffer));
}

} // namespace

namespace filename_detail {

std::optional<YearSplit> findYear(QStringView text)
{
    // Next year still counts, so a title announced ahead keeps its year; a later number is taken
    // as part of the title.
    const int limit = clock::currentYear() + 1;
    // The last plausible year with some text before it.
    std::optional<YearSplit> found;
    // The search goes on after a hit so that the last year wins: "Blade Runner 2049 2017" gives
    // 2017 and leaves 2049 in the prefix. Stepping by 4 skips the digits just read.
    for (qsizetype at = name_patterns::nextYearCandidate(text, 0); at >= 0;
         at = name_patterns::nextYearCandidate(text, at + 4)) {
        const int year = number(text.sliced(at, 4));
        if (year > limit)
            continue;
        const QStringView prefix = text.left(at);
        // A year with nothing before it is the title itself: "1917" yields no year, and "2012
        // 2009" yields 2009 with "2012 " as the prefix.
        if (!ecma::trimmed(prefix).isEmpty())
            found = YearSplit{prefix, year};
    }
    return found;
}

QString cleanTitle(QStringView text, bool stripJunk)
{
    if (stripJunk) {
        // A token at position 0 is left in place, since cutting there would leave no title at all.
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
    return name_patterns::isGenericName(normalizedTitle);
}

bool isSeasonFolder(const QString &normalizedTitle)
{
    return name_patterns::isSeasonFolder(normalizedTitle);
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
    // Five units hold the longest entries, dot included; the size check above keeps the loop
    // within them.
    char16_t lowered[5];
    for (qsizetype i = 0; i < ext.size(); ++i) {
        const char16_t c = ext[i].unicode();
        // Some non-ASCII letters lower-case to ASCII ones, such as the Kelvin sign to "k", so
        // these still need the full conversion before the lookup.
        if (c >= 0x80) // rare: full Unicode lower-casing
            return extensions.contains(ext.toString().toLower());
        lowered[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return extensions.contains(QStringView(lowered, ext.size()));
}

bool hasReleaseTokens(QStringView name)
{
    // Dots become spaces as they do in the parse, so both look for tokens in the same form of
    // text. Unlike in cleanTitle, a token at position 0 counts.
    title_text::TextBuffer spaced;
    title_text::dotsToSpacesInto(name, spaced);
    return title_text::firstReleaseToken(QStringView(spaced.constData(), spaced.size())) >= 0;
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
    title_text::TextBuffer spaced;
    // The tags are cut from the original name, before its dots are replaced. From here on `s` is a
    // view into `spaced`.
    title_text::dotsToSpacesInto(name.sliced(name_patterns::leadingGroupTagsEnd(name)), spaced);
    QStringView s(spaced.constData(), spaced.size());
    // The group suffix is looked for only beside a release token, so a plain title is not cut at
    // its end.
    if (title_text::firstReleaseToken(s) >= 0)
        s = s.first(title_text::releaseGroupSuffixStart(s));

    ParsedName parsed;
    for (const MarkerScan scan : seasonEpisode) {
        const std::optional<name_patterns::NumberMatch> match = scan(s);
        if (!match)
            continue;
        const QStringView prefix = s.left(match->start);
        // A year is searched for only before the marker: "Show 2010 S01E02" gives the title Show
        // and 2010. A marker at the very start leaves an empty title, which parseFileName fills
        // from a folder.
        const std::optional<YearSplit> year = findYear(prefix);
        parsed.title = cleanTitle(year ? year->prefix : prefix);
        if (year)
            parsed.year = year->year;
        parsed.kind = MediaKind::series;
        parsed.season = number(match->first);
        parsed.episode = number(match->second);
        return parsed;
    }

    // The original name is tested here because `s` has already lost its leading tags. This rule
    // sets no season.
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

    // A season at position 0 has no title before it. "Season 2" therefore falls through and
    // becomes the title, which parseFileName then recognizes as a season folder and skips.
    if (const std::optional<name_patterns::NumberMatch> season = name_patterns::seasonOnly(s);
        season && season->start > 0) {
        parsed.title = cleanTitle(s.left(season->start), true);
        parsed.kind = MediaKind::series;
        parsed.season = number(season->first);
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
    // The first folder with a usable title ends the walk; when none has one, the stem's own result
    // is returned, even with an empty or generic title.
    for (qsizetype at = folders.size() - 1; at >= 0; --at) {
        const ParsedName folder = parseName(folders[at]);
        if (folder.title.isEmpty())
            continue;
        title_text::TextBuffer buffer;
        const QStringView normalized = normalizedInto(folder.title, buffer);
        if (name_patterns::isGenericName(normalized) || name_patterns::isSeasonFolder(normalized))
            continue; // a "Season 2" folder gives nothing, not even its number
        return merged(name, folder);
    }
    return name;
}

QString ParsedName::queryKey() const
{
    // Built in one buffer: each piece appended to a QString is a call and may be a reallocation.
    title_text::TextBuffer key;
    const QString kindText = kindName(kind);
    key.append(reinterpret_cast<const char16_t *>(kindText.constData()), kindText.size());
    key.append(u'|');
    // The text is appended after the kind and the bar, so titles that differ just in case or
    // punctuation share a key.
    title_text::normalizeInto(title, key);
    key.append(u'|');
    // The year goes in for movies only; a series has the same key with or without one, and the
    // last bar stays either way.
    if (kind == MediaKind::movie && year) {
        // The longest int takes 11 characters. to_chars writes no terminator, so the loop stops at
        // the returned pointer.
        char digits[12];
        const auto written = std::to_chars(digits, digits + sizeof digits, *year);
        for (const char *d = digits; d < written.ptr; ++d)
            key.append(static_cast<char16_t>(*d));
    }
    return QString(reinterpret_cast<const QChar *>(key.constData()), key.size());
}

QString ParsedName::toString() const
{
    const auto text = [](const std::optional<int> &value) { return value ? QString::number(*value) : u"null"_s; };
    return u"ParsedName("_s + title + u", " + text(year) + u", " + kindName(kind) + u", S" + text(season) + u" E"
        + text(episode) + u')';
}

} // namespace vidarium
