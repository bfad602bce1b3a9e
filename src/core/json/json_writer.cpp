/*
 * Builds JSON text by appending to one string while the caller goes through its data. Whatever
 * starts a value or a key first settles the comma and indentation in beforeValue, which relies on
 * a stack with one flag per open container; a key leaves a mark so that its value gets no second
 * separator. Parsed trees pass through the same calls recursively. Nesting is not checked: the
 * caller must pair opens with closes and give each key one value.
 */
#include "json/json_writer.h"

#include <QStringEncoder>

#include <array>
#include <charconv>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vidarium::json {
namespace {

// The bytes (and UTF-16 units below 0x80) a JSON string cannot hold as they are.
constexpr std::array<bool, 128> escapedTable = [] {
    std::array<bool, 128> table{};
    for (int c = 0; c < 0x20; ++c)
        table[static_cast<std::size_t>(c)] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

bool isEscaped(unsigned char c)
{
    // The range test must come first: the table has 128 entries, and a byte such as 0xC3 from a
    // UTF-8 sequence would index past its end.
    return c < 0x80 && escapedTable[c];
}

// Copies the leading units of `units` that are ASCII and need no escaping into `out`, a byte each,
// and returns how many: the text of nearly every title, key and address.
qsizetype copyPlainAscii(const char16_t *units, qsizetype n, char *out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight units at a time, until a block holds anything else.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i backslash = _mm_set1_epi16('\\');
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, high), zero);
        // Signed comparison is right once every unit is known to be below 0x80.
        const __m128i special = _mm_or_si128(
            _mm_cmplt_epi16(v, space), _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)));
        // All 16 mask bits are set only when the eight units are ASCII and none is special.
        // Otherwise nothing of the block is stored, and the loop below finds the exact unit to
        // stop at.
        if (_mm_movemask_epi8(_mm_andnot_si128(special, ascii)) != 0xFFFF)
            break;
        // Packing keeps the values, as they are below 0x80. The store writes exactly eight bytes,
        // so `out` must have room for n.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < n; ++i) {
        const char16_t u = units[i];
        if (u >= 0x80 || escapedTable[u])
            break;
        out[i] = static_cast<char>(u);
    }
    return i;
}

} // namespace

Writer::Writer(Style style) : m_style(style)
{
}

// The false flags say that the open containers already hold something: in compact style at depth
// 1, a first key a comes out as ,"a": with its comma.
Writer::Writer(Style style, int depth) : m_style(style), m_empty(static_cast<std::size_t>(depth), false)
{
}

void Writer::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_empty.empty())
        return; // the document's one value
    if (!m_empty.back())
        m_out.push_back(',');
    m_empty.back() = false;
    if (m_style == Style::pretty) {
        m_out.push_back('\n');
        m_out.append(m_empty.size(), ' ');
    }
}

void Writer::open(char bracket)
{
    beforeValue();
    m_out.push_back(bracket);
    m_empty.push_back(true);
}

void Writer::close(char bracket)
{
    // Something must be open here. The flag is read before the pop and the indentation taken after
    // it, so that the bracket lines up with the parent's level; an empty container closes at once,
    // as [] or {}.
    const bool wasEmpty = m_empty.back();
    m_empty.pop_back();
    if (!wasEmpty && m_style == Style::pretty) {
        m_out.push_back('\n');
        m_out.append(m_empty.size(), ' ');
    }
    m_out.push_back(bracket);
}

void Writer::beginObject()
{
    open('{');
}
void Writer::endObject()
{
    close('}');
}
void Writer::beginArray()
{
    open('[');
}
void Writer::endArray()
{
    close(']');
}

void Writer::key(std::string_view name)
{
    beforeValue();
    string(name);
    m_out.append(m_style == Style::pretty ? ": " : ":");
    // Set only after beforeValue has run for the key itself, since the mark makes the next call
    // write nothing.
    m_afterKey = true;
}

void Writer::key(const QString &name)
{
    beforeValue();
    string(name);
    m_out.append(m_style == Style::pretty ? ": " : ":");
    m_afterKey = true;
}

