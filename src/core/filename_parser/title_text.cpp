/*
 * Cleans, cuts and compares the text of names with hand-written scans in place of regular
 * expressions. Some functions edit a QString in place, while others return a new text, a position
 * or views into the caller's text. The two that fill a TextBuffer append after what it already
 * holds, and their QString forms run them on a fresh buffer and copy the result. The token search
 * reads an index built on its first call. Its two-word tokens match a plain space only, so dots
 * and underscores have to become spaces before that search.
 */
#include "filename_parser/title_text.h"

#include "filename_parser/ecma_regex.h"

#include <QVarLengthArray>

#include <array>

namespace vidarium::title_text {
namespace {

bool isOpening(QChar c)
{
    return c == u'[' || c == u'(' || c == u'{';
}

bool isClosing(QChar c)
{
    return c == u']' || c == u')' || c == u'}';
}

// ASCII digits only, like \d in ECMAScript; QChar's own digit test would also accept the digits of
// other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLineTerminator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

// The ASCII form of the accented lower-case letters that fold, or nothing.
const char *foldedLetter(char16_t c)
{
    // Only lower-case forms are listed, so the caller has to lower-case first. A letter outside
    // the list, such as "ł", gives nullptr, and normalizeInto then treats it as a separator.
    switch (c) {
        case u'à':
        case u'á':
        case u'â':
        case u'ã':
        case u'ä':
        case u'å': return "a";
        case u'æ': return "ae";
        case u'ç': return "c";
        case u'è':
        case u'é':
        case u'ê':
        case u'ë': return "e";
        case u'ì':
        case u'í':
        case u'î':
        case u'ï': return "i";
        case u'ñ': return "n";
        case u'ò':
        case u'ó':
        case u'ô':
        case u'õ':
        case u'ö':
        case u'ø': return "o";
        case u'ù':
        case u'ú':
        case u'û':
        case u'ü': return "u";
        case u'ý':
        case u'ÿ': return "y";
        case u'ß': return "ss";
        default: return nullptr;
    }
}

// A token must start with a-z or 0-9, because its first character picks a slot in TokenIndex, and
// must be lower case throughout, because the comparison lower-cases only the searched text.
constexpr QStringView tokenList[] = {u"2160p", u"1080p", u"1080i", u"720p", u"576p", u"480p", u"4k", u"uhd", u"hdr",
    u"hdr10", u"dv", u"dolby", u"vision", u"bluray", u"blu ray", u"bdrip", u"brrip", u"bdremux", u"remux", u"web",
    u"webrip", u"web dl", u"webdl", u"hdtv", u"hdrip", u"dvdrip", u"dvdscr", u"dvd", u"dvd5", u"dvd9", u"xvid", u"divx",
    u"x264", u"x265", u"h264", u"h 264", u"h265", u"h 265", u"hevc", u"avc", u"10bit", u"8bit", u"aac", u"aac2", u"ac3",
    u"dts", u"dts hd", u"truehd", u"atmos", u"ddp", u"ddp5", u"dd5", u"eac3", u"flac", u"mp3", u"5 1", u"7 1", u"2 0",
    u"proper", u"repack", u"rerip", u"extended", u"unrated", u"uncut", u"remastered", u"directors cut", u"theatrical",
    u"limited", u"internal", u"complete", u"multi", u"multisubs", u"subbed", u"dubbed", u"nordic", u"swesub", u"nlsub",
    u"hc", u"cam", u"ts", u"tc", u"r5", u"imax", u"amzn", u"nf", u"dsnp", u"hmax", u"atvp", u"hulu"};

// The \w of the patterns. The underscore counts as a word character, so "movie_1080p" holds no
// token until its underscore becomes a space.
bool isWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// The tokens by their first character ('0'–'9', 'a'–'z'), so a word start tries only its own few.
struct TokenIndex {
    std::array<QVarLengthArray<QStringView, 8>, 36> byFirst;

    TokenIndex()
    {
        for (const QStringView token : tokenList)
            byFirst[slot(token[0].unicode())].append(token);
    }
    // '4' gives 4, 'a' gives 10 and 'w' gives 32. Other characters would land in a wrong slot or
    // outside the 36, so callers pass only a-z and 0-9.
    static qsizetype slot(char16_t lower) { return lower <= u'9' ? lower - u'0' : 10 + (lower - u'a'); }
};

// Expects the first character to be matched already, which the choice of slot has done, so the
// comparison starts at 1.
bool tokenAt(QStringView text, qsizetype at, QStringView token)
{
    const qsizetype end = at + token.size();
    if (end > text.size())
        return false;
    for (qsizetype i = 1; i < token.size(); ++i) {
        if (asciiLower(text[at + i].unicode()) != token[i].unicode())
            return false;
    }
    // The closing \b: "web" fails in "WEBRip" because "R" follows, and the longer token "webrip"
    // matches there instead.
    return end == text.size() || !isWordChar(text[end].unicode());
}

} // namespace

std::span<const QStringView> releaseTokens()
{
    return tokenList;
}

qsizetype firstReleaseToken(QStringView text)
{
    // Built once, on the first call; C++ makes this initialisation thread-safe.
    static const TokenIndex index;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = asciiLower(text[at].unicode());
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!alnum || (at > 0 && isWordChar(text[at - 1].unicode())))
            continue;
        // The order of tokens within a slot does not matter, since only the position is returned.
        for (const QStringView token : index.byFirst[TokenIndex::slot(c)]) {
            if (tokenAt(text, at, token))
                return at;
        }
    }
    return -1;
}

