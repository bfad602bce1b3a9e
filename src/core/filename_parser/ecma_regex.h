#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

// Regular expressions written in the ECMAScript dialect, run on QRegularExpression (PCRE2).
// Where PCRE2 reads a pattern differently, the pattern is translated so the behaviour is
// ECMAScript's:
//  - \s is ECMAScript white space, which includes U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029,
//    U+202F, U+205F, U+3000 and U+FEFF (PCRE2 without Unicode properties knows only ASCII);
//  - "." matches anything but a line terminator (\n, \r, U+2028, U+2029);
//  - "$" is the end of the input (PCRE2's also matches before a final newline);
//  - case-insensitive ASCII letters match only the two ASCII cases (PCRE2 folds by Unicode, so
//    "k" would match the Kelvin sign and "s" the long s).
// \b, \d and \w are ASCII-only in both, since Unicode properties stay off.
namespace vidarium::ecma {

bool isSpace(char16_t c);
inline bool isSpace(QChar c)
{
    return isSpace(c.unicode());
}

// The text without ECMAScript white space at either end.
QStringView trimmed(QStringView text);

// The PCRE2 form of an ECMAScript pattern.
QString translate(QStringView pattern, bool caseInsensitive);

// A compiled ECMAScript pattern; build once and keep (they are safe to share between threads).
QRegularExpression regex(QStringView pattern, bool caseInsensitive = false);

} // namespace vidarium::ecma
