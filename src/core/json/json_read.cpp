/*
 * Parses JSON and checks it under one set of strict options. parse() builds a document tree, while
 * syntaxError() and duplicateKeys() run Boost's streaming parser with handlers that build no tree:
 * one only accepts events, the other follows the open objects and their keys. That second route
 * exists because a finished tree can show neither the place of an error nor a repeated key. The
 * small converters at the end turn single values and texts into Qt or C++ types and back.
 */
#include "json/json_read.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

#include <limits>
#include <string>
#include <unordered_set>

namespace vidarium::json {

namespace {

// Checks the syntax and builds nothing.
struct SyntaxOnly {
    // basic_parser requires these four limits of its handler; the largest size_t leaves sizes
    // unrestricted here.
    static constexpr std::size_t max_object_size = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t max_array_size = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t max_key_size = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t max_string_size = std::numeric_limits<std::size_t>::max();
    using ec = boost::json::error_code;
    using sv = boost::json::string_view;
    // Returning true tells the parser to go on; false would stop it.
    bool on_document_begin(ec &) { return true; }
    bool on_document_end(ec &) { return true; }
    bool on_array_begin(ec &) { return true; }
    bool on_array_end(std::size_t, ec &) { return true; }
    bool on_object_begin(ec &) { return true; }
    bool on_object_end(std::size_t, ec &) { return true; }
    bool on_string_part(sv, std::size_t, ec &) { return true; }
    bool on_string(sv, std::size_t, ec &) { return true; }
    bool on_key_part(sv, std::size_t, ec &) { return true; }
    bool on_key(sv, std::size_t, ec &) { return true; }
    bool on_number_part(sv, ec &) { return true; }
    bool on_int64(std::int64_t, sv, ec &) { return true; }
    bool on_uint64(std::uint64_t, sv, ec &) { return true; }
    bool on_double(double, sv, ec &) { return true; }
    bool on_bool(bool, ec &) { return true; }
    bool on_null(ec &) { return true; }
    bool on_comment_part(sv, ec &) { return true; }
    bool on_comment(sv, ec &) { return true; }
};

// Notes the keys of each open object and tells each one given again.
class KeyTracker : public SyntaxOnly {
public:
    // The parser calls its handler by static type, so the methods below replace the inherited ones
    // without being virtual. Events not redefined here still go to SyntaxOnly.
    explicit KeyTracker(std::size_t maxDepth) : m_maxDepth(maxDepth) {}

    bool on_array_begin(ec &) { return open(false); }
    bool on_array_end(std::size_t, ec &) { return close(); }
    bool on_object_begin(ec &) { return open(true); }
    bool on_object_end(std::size_t, ec &) { return close(); }
    // A key may arrive in pieces, so they are gathered in m_key until on_key brings the last one.
    bool on_key_part(sv s, std::size_t, ec &)
    {
        m_key.append(s.data(), s.size());
        return true;
    }
    bool on_key(sv s, std::size_t, ec &)
    {
        m_key.append(s.data(), s.size());
        Frame &frame = m_frames.back();
        // insert() reports false for a key already in the set. In {"a":1,"a":2} the second "a" is
        // noted with an empty parent and depth 1; a third would be noted again.
        if (frame.tracked && !frame.keys.insert(m_key).second)
            found.push_back({text(frame.name), text(m_key), m_frames.size()});
        // The value follows its key directly, so m_last is the right name if that value opens an
        // object or array. The clear() is needed because a moved-from string has no guaranteed
        // content.
        m_last = std::move(m_key);
        m_key.clear();
        return true;
    }

    std::vector<DuplicateKey> found;

private:
    struct Frame {
        std::string name; // the key it is the value of; empty in an array or at the top
        bool isObject;
        bool tracked;
        std::unordered_set<std::string> keys;
    };

    static QString text(const std::string &utf8) { return toQString(sv(utf8.data(), utf8.size())); }

    bool open(bool isObject)
    {
        const bool member = !m_frames.empty() && m_frames.back().isObject;
        // size() is read before the push, so the outermost object is tracked when maxDepth is at
        // least 1, and with 2 an object at depth 3 is not. Arrays take a level as well. Untracked
        // levels still get a frame, so that close() pops the matching one and depths stay right.
        m_frames.push_back({member ? m_last : std::string(), isObject, isObject && m_frames.size() < m_maxDepth, {}});
        return true;
    }
    bool close()
    {
        m_frames.pop_back();
        return true;
    }