void dotsToSpacesInto(QStringView text, TextBuffer &out)
{
    const qsizetype kept = out.size();
    out.resize(kept + text.size()); // never longer
    char16_t *const begin = out.data() + kept;
    char16_t *end = begin;
    bool inRun = false;
    // "a._b" becomes "a b", but blanks already in the text are not merged: "a. b" ends up with two
    // spaces.
    for (const QChar c : text) {
        if (c == u'.' || c == u'_') {
            if (!inRun)
                *end++ = u' ';
            inRun = true;
        } else {
            *end++ = c.unicode();
            inRun = false;
        }
    }
    out.resize(kept + (end - begin));
}

QString dotsToSpaces(QStringView text)
{
    TextBuffer out;
    dotsToSpacesInto(text, out);
    // QChar is a 16-bit wrapper of char16_t, so the buffer can be read as QChars. The constructor
    // copies them, so the result does not depend on the local buffer.
    return QString(reinterpret_cast<const QChar *>(out.constData()), out.size());
}

qsizetype releaseGroupSuffixStart(QStringView text)
{
    // Only the last dash can be followed by nothing but letters and digits up to the end.
    const qsizetype dash = text.lastIndexOf(u'-');
    // With no dash, or nothing after it, the result is the size, which makes the truncate in
    // removeReleaseGroupSuffix cut nothing.
    if (dash < 0 || dash + 1 == text.size())
        return text.size();
    // "x264-GROUP" gives 4, while "x264-GROUP 2" gives the size because of the blank. A hyphenated
    // ending counts as well: "Spider-Man" gives 6.
    for (qsizetype i = dash + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDigit(c);
        if (!alnum)
            return text.size();
    }
    return dash;
}

void removeReleaseGroupSuffix(QString &text)
{
    text.truncate(releaseGroupSuffixStart(text));
}

// Pairs an opening bracket with the next closing one of whichever kind, without nesting: "(a [b]
// c)" becomes two blanks and "c)". The leftover bracket is the sort that replaceStrayBrackets
// blanks out.
QString replaceBracketGroups(QStringView text)
{
    qsizetype open = 0;
    while (open < text.size() && !isOpening(text[open]))
        ++open;
    if (open == text.size())
        return text.toString(); // the usual case: one copy, no appends
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        open = i;
        while (open < text.size() && !isOpening(text[open]))
            ++open;
        qsizetype close = open + 1;
        while (close < text.size() && !isClosing(text[close]))
            ++close;
        // With no opening left, close is already past the end. If an opening has no closing after
        // it, no later opening has one either, so the rest is copied at once and the scan stays
        // linear.
        if (open >= text.size() || close >= text.size()) {
            out += text.mid(i); // no complete group is left
            break;
        }
        out += text.mid(i, open - i);
        out += u' ';
        i = close + 1;
    }
    return out;
}

void replaceStrayBrackets(QString &text)
{
    for (QChar &c : text) {
        if (isOpening(c) || isClosing(c))
            c = u' ';
    }
}

void removeTrailingDash(QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && ecma::isSpace(text[end - 1]))
        --end;
    if (end == 0 || text[end - 1] != u'-')
        return;
    // In "Title - " the dash is at 6 and start moves back to 5, which leaves "Title". In "Title-"
    // start stays equal to dash and nothing is cut, as the pattern needs a blank before the dash.
    const qsizetype dash = end - 1;
    qsizetype start = dash;
    while (start > 0 && ecma::isSpace(text[start - 1]))
        --start;
    if (start < dash)
        text.truncate(start);
}

void collapseSpaces(QString &text)
{
    // In place: the text only ever shrinks, so what is written never overtakes what is read.
    QChar *const out = text.data();
    // data() has detached the string from its other copies, and the size does not change before
    // the final truncate, so the pointer stays valid.
    qsizetype written = 0;
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = out[i];
        if (ecma::isSpace(c)) {
            pending = true;
            continue;
        }
        // A blank is written only when a further character follows, which drops blanks at both
        // ends: "  a  b " becomes "a b".
        if (pending && written > 0)
            out[written++] = u' ';
        pending = false;
        out[written++] = c;
    }
    text.truncate(written);
}

void removeTrailingSeparators(QString &text)
{
    qsizetype end = text.size();
    while (end > 0) {
        const QChar c = text[end - 1];
        if (!ecma::isSpace(c) && c != u'-' && c != u',' && c != u':')
            break;
        --end;
    }
    text.truncate(end);
}

