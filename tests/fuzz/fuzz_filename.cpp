// Arbitrary bytes as a file path, decoded as a folder listing decodes names (invalid UTF-8 turns
// into replacement characters), taken apart by both path rules. Besides crashes and sanitizer
// reports it checks the comparison form's shape, and that each single-pass text rule and each
// scan gives what its pattern gives.
#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"
#include "filename_parser/name_patterns.h"
#include "filename_parser/title_text.h"
#include "media_filter/device_name.h"
#include "media_filter/media_filter.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

using namespace vidarium;

namespace {

// Aborts on a false condition, which the fuzzer reports as a crash together with the input that
// caused it. Unlike assert, it still works when NDEBUG is defined.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Accepts only a-z, 0-9 and single spaces between them. "the matrix 2" passes; " a" fails on i >
// 0, "a " on i + 1 < size, and "a  b" at its second space, whose neighbour on the left is a space
// too. Empty text passes.
bool wellFormedNormal(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!alnum && !(c == u' ' && i > 0 && i + 1 < text.size() && text[i - 1] != u' '))
            return false;
    }
    return true;
}

// Replaces every match, in a copy, because QString::replace edits the string it is called on and
// the caller still needs the original.
QString replaced(const QString &text, const QRegularExpression &pattern, const QString &with)
{
    QString copy = text;
    return copy.replace(pattern, with);
}

