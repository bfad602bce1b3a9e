/*
 * Tells from the start of a lower-cased text whether a device named it; what follows a match makes
 * no difference. isDeviceName branches on the first character: a digit leads to the two date
 * shapes alone, anything else to the camera prefixes, which need a number after them, and then to
 * the recording phrases, which do not.
 */
#include "media_filter/device_name.h"

#include <algorithm>
#include <array>

namespace vidarium {
namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype digitsAt(QStringView text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

bool isSeparator(QChar c) // [ _-]
{
    return c == u' ' || c == u'_' || c == u'-';
}

// A camera prefix, then an optional separator and at least three digits.
bool numberedAfter(QStringView text, qsizetype at)
{
    // Skips one separator at most: "img_1234" passes, "img__1234" does not.
    if (at < text.size() && isSeparator(text[at]))
        ++at;
    return digitsAt(text, at) >= 3;
}

// Compared here rather than by QStringView::startsWith, a library call per prefix.
bool startsWith(QStringView text, QStringView prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

constexpr std::array<QStringView, 18> cameraPrefixes{u"img", u"dsc", u"dscn", u"dscf", u"mvi", u"vid", u"pxl", u"gopr",
    u"dji", u"mah", u"clip", u"mov", u"rec", u"untitled", u"video", u"movie", u"gh", u"gx"};

constexpr std::array<QStringView, 7> recordingPrefixes{u"screen recording", u"skarminspelning", u"bildschirmaufnahme",
    u"screencast", u"screenshot", u"whatsapp video", u"signal-"};

} // namespace

bool isDeviceName(QStringView text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (isDigit(first)) {
        // "20240115_1430" is the shortest fit, 8 + 1 + 4 = 13 characters, so the size test also
        // keeps text[8] in range.
        if (text.size() >= 13 && digitsAt(text, 0) == 8 && isSeparator(text[8]) && digitsAt(text, 9) >= 4)
            return true;
        return text.size() >= 10 && digitsAt(text, 0) >= 4 && text[4] == u'-' && digitsAt(text, 5) >= 2
            && text[7] == u'-' && digitsAt(text, 8) >= 2;
    }
    // A failed prefix must not end the search, as prefixes overlap: "dscn0001" fails after "dsc"
    // and passes after "dscn".
    for (const QStringView prefix : cameraPrefixes) {
        if (prefix.front() != first || !startsWith(text, prefix))
            continue;
        qsizetype at = prefix.size();
        if (prefix.size() == 2) { // "gh" and "gx", and two digits
            if (at + 2 > text.size() || !isDigit(text[at]) || !isDigit(text[at + 1]))
                continue;
            // In "gh010123" the "01" is consumed here, leaving "0123" as the number.
            at += 2;
        }
        if (numberedAfter(text, at))
            return true;
    }
    return std::any_of(recordingPrefixes.begin(), recordingPrefixes.end(),
        [&](QStringView prefix) { return prefix.front() == first && startsWith(text, prefix); });
}

} // namespace vidarium
