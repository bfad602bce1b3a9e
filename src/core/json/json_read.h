#pragma once

#include <QByteArrayView>
#include <QString>

#include <boost/json/parse_options.hpp>
#include <boost/json/string_view.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <vector>

// Reading JSON documents: strict UTF-8, integers told from reals.
namespace vidarium::json {

// The rules every document is read by: strict JSON (no comments, no trailing commas, nothing but
// white space after the value), valid UTF-8 only, nesting to a fixed depth.
boost::json::parse_options strictOptions();

// The document's value, or nothing when the bytes are not valid UTF-8 JSON.
std::optional<boost::json::value> parse(QByteArrayView bytes);

// Where and why bytes are not one JSON document by strictOptions; nothing when they are one.
struct SyntaxError {
    std::size_t offset; // of the first byte that cannot belong to the document, or its size
    QString reason;
};
std::optional<SyntaxError> syntaxError(QByteArrayView bytes);
// "not valid JSON at byte 17: syntax error"
QString describe(const SyntaxError &error);

// A key given more than once in one object of a document: a document tree keeps only its last value.
struct DuplicateKey {
    QString parent; // the key of the object it is in; empty for the document's own object
    QString key;
    std::size_t depth; // of that object: 1 for the document's own
};
// Every repeat, in document order, in objects down to `maxDepth`. Nothing for bytes that are not
// one JSON document.
std::vector<DuplicateKey> duplicateKeys(QByteArrayView bytes, std::size_t maxDepth);

inline QString toQString(boost::json::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

boost::json::string toJsonString(const QString &text);

// An integer of the document (never a number with a fraction part or an exponent) that fits an int.
std::optional<int> asInt(const boost::json::value &value);
// Any number of the document, as a real number.
std::optional<double> asReal(const boost::json::value &value);

} // namespace vidarium::json
