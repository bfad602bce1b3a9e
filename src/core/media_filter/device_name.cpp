#include "media_filter/device_name.h"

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
    if (at < text.size() && isSeparator(text[at]))
        ++at;
    return digitsAt(text, at) >= 3;
}

constexpr std::array<QStringView, 18> cameraPrefixes{u"img", u"dsc", u"dscn", u"dscf", u"mvi", u"vid", u"pxl", u"gopr",
    u"dji", u"mah", u"clip", u"mov", u"rec", u"untitled", u"video", u"movie", u"gh", u"gx"};

constexpr std::array<QStringView, 7> recordingPrefixes{u"screen recording", u"skarminspelning", u"bildschirmaufnahme",
    u"screencast", u"screenshot", u"whatsapp video", u"signal-"};

} // namespace

bool isDeviceName(QStringView text)
{
    for (const QStringView prefix : cameraPrefixes) {
        if (!text.startsWith(prefix))
            continue;
        qsizetype at = prefix.size();
        if (prefix == u"gh" || prefix == u"gx") { // and two digits
            if (at + 2 > text.size() || !isDigit(text[at]) || !isDigit(text[at + 1]))
                continue;
            at += 2;
        }
        if (numberedAfter(text, at))
            return true;
    }
    if (text.size() >= 13 && digitsAt(text, 0) == 8 && isSeparator(text[8]) && digitsAt(text, 9) >= 4)
        return true;
    if (text.size() >= 10 && digitsAt(text, 0) >= 4 && text[4] == u'-' && digitsAt(text, 5) >= 2 && text[7] == u'-'
        && digitsAt(text, 8) >= 2)
        return true;
    for (const QStringView prefix : recordingPrefixes) {
        if (text.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace vidarium
