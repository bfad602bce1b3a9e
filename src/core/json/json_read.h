#pragma once

#include <QByteArrayView>
#include <QString>

#include <boost/json/string_view.hpp>
#include <boost/json/value.hpp>

#include <optional>

// Reading JSON documents: strict UTF-8, integers told from reals.
namespace vidarium::json {

// The document's value, or nothing when the bytes are not valid UTF-8 JSON.
std::optional<boost::json::value> parse(QByteArrayView bytes);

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