// Copies unescaped stretches whole: `run` is the start of the bytes not yet copied, and an escaped
// byte first flushes the stretch before it. Bytes from 0x80 up pass unchanged, so the text must
// already be UTF-8.
void Writer::string(std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    m_out.push_back('"');
    const char *run = text.data();
    const char *const end = text.data() + text.size();
    for (const char *p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (!isEscaped(c))
            continue;
        m_out.append(run, p);
        run = p + 1;
        switch (c) {
            case '"': m_out.append("\\\""); break;
            case '\\': m_out.append("\\\\"); break;
            case '\b': m_out.append("\\b"); break;
            case '\f': m_out.append("\\f"); break;
            case '\n': m_out.append("\\n"); break;
            case '\r': m_out.append("\\r"); break;
            case '\t': m_out.append("\\t"); break;
            default:
                m_out.append("\\u00");
                m_out.push_back(hex[c >> 4]);
                m_out.push_back(hex[c & 0xF]);
        }
    }
    m_out.append(run, end);
    m_out.push_back('"');
}

void Writer::value(std::string_view text)
{
    beforeValue();
    string(text);
}

void Writer::value(const QString &text)
{
    beforeValue();
    string(text);
}

void Writer::string(const QString &text)
{
    const qsizetype n = text.size();
    const auto *const units = reinterpret_cast<const char16_t *>(text.constData());
    // The common case straight into the output, with no intermediate copy.
    const std::size_t start = m_out.size();
    // Two quotes and one byte per unit, so 5 units take 7 bytes. An empty text comes out as two
    // quotes by this same way.
    m_out.resize(start + 2 + static_cast<std::size_t>(n));
    char *const out = m_out.data() + start;
    *out = '"';
    if (copyPlainAscii(units, n, out + 1) == n) {
        out[n + 1] = '"';
        return;
    }
    // Drops the partial copy, since both ways below write the string again from its opening quote.
    m_out.resize(start);
    for (qsizetype i = 0; i < n; ++i) {
        if (units[i] < 0x80 && escapedTable[units[i]]) {
            const QByteArray utf8 = text.toUtf8();
            string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
            return;
        }
    }
    // Nothing to escape, but not ASCII: through the encoder.
    QStringEncoder encoder(QStringEncoder::Utf8);
    // An upper bound: the output is grown to it and cut back behind the closing quote once the
    // real end is known.
    const auto room = static_cast<std::size_t>(encoder.requiredSpace(n));
    m_out.resize(start + 1 + room + 1);
    m_out[start] = '"';
    char *const begin = m_out.data() + start + 1;
    char *const after = encoder.appendToBuffer(begin, text);
    *after = '"';
    m_out.resize(static_cast<std::size_t>(after + 1 - m_out.data()));
}

void Writer::value(std::int64_t number)
{
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    m_out.append(buffer.data(), result.ptr);
}

void Writer::value(double number)
{
    beforeValue();
    m_out.append(formatReal(number));
}

void Writer::value(bool flag)
{
    beforeValue();
    m_out.append(flag ? "true" : "false");
}

void Writer::null()
{
    beforeValue();
    m_out.append("null");
}

void Writer::value(const boost::json::value &tree)
{
    switch (tree.kind()) {
        case boost::json::kind::null: null(); break;
        case boost::json::kind::bool_: value(tree.get_bool()); break;
        case boost::json::kind::int64: value(tree.get_int64()); break;
        // Written here because no overload takes an unsigned 64-bit number; as a signed one,
        // 18446744073709551615 would become -1.
        case boost::json::kind::uint64: {
            beforeValue();
            std::array<char, 24> buffer{};
            const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), tree.get_uint64());
            m_out.append(buffer.data(), result.ptr);
            break;
        }
        case boost::json::kind::double_: value(tree.get_double()); break;
        case boost::json::kind::string: value(std::string_view(tree.get_string())); break;
        case boost::json::kind::array:
            beginArray();
            for (const auto &element : tree.get_array())
                value(element);
            endArray();
            break;
        case boost::json::kind::object:
            beginObject();
            for (const auto &member : tree.get_object()) {
                key(std::string_view(member.key()));
                value(member.value());
            }
            endObject();
            break;
    }
}

std::string write(const boost::json::value &value, Style style)
{
    Writer writer(style);
    writer.value(value);
    // text() returns a reference, so without the move the whole document would be copied.
    return std::move(writer.text());
}

std::string formatReal(double number)
{
    if (!std::isfinite(number))
        return "null";
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    std::string text(buffer.data(), result.ptr);
    // 8.0 arrives as "8" and gets its ".0" here, so that it still reads as a real; 7.5 and 1e+22
    // already have a mark and stay as they are.
    if (text.find_first_of(".e") == std::string::npos)
        text.append(".0");
    return text;
}

} // namespace vidarium::json
