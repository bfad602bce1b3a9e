#include "json/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vidarium::json {
namespace {

void appendString(std::string &out, boost::json::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    const char *run = text.data();
    const char *const end = text.data() + text.size();
    for (const char *p = run; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p);
        run = p + 1;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            out.append("\\u00");
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    out.append(run, end);
    out.push_back('"');
}

template <typename Integer>
void appendInteger(std::string &out, Integer number)
{
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    out.append(buffer.data(), result.ptr);
}

void newline(std::string &out, int depth)
{
    out.push_back('\n');
    out.append(static_cast<std::size_t>(depth), ' ');
}

void appendValue(std::string &out, const boost::json::value &value, Style style, int depth)
{
    const bool pretty = style == Style::pretty;
    switch (value.kind()) {
    case boost::json::kind::null: out.append("null"); break;
    case boost::json::kind::bool_: out.append(value.get_bool() ? "true" : "false"); break;
    case boost::json::kind::int64: appendInteger(out, value.get_int64()); break;
    case boost::json::kind::uint64: appendInteger(out, value.get_uint64()); break;
    case boost::json::kind::double_: out.append(formatReal(value.get_double())); break;
    case boost::json::kind::string: appendString(out, value.get_string()); break;
    case boost::json::kind::array: {
        const auto &array = value.get_array();
        if (array.empty()) {
            out.append("[]");
            break;
        }
        out.push_back('[');
        bool first = true;
        for (const auto &element : array) {
            if (!first)
                out.push_back(',');
            first = false;
            if (pretty)
                newline(out, depth + 1);
            appendValue(out, element, style, depth + 1);
        }
        if (pretty)
            newline(out, depth);
        out.push_back(']');
        break;
    }
    case boost::json::kind::object: {
        const auto &object = value.get_object();
        if (object.empty()) {
            out.append("{}");
            break;
        }
        out.push_back('{');
        bool first = true;
        for (const auto &member : object) {
            if (!first)
                out.push_back(',');
            first = false;
            if (pretty)
                newline(out, depth + 1);
            appendString(out, member.key());
            out.append(pretty ? ": " : ":");
            appendValue(out, member.value(), style, depth + 1);
        }
        if (pretty)
            newline(out, depth);
        out.push_back('}');
        break;
    }
    }
}

} // namespace

std::string formatReal(double number)
{
    // JSON has no infinities or NaN; no stored value can be one, so null keeps the document valid.
    if (!std::isfinite(number))
        return "null";
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    std::string text(buffer.data(), result.ptr);
    if (text.find_first_of(".e") == std::string::npos)
        text.append(".0");
    return text;
}

void append(std::string &out, const boost::json::value &value, Style style)
{
    appendValue(out, value, style, 0);
}

std::string write(const boost::json::value &value, Style style)
{
    std::string out;
    append(out, value, style);
    return out;
}

} // namespace vidarium::json