// Uses the regular expressions as the reference for the hand-written scans: both get the same text
// and must agree exactly. A rule changed on one side has to change on the other. The patterns are
// static, so they are compiled once and not for each input.
void compareWithPatterns(const QString &text)
{
    static const QRegularExpression groups = ecma::regex(uR"([\[\(\{][^\]\)\}]*[\]\)\}])");
    static const QRegularExpression dash = ecma::regex(uR"(\s+-\s*$)");
    static const QRegularExpression separators = ecma::regex(uR"([\s\-,:]+$)");
    static const QRegularExpression suffix = ecma::regex(u"-[A-Za-z0-9]+$");
    // The title group is lazy, so the earliest dash followed by a fitting number wins. "Show -
    // 12v2 [x]" gives "Show" and "12"; "Show - 12345" gives nothing, since a fifth digit is no
    // allowed ending.
    static const QRegularExpression episode = ecma::regex(uR"(^(.+?)\s+-\s+(\d{1,4})(?:v\d)?(?:\s|$|\[|\())");

    check(title_text::replaceBracketGroups(text) == replaced(text, groups, QStringLiteral(" ")));
    // The remove functions edit in place, so copy is set back to text before each one.
    QString copy = text;
    title_text::removeTrailingDash(copy);
    check(copy == replaced(text, dash, QString()));
    copy = text;
    title_text::removeTrailingSeparators(copy);
    check(copy == replaced(text, separators, QString()));
    copy = text;
    title_text::removeReleaseGroupSuffix(copy);
    check(copy == replaced(text, suffix, QString()));
    const QRegularExpressionMatch match = episode.match(text);
    const auto found = title_text::bracketGroupEpisode(text);
    // Whether there is a match is compared first, so a scan that finds too much fails like one
    // that finds too little.
    check(found.has_value() == match.hasMatch());
    if (found)
        check(found->title == match.capturedView(1) && found->number == match.capturedView(2));

    using Scan = std::optional<name_patterns::NumberMatch> (*)(QStringView);
    // Each scan stands beside its pattern. The last pattern has a single group, so capturedView(2)
    // is empty there and the scan's second number must be empty as well.
    static const std::pair<QRegularExpression, Scan> numbers[] = {
        {ecma::regex(uR"(\bs(\d{1,2})[ ._-]?e(\d{1,3}))", true), name_patterns::seasonEpisodeMarker},
        {ecma::regex(uR"(\b(\d{1,2})x(\d{1,3})\b)", true), name_patterns::crossMarker},
        {ecma::regex(uR"(\bseason[ ._-]?(\d{1,2})[ ._-]*episode[ ._-]?(\d{1,3}))", true),
            name_patterns::seasonEpisodeWords},
        {ecma::regex(uR"(\b(?:s|season[ ._-]?)(\d{1,2})\b)", true), name_patterns::seasonOnly},
    };
    for (const auto &[pattern, scan] : numbers) {
        const QRegularExpressionMatch number = pattern.match(text);
        const auto scanned = scan(text);
        check(scanned.has_value() == number.hasMatch());
        if (scanned)
            check(scanned->start == number.capturedStart(0) && scanned->first == number.capturedView(1)
                && scanned->second == number.capturedView(2));
    }
    static const QRegularExpression years = ecma::regex(uR"(\b(19\d{2}|20\d{2})\b)");
    // The scan and the match iterator advance in step. A year is four characters long, so the
    // search resumes at its start plus 4: "1999 2012" gives 0, then 5 when searched from 4, then
    // -1 from 9.
    qsizetype year = name_patterns::nextYearCandidate(text, 0);
    for (QRegularExpressionMatchIterator it = years.globalMatch(text); it.hasNext();) {
        check(year == it.next().capturedStart(0));
        year = name_patterns::nextYearCandidate(text, year + 4);
    }
    // Once the pattern has run out of matches, the scan must have none left either.
    check(year == -1);
    static const QRegularExpression tags = ecma::regex(uR"(^(\[[^\]]*\]\s*)+)");
    const QRegularExpressionMatch tagged = tags.match(text);
    // The end includes the white space after the last tag: "[A] [B] x" gives 8. Without a leading
    // tag it is 0, not -1.
    check(name_patterns::leadingGroupTagsEnd(text) == (tagged.hasMatch() ? tagged.capturedEnd(0) : 0));
    static const QRegularExpression generic =
        ecma::regex(uR"(^(movie|film|video|main|feature|title\d*|vts \d+ \d+|cd ?\d|disc ?\d|part ?\d|\d{1,3})$)");
    static const QRegularExpression seasonFolder = ecma::regex(uR"(^(season|series|s) ?\d+$)");
    check(name_patterns::isGenericName(text) == generic.match(text).hasMatch());
    check(name_patterns::isSeasonFolder(text) == seasonFolder.match(text).hasMatch());
    // Anchored at the start only, so anything may follow: "img_1234 copy" matches, while "img_12"
    // has too few digits.
    static const QRegularExpression device = ecma::regex(
        u"^(img|dsc[nf]?|mvi|vid|pxl|gopr|gh\\d\\d|gx\\d\\d|dji|mah|clip|mov|rec|untitled|video|movie)[ _-]?\\d{3,}"
        u"|^\\d{8}[ _-]\\d{4,6}|^\\d{4}-\\d{2}-\\d{2}"
        u"|^(screen recording|skarminspelning|bildschirmaufnahme|screencast|screenshot|whatsapp video|signal-)");
    check(isDeviceName(text) == device.match(text).hasMatch());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Both styles run on every input, whatever system the fuzzer itself runs on.
    for (const PathStyle style : {PathStyle::posix, PathStyle::windows}) {
        const ParsedName parsed = parseFileName(path, style);
        check(wellFormedNormal(normalizeTitle(parsed.title)));
        check(parsed.queryKey().startsWith(kindName(parsed.kind)));
        // The answer has no reference to compare with; the call is made for crashes and sanitizer
        // reports alone.
        const bool personal = looksPersonal(path, style);
        (void)personal;
        (void)isVideoFile(path, style);
    }
    const QString normal = normalizeTitle(path);
    check(wellFormedNormal(normal));
    // Normalizing twice must equal normalizing once, so a title that is already normal can be
    // passed in again unchanged.
    check(normalizeTitle(normal) == normal);
    // The patterns themselves backtrack on long inputs; compare on short ones.
    if (path.size() <= 64)
        compareWithPatterns(path);
    // Failures leave through abort; 0 tells libFuzzer that the input was processed normally.
    return 0;
}
