/*
 * Matches the parser's fixed patterns by hand, without a regular expression engine. The searching
 * scans try start positions from left to right and return the first match, with digits as views
 * into the caller's text, so that text must outlive the result. Small helpers test letters, digit
 * runs and word boundaries, by ASCII rules throughout. The last two functions instead test a whole
 * text and expect it already normalized, since they compare lower case exactly.
 */
#include "filename_parser/name_patterns.h"

#include "filename_parser/ecma_regex.h"

#include <algorithm>

namespace vidarium::name_patterns {
namespace {

// Digits of other scripts are refused, which lets callers turn a captured digit into its value by
// subtracting "0".
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The underscore is a word character as well as a separator, so "show_s01e02" has no word start at
// the "s". Accented letters are not word characters and do form a boundary.
bool isWordChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDigit(c) || c == u'_';
}

bool isSeparator(QChar c) // [ ._-]
{
    return c == u' ' || c == u'.' || c == u'_' || c == u'-';
}

constexpr QStringView seasonWord = u"season";
constexpr QStringView episodeWord = u"episode";

// Compared here rather than by QStringView's operators, a library call each.
bool startsWith(QStringView text, QStringView prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

bool same(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// \b before a word character at `at`.
bool wordStartsAt(QStringView text, qsizetype at)
{
    return at == 0 || !isWordChar(text[at - 1]);
}

// The ASCII letters of `word` (lower case) at `at`, in either case.
bool wordAt(QStringView text, qsizetype at, QStringView word)
{
    if (at + word.size() > text.size())
        return false;
    // Setting bit 0x20 turns "S" (0x53) into "s" (0x73). The higher bits stay, so no character
    // outside ASCII can match, but `word` must hold lower-case letters only.
    for (qsizetype i = 0; i < word.size(); ++i) {
        if ((text[at + i].unicode() | 0x20) != word[i].unicode())
            return false;
    }
    return true;
}

bool letterAt(QStringView text, qsizetype at, char16_t lower)
{
    return at < text.size() && (text[at].unicode() | 0x20) == lower;
}

// The run of digits at `at`, as long as it is.
qsizetype digitsAt(QStringView text, qsizetype at)
{
    // Returns 0 at or past the end, so callers need no bounds check of their own before asking.
    qsizetype end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

bool boundaryAt(QStringView text, qsizetype at) // \b after a word character
{
    // The end test must come first, as `at` may equal the size.
    return at == text.size() || !isWordChar(text[at]);
}

// From `at`, an optional separator, then 1 to `most` digits (greedy, nothing required after): their
// length and where they start, or 0.
qsizetype numberAfterSeparator(QStringView text, qsizetype at, qsizetype most, qsizetype &start)
{
    // A separator is never a digit, so skipping it cannot lose a match and no second attempt
    // without the skip is needed.
    if (at < text.size() && isSeparator(text[at]))
        ++at;
    start = at;
    return std::min(digitsAt(text, at), most);
}

} // namespace

std::optional<NumberMatch> seasonEpisodeMarker(QStringView text)
{
    for (qsizetype at = 0; at + 2 < text.size(); ++at) {
        if (!letterAt(text, at, u's') || !wordStartsAt(text, at))
            continue;
        // Two digits, then a separator or "e"; one digit and a digit next can never go on.
        const qsizetype season = std::min<qsizetype>(digitsAt(text, at + 1), 2);
        if (season == 0)
            continue;
        // In "S01.E02" the season is "01", the dot is skipped and "e" is found at 4. In "S2010E05"
        // the season is clipped to "20", the next character is "1", and the match fails.
        qsizetype e = at + 1 + season;
        if (e < text.size() && isSeparator(text[e]))
            ++e;
        if (!letterAt(text, e, u'e'))
            continue;
        // No boundary is required after the episode: "s01e1234" gives 123, and "s01e02e03" gives
        // 02.
        const qsizetype episode = std::min<qsizetype>(digitsAt(text, e + 1), 3);
        if (episode == 0)
            continue;
        return NumberMatch{at, text.sliced(at + 1, season), text.sliced(e + 1, episode)};
    }
    return std::nullopt;
}

std::optional<NumberMatch> crossMarker(QStringView text)
{
    for (qsizetype at = 0; at + 2 < text.size(); ++at) {
        if (!isDigit(text[at]) || !wordStartsAt(text, at))
            continue;
        // The full run is measured, not a clipped one, so that "1920x1080" is refused as a
        // resolution with four digits; its later digits fail the word start.
        const qsizetype season = digitsAt(text, at);
        const qsizetype x = at + season;
        if (season > 2 || !letterAt(text, x, u'x'))
            continue;
        // \b after the episode: a longer run of digits has none within three.
        const qsizetype episode = digitsAt(text, x + 1);
        if (episode == 0 || episode > 3 || !boundaryAt(text, x + 1 + episode))
            continue;
        return NumberMatch{at, text.sliced(at, season), text.sliced(x + 1, episode)};
    }
    return std::nullopt;
}

std::optional<NumberMatch> seasonEpisodeWords(QStringView text)
{
    for (qsizetype at = 0; at + 6 <= text.size(); ++at) {
        if (!letterAt(text, at, u's') || !wordStartsAt(text, at) || !wordAt(text, at, seasonWord))
            continue;
        qsizetype seasonStart = 0;
        const qsizetype season = numberAfterSeparator(text, at + 6, 2, seasonStart);
        if (season == 0)
            continue;
        qsizetype word = seasonStart + season;
        // Any number of separators may stand here, unlike beside the numbers, so "Season 1 -
        // Episode 02" matches.
        while (word < text.size() && isSeparator(text[word]))
            ++word;
        if (!wordAt(text, word, episodeWord))
            continue;
        qsizetype episodeStart = 0;
        // 7 is the length of "episode", as 6 above is that of "season".
        const qsizetype episode = numberAfterSeparator(text, word + 7, 3, episodeStart);
        if (episode == 0)
            continue;
        return NumberMatch{at, text.sliced(seasonStart, season), text.sliced(episodeStart, episode)};
    }
    return std::nullopt;
}

std::optional<NumberMatch> seasonOnly(QStringView text)
{
    // 1 or 2 digits with a word boundary after them.
    const auto number = [&](qsizetype at) {
        // The run is not clipped, so "S2010" is no season: four digits fail instead of being read
        // as 20.
        const qsizetype digits = digitsAt(text, at);
        return digits >= 1 && digits <= 2 && boundaryAt(text, at + digits) ? digits : 0;
    };
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        if (!letterAt(text, at, u's') || !wordStartsAt(text, at))
            continue;
        // The short form is tried first; "season" has a letter after its "s", so it fails here and
        // goes on to the word test.
        if (const qsizetype digits = number(at + 1))
            return NumberMatch{at, text.sliced(at + 1, digits), {}};
        if (!wordAt(text, at, seasonWord))
            continue;
        qsizetype start = at + 6;
        // The separator is skipped only when a valid number follows it; otherwise `start` stays on
        // it and the next test fails.
        if (start < text.size() && isSeparator(text[start]) && number(start + 1))
            ++start;
        if (const qsizetype digits = number(start))
            return NumberMatch{at, text.sliced(start, digits), {}};
    }
    return std::nullopt;
}

qsizetype leadingGroupTagsEnd(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] == u'[') {
        const qsizetype close = text.indexOf(u']', end + 1);
        // An unclosed bracket ends the run and stays in the text. For "[Group] [Other] Show" the
        // result is 16, the position of "Show".
        if (close < 0)
            break;
        end = close + 1;
        while (end < text.size() && ecma::isSpace(text[end]))
            ++end;
    }
    return end;
}

