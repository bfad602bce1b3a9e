// Arbitrary bytes as a file path, decoded as a folder listing decodes names (invalid UTF-8 turns
// into replacement characters), taken apart by both path rules. Besides crashes and sanitizer
// reports it checks the comparison form's shape, and that each single-pass text rule gives what
// its pattern gives.
#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"
#include "filename_parser/title_text.h"
#include "media_filter/media_filter.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

using namespace vidarium;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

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

QString replaced(const QString &text, const QRegularExpression &pattern, const QString &with)
{
    QString copy = text;
    return copy.replace(pattern, with);
}

void compareWithPatterns(const QString &text)
{
    static const QRegularExpression groups = ecma::regex(uR"([\[\(\{][^\]\)\}]*[\]\)\}])");
    static const QRegularExpression dash = ecma::regex(uR"(\s+-\s*$)");
    static const QRegularExpression separators = ecma::regex(uR"([\s\-,:]+$)");
    static const QRegularExpression suffix = ecma::regex(u"-[A-Za-z0-9]+$");
    static const QRegularExpression episode = ecma::regex(uR"(^(.+?)\s+-\s+(\d{1,4})(?:v\d)?(?:\s|$|\[|\())");

    check(title_text::replaceBracketGroups(text) == replaced(text, groups, QStringLiteral(" ")));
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
    check(found.has_value() == match.hasMatch());
    if (found)
        check(found->title == match.capturedView(1) && found->number == match.capturedView(2));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const PathStyle style : {PathStyle::posix, PathStyle::windows}) {
        const ParsedName parsed = parseFileName(path, style);
        check(wellFormedNormal(normalizeTitle(parsed.title)));
        check(parsed.queryKey().startsWith(kindName(parsed.kind)));
        const bool personal = looksPersonal(path, style);
        (void)personal;
        (void)isVideoFile(path, style);
    }
    const QString normal = normalizeTitle(path);
    check(wellFormedNormal(normal));
    check(normalizeTitle(normal) == normal);
    // The patterns themselves backtrack on long inputs; compare on short ones.
    if (path.size() <= 64)
        compareWithPatterns(path);
    return 0;
}
