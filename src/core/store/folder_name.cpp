/*
 * Turns a name into one folder name on a copy of its UTF-16 units. Forbidden characters are
 * replaced one for one, so the length stays the same; after that only an end index moves back, and
 * a single resize applies it.
 */
#include "store/folder_name.h"

#include <algorithm>

namespace vidarium {
namespace {

// Unicode's white space: the separators (Zs, Zl, Zp) and the controls that count as space.
bool isSpace(char16_t c)
{
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

std::u16string cleanFolderNameUnits(std::u16string_view name)
{
    std::u16string cleaned(name);
    for (char16_t &c : cleaned) {
        switch (c) {
            case u'<':
            case u'>':
            case u':':
            case u'"':
            case u'/':
            case u'\\':
            case u'|':
            case u'?':
            case u'*': c = u'_'; break;
            default: break;
        }
    }
    // White space goes first because it can hide a dot: "Acme. " loses its space, then the dot,
    // and gives "Acme".
    std::size_t end = cleaned.size();
    while (end > 0 && isSpace(cleaned[end - 1]))
        --end;
    while (end > 0 && cleaned[end - 1] == u'.')
        --end;
    end = std::min<std::size_t>(end, 255);
    // With a surrogate pair at indexes 254 and 255, the cut to 255 keeps only its first half, so
    // the end moves to 254.
    if (end > 0 && isHighSurrogate(cleaned[end - 1]))
        --end; // never cut a character in half
    cleaned.resize(end);
    return cleaned;
}

} // namespace vidarium
