#include "json/json_read.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

#include <limits>

namespace vidarium::json {

std::optional<boost::json::value> parse(QByteArrayView bytes)
{
    // One arena per document: parsing a large library allocates far less, and it all goes at once.
    boost::json::storage_ptr storage = boost::json::make_shared_resource<boost::json::monotonic_resource>();
    boost::json::parse_options options; // strict: no comments, no trailing commas, valid UTF-8 only
    options.max_depth = 64;
    boost::system::error_code error;
    boost::json::value value =
        boost::json::parse(boost::json::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())), error,
            std::move(storage), options);
    if (error)
        return std::nullopt;
    return value;
}

boost::json::string toJsonString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(boost::json::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<int> asInt(const boost::json::value &value)
{
    if (value.is_int64()) {
        const std::int64_t number = value.get_int64();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    }
    return std::nullopt; // a real, an out-of-range integer or not a number
}

std::optional<double> asReal(const boost::json::value &value)
{
    switch (value.kind()) {
        case boost::json::kind::int64: return static_cast<double>(value.get_int64());
        case boost::json::kind::uint64: return static_cast<double>(value.get_uint64());
        case boost::json::kind::double_: return value.get_double();
        default: return std::nullopt;
    }
}

} // namespace vidarium::json
