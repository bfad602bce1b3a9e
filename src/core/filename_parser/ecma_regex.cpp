/*
 * Rewrites ECMAScript regular expressions into PCRE2 syntax, so that QRegularExpression treats
 * white space, line ends and letter case as ECMAScript does. translate() makes one pass over the
 * pattern, tracking whether it is inside a character class, and regex() compiles the result.
 * isSpace() and trimmed() apply the same white-space set to plain text, so spaceClassBody and
 * isSpace() have to change together.
 */
#include "filename_parser/ecma_regex.h"

namespace vidarium::ecma {
namespace {

// The members of ECMAScript's \s, as the inside of a PCRE2 character class.
constexpr char16_t spaceClassBody[] =
    u"\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}";

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QChar otherCase(QChar c)
{
    return c >= u'a' ? QChar(c.unicode() - 32) : QChar(c.unicode() + 32);
}

} // namespace

bool isSpace(char16_t c)
{
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

// The result is a view into the caller's text, which must outlive it. Text of nothing but white
// space gives an empty view.
QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString translate(QStringView pattern, bool caseInsensitive)
{
    QString out;
    out.reserve(pattern.size() * 2);
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // An escape is copied as a pair, so "\." is not widened, "\]" does not end a class and the
        // letter of "\d" gets no second case.
        if (c == u'\\' && i + 1 < pattern.size()) {
            const QChar escaped = pattern[++i];
            if (escaped == u's') {
                out += inClass ? QString::fromUtf16(spaceClassBody) : u'[' + QString::fromUtf16(spaceClassBody) + u']';
            } else if (escaped == u'S' && !inClass) {
                out += u"[^" + QString::fromUtf16(spaceClassBody) + u']';
            } else {
                out += c;
                out += escaped;
            }
            continue;
        }
        if (inClass) {
            if (c == u']')
                inClass = false;
            // A range is doubled as a whole: "a-f" becomes "a-fA-F". Letter by letter it would
            // become "aA-fF", whose range A to f also takes in "_" and other signs.
            if (caseInsensitive && isAsciiLetter(c) && i + 2 < pattern.size() && pattern[i + 1] == u'-'
                && isAsciiLetter(pattern[i + 2])) {
                const QChar last = pattern[i + 2];
                out += c;
                out += u'-';
                out += last;
                out += otherCase(c);
                out += u'-';
                out += otherCase(last);
                i += 2;
                continue;
            }
            out += c;
            if (caseInsensitive && isAsciiLetter(c))
                out += otherCase(c);
            continue;
        }
        if (c == u'[') {
            inClass = true;
            out += c;
            if (i + 1 < pattern.size() && pattern[i + 1] == u'^')
                out += pattern[++i];
            continue;
        }
        if (c == u'.') {
            out += u"[^\\n\\r\\x{2028}\\x{2029}]";
        } else if (c == u'$') {
            // In PCRE2 a plain "$" also matches before a final newline; "\z" matches at the very
            // end alone.
            out += u"\\z";
        } else if (caseInsensitive && isAsciiLetter(c)) {
            out += u'[';
            out += c;
            out += otherCase(c);
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

QRegularExpression regex(QStringView pattern, bool caseInsensitive)
{
    QRegularExpression compiled(translate(pattern, caseInsensitive));
    compiled.optimize(); // compile (and JIT) now, not inside the first match
    Q_ASSERT(compiled.isValid());
    return compiled;
}

} // namespace vidarium::ecma
