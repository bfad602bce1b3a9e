/*
 * Reads typed fields out of a parsed JSON object without copying that object. The typed readers
 * look their key up through find(), which turns an absent or null field into nothing, and then
 * check the kind; a mismatch goes to wrongType(), which throws with the source's name in the
 * message. A Fields holds a plain pointer into the document, so the document must outlive it and
 * the nested Fields and arrays taken from it.
 */
#include "json/json_fields.h"

#include "json/json_read.h"
#include "json/json_writer.h"

namespace vidarium::json {
namespace {

using namespace Qt::Literals::StringLiterals;

} // namespace

Fields::Fields(const boost::json::value &value, QString source) : m_source(std::move(source))
{
    // if_object() gives null for another kind, and the throw then ends construction, so no Fields
    // exists with a null m_object.
    m_object = value.if_object();
    if (!m_object)
        throw FieldTypeError(u"Unexpected answer from %1: not an object"_s.arg(m_source));
}

Fields::Fields(const boost::json::object &object, QString source) : m_object(&object), m_source(std::move(source))
{
}

void Fields::wrongType(std::string_view key, const char *expected) const
{
    // The three-argument arg() replaces the markers in one pass, so a "%1" inside a key is not
    // replaced in turn.
    throw FieldTypeError(u"Unexpected answer from %1: \"%2\" is not %3"_s.arg(
        m_source, QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), QString::fromUtf8(expected)));
}

const boost::json::value *Fields::find(std::string_view key) const
{
    const boost::json::value *value = m_object->if_contains(key);
    return value && !value->is_null() ? value : nullptr;
}

bool Fields::has(std::string_view key) const
{
    return find(key) != nullptr;
}

std::optional<QString> Fields::text(std::string_view key) const
{
    const boost::json::value *value = find(key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrongType(key, "text");
    return toQString(value->get_string());
}

std::optional<std::int64_t> Fields::integer(std::string_view key) const
{
    const boost::json::value *value = find(key);
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    // An unsigned value is accepted only if it fits: 9223372036854775808 is reported as a wrong
    // type instead of wrapping to a negative number. A real such as 5.0 is refused too.
    if (value->is_uint64() && value->get_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(value->get_uint64());
    wrongType(key, "an integer");
}

std::optional<double> Fields::number(std::string_view key) const
{
    const boost::json::value *value = find(key);
    if (!value)
        return std::nullopt;
    if (const auto real = asReal(*value))
        return real;
    wrongType(key, "a number");
}

std::optional<QString> Fields::textOrNumber(std::string_view key) const
{
    const boost::json::value *value = find(key);
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return toQString(value->get_string());
    // Written from the JSON value itself, not through number(), so a large integer is not rounded
    // to a double first.
    if (value->is_number())
        return QString::fromStdString(write(*value, Style::compact));
    wrongType(key, "text or a number");
}

std::optional<QStringList> Fields::texts(std::string_view key) const
{
    const boost::json::value *value = find(key);
    if (!value)
        return std::nullopt;
    const boost::json::array *list = value->if_array();
    if (!list)
        wrongType(key, "a list");
    QStringList result;
    // One element that is not text, null included, fails the whole list. An empty list gives an
    // empty result, not nothing.
    for (const boost::json::value &element : *list) {
        if (!element.is_string())
            wrongType(key, "a list of texts");
        result.append(toQString(element.get_string()));
    }
    return result;
}

std::optional<Fields> Fields::object(std::string_view key) const
{
    const boost::json::value *value = find(key);
    if (!value)
        return std::nullopt;
    if (!value->is_object())
        wrongType(key, "an object");
    // The source name is passed on, so a failure inside the nested object still names the same
    // answer.
    return Fields(value->get_object(), m_source);
}

// The elements are not checked here; that is left to the caller.
const boost::json::array *Fields::array(std::string_view key) const
{
    const boost::json::value *value = find(key);
    if (!value)
        return nullptr;
    if (!value->is_array())
        wrongType(key, "a list");
    return &value->get_array();
}

} // namespace vidarium::json
