#include "platform/native_text.h"

#include <QVarLengthArray>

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

std::optional<QString> decode(QByteArrayView bytes, Invalid invalid)
{
    // Built in a plain buffer: appending to a QString is a call per character.
    QVarLengthArray<char16_t, 512> text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code = 0;
        if (const int length = sequenceAt(bytes, at, code)) {
            if (code < 0x10000) {
                text.append(static_cast<char16_t>(code));
            } else {
                text.append(QChar::highSurrogate(code));
                text.append(QChar::lowSurrogate(code));
            }
            at += length;
            continue;
        }
        switch (invalid) {
            case Invalid::fail: return std::nullopt;
            case Invalid::replace: text.append(QChar::ReplacementCharacter); break;
            case Invalid::escape: {
                static constexpr char16_t digits[] = u"0123456789ABCDEF";
                const auto bad = static_cast<unsigned char>(bytes[at]);
                const char16_t escape[] = {u'\\', u'x', digits[bad >> 4], digits[bad & 0x0F]};
                text.append(escape, 4);
                break;
            }
        }
        ++at;
    }
    return QString(reinterpret_cast<const QChar *>(text.constData()), text.size());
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
