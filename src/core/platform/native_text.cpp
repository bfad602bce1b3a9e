#include "platform/native_text.h"

#include <cstring>

namespace vidarium::platform {
namespace {

// Length of the well-formed UTF-8 sequence at `at` and its code point; 0 when the byte there
// starts none (overlong forms, surrogates and values past U+10FFFF included).
int sequenceAt(QByteArrayView bytes, qsizetype at, char32_t &code)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    int length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

enum class Invalid { fail, replace, escape };

// Where the first byte outside ASCII is, or the size: eight bytes a step.
qsizetype asciiPrefix(QByteArrayView bytes)
{
    qsizetype at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        quint64 word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80)
        ++at;
    return at;
}

std::optional<QString> decode(QByteArrayView bytes, Invalid invalid)
{
    // Most names are ASCII through and through: Qt widens those many bytes at a time.
    const qsizetype ascii = asciiPrefix(bytes);
    if (ascii == bytes.size()) // (no bytes give an empty text, never a null one)
        return QString::fromLatin1(bytes.isNull() ? QByteArrayView("", 0) : bytes);
    // Written through a pointer: a sequence never gives more UTF-16 units than it has bytes, an
    // escaped byte four.
    QString text(bytes.size() * (invalid == Invalid::escape ? 4 : 1), Qt::Uninitialized);
    auto *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    for (qsizetype i = 0; i < ascii; ++i)
        *out++ = static_cast<unsigned char>(bytes[i]);
    for (qsizetype at = ascii; at < bytes.size();) {
        char32_t code = 0;
        if (const int length = sequenceAt(bytes, at, code)) {
            if (code < 0x10000) {
                *out++ = static_cast<char16_t>(code);
            } else {
                *out++ = QChar::highSurrogate(code);
                *out++ = QChar::lowSurrogate(code);
            }
            at += length;
            continue;
        }
        switch (invalid) {
            case Invalid::fail: return std::nullopt;
            case Invalid::replace: *out++ = QChar::ReplacementCharacter; break;
            case Invalid::escape: {
                static constexpr char16_t digits[] = u"0123456789ABCDEF";
                const auto bad = static_cast<unsigned char>(bytes[at]);
                *out++ = u'\\';
                *out++ = u'x';
                *out++ = digits[bad >> 4];
                *out++ = digits[bad & 0x0F];
                break;
            }
        }
        ++at;
    }
    text.truncate(out - begin);
    return text;
}

} // namespace

std::optional<QString> strictUtf8(QByteArrayView bytes)
{
    return decode(bytes, Invalid::fail);
}

QString lenientUtf8(QByteArrayView bytes)
{
    return *decode(bytes, Invalid::replace);
}

QString readableBytes(QByteArrayView bytes)
{
    return *decode(bytes, Invalid::escape);
}

} // namespace vidarium::platform