void normalizeInto(QStringView text, TextBuffer &out)
{
    // What each ASCII character becomes: itself lower-cased, a separator (0), or nothing (1, the
    // apostrophe); "&" is read as a word of its own.
    static constexpr auto ascii = [] {
        std::array<char16_t, 128> table{};
        for (char16_t c = u'a'; c <= u'z'; ++c)
            table[c] = c;
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            table[c] = char16_t(c + 32);
        for (char16_t c = u'0'; c <= u'9'; ++c)
            table[c] = c;
        // The apostrophe needs a mark of its own, as 0 would split "don't" into two words instead
        // of giving "dont".
        table[u'\''] = 1;
        table[u'&'] = u'&';
        return table;
    }();
    // Written through a pointer: no character becomes more than four (" and" for "&").
    const qsizetype kept = out.size();
    out.resize(kept + 4 * text.size());
    char16_t *const start = out.data() + kept;
    char16_t *end = start;
    bool pending = false; // a separator is owed before the next letter or digit
    const auto append = [&](char16_t c) {
        // Comparing with start, not with the beginning of the buffer, keeps a blank from joining
        // this text to the one already held. A separator at the very end stays pending and is not
        // written.
        if (pending && end != start)
            *end++ = u' ';
        pending = false;
        *end++ = c;
    };
    const auto appendAnd = [&] {
        // Owing a separator on both sides makes it a separate word: "R&B" becomes "r and b".
        pending = true;
        append(u'a');
        *end++ = u'n';
        *end++ = u'd';
        pending = true;
    };
    // One lower-cased character outside ASCII: folded, dropped (the typographic apostrophe) or a
    // separator.
    const auto take = [&](char32_t c) {
        // Also reached by characters outside ASCII whose lower case is ASCII, such as the Kelvin
        // sign, which becomes "k".
        if (c < 0x80) {
            const char16_t to = ascii[c];
            if (to == u'&')
                appendAnd();
            else if (to > 1)
                append(to);
            else if (to == 0)
                pending = true;
        } else if (c == U'\u2019') {
            // removed, without leaving a gap
        } else if (const char *folded = c < 0x10000 ? foldedLetter(static_cast<char16_t>(c)) : nullptr) {
            for (; *folded; ++folded)
                append(static_cast<char16_t>(*folded));
        } else {
            pending = true;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            const char16_t to = ascii[u];
            if (to > 1 && to != u'&') {
                append(to);
                continue;
            }
            take(u);
            continue;
        }
        char32_t c = u;
        // A valid pair is read as one character, and ++i skips its second half. A lone surrogate
        // goes on unchanged and ends up as a separator.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(u, text[++i].unicode());
        if (c == 0x130) {
            // Full lower-casing: the one unconditional mapping to two characters (i and a dot above).
            take(U'i');
            // The combining dot does not fold, so it counts as a separator: "İx" becomes "i x".
            take(0x307);
            continue;
        }
        take(QChar::toLower(c));
    }
    out.resize(kept + (end - start));
}

QString normalize(QStringView text)
{
    TextBuffer out;
    normalizeInto(text, out);
    return QString(reinterpret_cast<const QChar *>(out.constData()), out.size());
}

// Tries the dashes from left to right and returns views into s, so the caller's text must outlive
// the result. In "Show - 05 [1080p]" the dash is at 5, the title ends at 4 and the digits run from
// 7 up to 9, which gives "Show" and "05".
std::optional<BracketEpisode> bracketGroupEpisode(QStringView s)
{
    const qsizetype n = s.size();
    qsizetype firstTerminator = 0;
    while (firstTerminator < n && !isLineTerminator(s[firstTerminator]))
        ++firstTerminator;
    const auto endsNumber = [&](qsizetype at) {
        return at == n || ecma::isSpace(s[at]) || s[at] == u'[' || s[at] == u'(';
    };
    // The lazy group 1 ends at the first dash, in order, around which the rest fits.
    for (qsizetype dash = 1; dash < n; ++dash) {
        if (s[dash] != u'-')
            continue;
        qsizetype runStart = dash;
        while (runStart > 0 && ecma::isSpace(s[runStart - 1]))
            --runStart;
        // The title needs at least one character. With nothing but blanks before the dash, the
        // first blank is the title and the others form the gap.
        const qsizetype titleEnd = std::max<qsizetype>(runStart, 1);
        if (titleEnd >= dash)
            continue; // no blank left between the title and the dash
        if (titleEnd > firstTerminator)
            return std::nullopt; // "." never crosses a line terminator, nor will any later dash
        qsizetype digits = dash + 1;
        while (digits < n && ecma::isSpace(s[digits]))
            ++digits;
        if (digits == dash + 1)
            continue;
        qsizetype end = digits;
        while (end < n && isDigit(s[end]))
            ++end;
        const qsizetype length = end - digits;
        // A run of five or more digits cannot fit: the pattern takes at most four, and a further
        // digit does not end the number.
        if (length < 1 || length > 4)
            continue;
        // "05v2" fits and gives "05"; "05v10" does not, as only one digit may follow the "v".
        const bool fits =
            endsNumber(end) || (end + 1 < n && s[end] == u'v' && isDigit(s[end + 1]) && endsNumber(end + 2));
        if (fits)
            return BracketEpisode{s.left(titleEnd), s.mid(digits, length)};
    }
    return std::nullopt;
}

} // namespace vidarium::title_text