qsizetype nextYearCandidate(QStringView text, qsizetype from)
{
    for (qsizetype at = from; at + 4 <= text.size(); ++at) {
        const QChar c = text[at];
        const QChar d = text[at + 1];
        if (!((c == u'1' && d == u'9') || (c == u'2' && d == u'0')))
            continue;
        // The start test looks at the character before `at`, even when that lies before `from`, so
        // a search resumed inside a longer run of digits finds no false year.
        if (isDigit(text[at + 2]) && isDigit(text[at + 3]) && wordStartsAt(text, at) && boundaryAt(text, at + 4))
            return at;
    }
    return -1;
}

bool isGenericName(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return false;
    // With nothing left this is true, which is how "title" alone passes the title case.
    const auto allDigits = [&](qsizetype from) { return digitsAt(text, from) == n - from; };
    // A word, an optional blank, then exactly one digit ("cd1", "disc 2").
    const auto numbered = [&](QStringView word) {
        if (!startsWith(text, word))
            return false;
        qsizetype at = word.size();
        if (at < n && text[at] == u' ')
            ++at;
        // The digit must also be the last character, so "cd1" matches and "cd12" does not.
        return at + 1 == n && isDigit(text[at]);
    };
    // Each word is reached through its first letter, so a new word needs a case for that letter.
    switch (text.front().unicode()) {
        case u'm': return same(text, u"movie") || same(text, u"main");
        case u'f': return same(text, u"film") || same(text, u"feature");
        case u'v':
            // In "vts 01 1" the first number starts at 4 and is two digits long, the blank is at
            // 6, and the rest from 7 must be digits.
            if (startsWith(text, u"vts ")) {
                const qsizetype first = digitsAt(text, 4);
                return first > 0 && 4 + first < n && text[4 + first] == u' ' && 5 + first < n && allDigits(5 + first);
            }
            return same(text, u"video");
        case u't': return startsWith(text, u"title") && allDigits(5);
        case u'c': return numbered(u"cd");
        case u'd': return numbered(u"disc");
        case u'p': return numbered(u"part");
        // Up to three digits are generic, so "300" is refused as a title while "1917" is kept.
        default: return n <= 3 && allDigits(0);
    }
}

bool isSeasonFolder(QStringView text)
{
    qsizetype at = 0;
    // Both words have six letters, so one offset serves them. They are tested before the bare "s",
    // which would otherwise claim them and fail at the next letter.
    if (startsWith(text, seasonWord) || startsWith(text, u"series"))
        at = 6;
    else if (!text.isEmpty() && text.front() == u's')
        at = 1;
    else
        return false;
    if (at < text.size() && text[at] == u' ')
        ++at;
    // At least one digit is required, so "season" alone is no season folder, and nothing may
    // follow the digits.
    return at < text.size() && digitsAt(text, at) == text.size() - at;
}

} // namespace vidarium::name_patterns