    std::size_t m_maxDepth;
    std::vector<Frame> m_frames;
    std::string m_key;
    std::string m_last;
};

// Whether the first `size` bytes already hold an error (more may follow them).
bool failsWithin(const char *data, std::size_t size)
{
    // A new parser for each try, as a used one carries the state of the bytes it has read.
    boost::json::basic_parser<SyntaxOnly> parser(strictOptions());
    boost::json::error_code error;
    // true announces more data, so a prefix cut in the middle of a word or an object is not an
    // error. With false nearly every prefix would fail and the search in syntaxError would mean
    // nothing.
    parser.write_some(true, data, size, error);
    return bool(error);
}

} // namespace

boost::json::parse_options strictOptions()
{
    boost::json::parse_options options; // strict: no comments, no trailing commas, valid UTF-8 only
    // Nesting beyond this depth is an error in parsing and in both checks alike, as they share
    // these options.
    options.max_depth = 64;
    return options;
}

std::optional<SyntaxError> syntaxError(QByteArrayView bytes)
{
    const char *data = bytes.data();
    const auto size = static_cast<std::size_t>(bytes.size());
    boost::json::basic_parser<SyntaxOnly> parser(strictOptions());
    boost::json::error_code error;
    const std::size_t consumed = parser.write_some(false, data, size, error);
    if (!error) {
        // The parser stops after the value and the white space behind it, so bytes left over are
        // something else. For "{} x" the offset is 3.
        if (consumed == size)
            return std::nullopt;
        return SyntaxError{consumed, QStringLiteral("unexpected data after the document's value")};
    }
    if (error == boost::json::error::incomplete)
        return SyntaxError{size, QStringLiteral("the document ends too early")};
    // The parser does not tell where it failed: the shortest failing prefix does. Only broken
    // files pay for this.
    std::size_t good = 0;
    // The prefix of length good has no error and that of length bad has one; this holds
    // throughout, since bytes added after an error cannot mend it. With 10 bytes and the fault at
    // offset 3, the tries are 5 (fails), 2, 3 (both pass) and 4 (fails), so bad ends at 4 and the
    // offset is 3. Each try parses again from the start, but their number grows only with the
    // logarithm of the size.
    std::size_t bad = size;
    while (bad - good > 1) {
        const std::size_t middle = good + (bad - good) / 2;
        if (failsWithin(data, middle))
            bad = middle;
        else
            good = middle;
    }
    return SyntaxError{bad - 1, QString::fromStdString(error.message())};
}

std::vector<DuplicateKey> duplicateKeys(QByteArrayView bytes, std::size_t maxDepth)
{
    boost::json::basic_parser<KeyTracker> parser(strictOptions(), maxDepth);
    boost::json::error_code error;
    parser.write_some(false, bytes.data(), static_cast<std::size_t>(bytes.size()), error);
    // An error discards the repeats noted before it, so a broken document does not give a partial
    // list.
    if (error)
        return {};
    return std::move(parser.handler().found);
}

QString describe(const SyntaxError &error)
{
    // The reason is filled in last, so a percent sign in it is not taken for a marker.
    return QStringLiteral("not valid JSON at byte %1: %2").arg(error.offset).arg(error.reason);
}

std::optional<boost::json::value> parse(QByteArrayView bytes)
{
    // One arena per document: parsing a large library allocates far less, and it all goes at once.
    boost::json::storage_ptr storage = boost::json::make_shared_resource<boost::json::monotonic_resource>();
    boost::system::error_code error;
    // The value shares ownership of the arena, which therefore lives on after this function. A
    // monotonic arena reuses nothing before it is destroyed, so repeated edits of a long-lived
    // document keep adding memory.
    boost::json::value value =
        boost::json::parse(boost::json::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())), error,
            std::move(storage), strictOptions());
    if (error)
        return std::nullopt;
    return value;
}

boost::json::string toJsonString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The string copies the bytes out of the local array, and it uses the default storage, not a
    // document's arena.
    return {boost::json::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))};
}

std::optional<int> asInt(const boost::json::value &value)
{
    // Integers above the int64 range are held as uint64 and so give nothing, as does 3000000000,
    // which passes this test but not the range check.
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
        // A double holds integers exactly only up to 2^53, so 9007199254740993 comes out as
        // 9007199254740992.
        case boost::json::kind::int64: return static_cast<double>(value.get_int64());
        case boost::json::kind::uint64: return static_cast<double>(value.get_uint64());
        case boost::json::kind::double_: return value.get_double();
        default: return std::nullopt;
    }
}

} // namespace vidarium::json
