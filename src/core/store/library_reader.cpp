// library.json is by far the larger file. It is read in one streaming pass that checks every value
// and notes where each text lies, without building a document tree; the records are then made from
// those notes on all cores, and put into the ordered maps last, in file order. The rules are those
// of every stored file: keys are taken in a fixed order ("matches", "pinned", "scores",
// "myRatings"), entries one by one, and the first value of a wrong type ends the reading there. A key
// given twice in one object keeps its last value, and is told.
#include "store/store_format.h"

#include "store/record_texts.h"
#include "json/json_read.h"

#include <boost/json/basic_parser_impl.hpp>

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <iterator>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vidarium {
namespace {

using boost::json::error_code;
using boost::json::string_view;

enum class Section { matches, pinned, scores, myRatings, count };

enum class Context {
    root, // before the document's value
    top, // the document object
    matches, // inside "matches"
    info, // inside one match's object
    ratings, // inside a match's "ratings"
    genres, // inside a match's "genres"
    pinned,
    scores,
    myRatings,
    skip, // inside a value nobody reads
};

enum class Field { id, imdbId, title, year, kind, posterUrl, ratings, summary, genres, runtime, unknown };

Field fieldNamed(std::string_view name)
{
    switch (name.size()) {
        case 2: return name == "id" ? Field::id : Field::unknown;
        case 4:
            if (name == "year")
                return Field::year;
            return name == "kind" ? Field::kind : Field::unknown;
        case 5: return name == "title" ? Field::title : Field::unknown;
        case 6:
            if (name == "imdbId")
                return Field::imdbId;
            return name == "genres" ? Field::genres : Field::unknown;
        case 7:
            if (name == "ratings")
                return Field::ratings;
            if (name == "summary")
                return Field::summary;
            return name == "runtime" ? Field::runtime : Field::unknown;
        case 9: return name == "posterUrl" ? Field::posterUrl : Field::unknown;
        default: return Field::unknown;
    }
}

std::optional<Section> sectionNamed(std::string_view name)
{
    if (name == "matches")
        return Section::matches;
    if (name == "pinned")
        return Section::pinned;
    if (name == "scores")
        return Section::scores;
    if (name == "myRatings")
        return Section::myRatings;
    return std::nullopt;
}

// A scalar as the parser hands it over.
struct Scalar {
    enum class Kind { null, boolean, int64, uint64, real, string } kind;
    std::int64_t int64 = 0;
    double real = 0;
    std::string_view text;

    bool isNumber() const { return kind == Kind::int64 || kind == Kind::uint64 || kind == Kind::real; }
    double number() const { return kind == Kind::int64 ? static_cast<double>(int64) : real; }
    std::optional<int> integer() const
    {
        if (kind == Kind::int64 && int64 >= std::numeric_limits<int>::min() && int64 <= std::numeric_limits<int>::max())
            return static_cast<int>(int64);
        return std::nullopt;
    }
};

// One match as found in the file: where its texts lie, and its checked numbers.
struct RawMatch {
    std::string_view key;
    bool isNull = false;
    std::string_view id, title;
    std::optional<std::string_view> imdbId, posterUrl, summary, runtime;
    std::optional<int> year;
    MediaKind kind = MediaKind::movie;
    std::uint32_t ratingsBegin = 0, ratingsCount = 0;
    std::uint32_t genresBegin = 0, genresCount = 0;
};

struct RawRating {
    std::string_view source;
    double value;
};

// What one slice of the file gave, taken from the streaming pass to be made into records on the
// pool while the pass reads on. `epochs` tell a section started again meanwhile (a key given twice).
struct Batch {
    std::vector<RawMatch> matches;
    std::vector<RawRating> ratings;
    std::vector<std::string_view> genres;
    std::vector<std::string_view> pinned;
    std::vector<std::pair<std::string_view, double>> scores;
    std::vector<std::pair<std::string_view, int>> myRatings;
    std::array<unsigned, static_cast<int>(Section::count)> epochs{};
    // Made on the pool.
    std::vector<QString> keys;
    std::vector<MediaInfoPtr> infos;
};

// What has been made of the sections so far, in file order: the records and their keys, and the
// other sections' texts, so that nothing refers to the bytes read before.
struct Made {
    std::vector<QString> keys;
    std::vector<MediaInfoPtr> infos;
    std::vector<QString> pinned;
    std::vector<QString> scoreKeys;
    std::vector<double> scores;
    std::vector<std::pair<QString, int>> myRatings;
    std::size_t scoreCursor = 0; // where the next score's key is looked for among `keys`
};

// Everything the streaming pass found and has not yet been made into `made`, section by section.
struct RawLibrary {
    std::vector<RawMatch> matches;
    std::vector<RawRating> ratings;
    std::vector<std::string_view> genres;
    std::vector<std::string_view> pinned;
    std::vector<std::pair<std::string_view, double>> scores;
    std::vector<std::pair<std::string_view, int>> myRatings;
    bool rootIsObject = false;
    bool bad[static_cast<int>(Section::count)] = {};
    std::string reason[static_cast<int>(Section::count)]; // why each bad section stopped
    std::string duplicate; // the first key given twice in one object, told in words
    Made made;
    std::array<unsigned, static_cast<int>(Section::count)> epochs{}; // one more at each restart
};

std::string givenTwice(const std::string &what)
{
    return what + " appears more than once; the last one is kept";
}

std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

const char *sectionName(Section section)
{
    switch (section) {
        case Section::matches: return "matches";
        case Section::pinned: return "pinned";
        case Section::scores: return "scores";
        case Section::myRatings: return "myRatings";
        case Section::count: break;
    }
    return "";
}

class ScanHandler {
public:
    static constexpr std::size_t max_object_size = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t max_array_size = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t max_key_size = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t max_string_size = std::numeric_limits<std::size_t>::max();

    ScanHandler(const char *begin, std::size_t size) : m_begin(begin), m_end(begin + size)
    {
        // A stored match takes some 500 bytes.
        m_raw.made.keys.reserve(size / 500);
        m_raw.made.infos.reserve(size / 500);
        m_raw.made.scoreKeys.reserve(size / 500);
        m_raw.made.scores.reserve(size / 500);
    }

    // Parser callbacks. A wrong type is not a syntax error, so they never stop the parser.
    bool on_document_begin(error_code &) { return true; }
    bool on_document_end(error_code &) { return true; }
    bool on_array_begin(error_code &) { return begin(false); }
    bool on_array_end(std::size_t, error_code &) { return end(); }
    bool on_object_begin(error_code &) { return begin(true); }
    bool on_object_end(std::size_t, error_code &) { return end(); }
    bool on_string_part(string_view s, std::size_t, error_code &) { return part(s); }
    bool on_string(string_view s, std::size_t, error_code &) { return scalar({Scalar::Kind::string, 0, 0, whole(s)}); }
    bool on_key_part(string_view s, std::size_t, error_code &) { return part(s); }
    bool on_key(string_view s, std::size_t, error_code &)
    {
        m_key = whole(s);
        return true;
    }
    bool on_number_part(string_view, error_code &) { return true; }
    bool on_int64(std::int64_t i, string_view, error_code &) { return scalar({Scalar::Kind::int64, i, 0, {}}); }
    bool on_uint64(std::uint64_t u, string_view, error_code &)
    {
        return scalar({Scalar::Kind::uint64, 0, static_cast<double>(u), {}});
    }
    bool on_double(double d, string_view, error_code &) { return scalar({Scalar::Kind::real, 0, d, {}}); }
    bool on_bool(bool, error_code &) { return scalar({Scalar::Kind::boolean, 0, 0, {}}); }
    bool on_null(error_code &) { return scalar({Scalar::Kind::null, 0, 0, {}}); }
    bool on_comment_part(string_view, error_code &) { return true; }
    bool on_comment(string_view, error_code &) { return true; }

    RawLibrary &raw() { return m_raw; }
    // Where the first byte of the document lies that `batch`, or what is still being read, refers
    // to; the size of the document when nothing does.
    std::size_t earliestInUse(const Batch &batch) const
    {
        const char *earliest = m_end;
        const auto see = [&](std::string_view text) {
            if (text.data() >= m_begin && text.data() < earliest)
                earliest = text.data();
        };
        const auto seeMatch = [&](const RawMatch &match) {
            for (const std::string_view text : {match.key, match.id, match.title})
                see(text);
            for (const auto *text : {&match.imdbId, &match.posterUrl, &match.summary, &match.runtime}) {
                if (*text)
                    see(**text);
            }
        };
        // Each list is in the order of the document: its first entry lies first.
        if (!batch.matches.empty())
            seeMatch(batch.matches.front());
        if (!batch.ratings.empty())
            see(batch.ratings.front().source);
        if (!batch.genres.empty())
            see(batch.genres.front());
        if (!batch.pinned.empty())
            see(batch.pinned.front());
        if (!batch.scores.empty())
            see(batch.scores.front().first);
        if (!batch.myRatings.empty())
            see(batch.myRatings.front().first);
        seeMatch(m_match);
        if (!m_raw.ratings.empty())
            see(m_raw.ratings.front().source);
        if (!m_raw.genres.empty())
            see(m_raw.genres.front());
        see(m_key);
        return static_cast<std::size_t>(earliest - m_begin);
    }

    // Everything found since the last call, but for the lists of a match still being read.
    Batch take()
    {
        Batch batch;
        batch.epochs = m_raw.epochs;
        batch.matches.swap(m_raw.matches);
        batch.pinned.swap(m_raw.pinned);
        batch.scores.swap(m_raw.scores);
        batch.myRatings.swap(m_raw.myRatings);
        const bool reading = std::find(m_stack.begin(), m_stack.end(), Context::info) != m_stack.end();
        const std::size_t ratings = reading ? m_match.ratingsBegin : m_raw.ratings.size();
        const std::size_t genres = reading ? m_match.genresBegin : m_raw.genres.size();
        batch.ratings.assign(m_raw.ratings.begin(), m_raw.ratings.begin() + static_cast<std::ptrdiff_t>(ratings));
        batch.genres.assign(m_raw.genres.begin(), m_raw.genres.begin() + static_cast<std::ptrdiff_t>(genres));
        m_raw.ratings.erase(m_raw.ratings.begin(), m_raw.ratings.begin() + static_cast<std::ptrdiff_t>(ratings));
        m_raw.genres.erase(m_raw.genres.begin(), m_raw.genres.begin() + static_cast<std::ptrdiff_t>(genres));
        if (reading) {
            m_match.ratingsBegin = 0;
            m_match.genresBegin = 0;
        }
        return batch;
    }

    // Texts that had to be copied out of the parser's own buffers; the raw views point into it.
    std::deque<std::string> &copies() { return m_copies; }

private:
    Context context() const { return m_stack.empty() ? Context::root : m_stack.back(); }
    bool &bad(Section section) { return m_raw.bad[static_cast<int>(section)]; }

    // The section stops here; only its first reason counts.
    void fail(Section section, std::string reason)
    {
        if (bad(section))
            return;
        bad(section) = true;
        m_raw.reason[static_cast<int>(section)] = std::move(reason);
    }
    void failValue(Section section)
    {
        fail(section, std::string("the value of \"") + sectionName(section) + "\" has the wrong type");
    }
    void failEntry(Section section, std::string_view key)
    {
        fail(section,
            std::string("the entry \"") + std::string(key) + "\" of \"" + sectionName(section)
                + "\" has the wrong type");
    }
    void failPinned()
    {
        fail(Section::pinned,
            "entry " + std::to_string(m_raw.made.pinned.size() + m_raw.pinned.size() + 1)
                + " of \"pinned\" is not text");
    }

    bool part(string_view s)
    {
        m_parts.append(s.data(), s.size());
        return true;
    }

    // The complete text of a string or key, as a view that stays valid to the end: into the
    // document where the parser could hand it over whole, else into a copy of our own.
    std::string_view whole(string_view last)
    {
        if (m_parts.empty() && last.data() >= m_begin && last.data() + last.size() <= m_end)
            return {last.data(), last.size()};
        m_parts.append(last.data(), last.size());
        m_copies.push_back(std::move(m_parts));
        m_parts.clear();
        return m_copies.back();
    }

    void noteDuplicate(const std::string &what)
    {
        if (m_raw.duplicate.empty())
            m_raw.duplicate = givenTwice(what);
    }

    // A later copy of a section replaces an earlier one, as a document tree would.
    void restart(Section section)
    {
        if (m_seen[static_cast<int>(section)])
            noteDuplicate("the key " + quoted(sectionName(section)));
        m_seen[static_cast<int>(section)] = true;
        bad(section) = false;
        m_raw.reason[static_cast<int>(section)].clear();
        ++m_raw.epochs[static_cast<int>(section)];
        switch (section) {
            case Section::matches:
                m_raw.matches.clear();
                m_raw.made.keys.clear();
                m_raw.made.infos.clear();
                m_raw.made.scoreCursor = 0;
                break;
            case Section::pinned:
                m_raw.pinned.clear();
                m_raw.made.pinned.clear();
                break;
            case Section::scores:
                m_raw.scores.clear();
                m_raw.made.scoreKeys.clear();
                m_raw.made.scores.clear();
                break;
            case Section::myRatings:
                m_raw.myRatings.clear();
                m_raw.made.myRatings.clear();
                break;
            case Section::count: break;
        }
    }

    bool begin(bool isObject)
    {
        m_stack.push_back(childOf(context(), isObject));
        return true;
    }

    Context childOf(Context parent, bool isObject)
    {
        switch (parent) {
            case Context::root: m_raw.rootIsObject = isObject; return isObject ? Context::top : Context::skip;
            case Context::top: {
                const auto section = sectionNamed(m_key);
                if (!section)
                    return Context::skip;
                restart(*section);
                if (isObject != (*section != Section::pinned)) {
                    failValue(*section);
                    return Context::skip;
                }
                switch (*section) {
                    case Section::matches: return Context::matches;
                    case Section::pinned: return Context::pinned;
                    case Section::scores: return Context::scores;
                    default: return Context::myRatings;
                }
            }
            case Context::matches:
                if (bad(Section::matches))
                    return Context::skip;
                if (!isObject) {
                    failEntry(Section::matches, m_key);
                    return Context::skip;
                }
                m_match = RawMatch();
                m_match.key = m_key;
                m_match.ratingsBegin = static_cast<std::uint32_t>(m_raw.ratings.size());
                m_match.genresBegin = static_cast<std::uint32_t>(m_raw.genres.size());
                m_infoBad = m_hasId = m_hasTitle = false;
                m_fieldsSeen = 0;
                return Context::info;
            case Context::info: {
                if (m_infoBad)
                    return Context::skip;
                const Field field = fieldNamed(m_key);
                if (field == Field::unknown)
                    return Context::skip;
                seeField(field);
                if (field == Field::ratings && isObject) {
                    m_match.ratingsBegin = static_cast<std::uint32_t>(m_raw.ratings.size());
                    m_match.ratingsCount = 0;
                    return Context::ratings;
                }
                if (field == Field::genres && !isObject) {
                    m_match.genresBegin = static_cast<std::uint32_t>(m_raw.genres.size());
                    m_match.genresCount = 0;
                    return Context::genres;
                }
                m_infoBad = true;
                return Context::skip;
            }
            case Context::ratings:
            case Context::genres: m_infoBad = true; return Context::skip;
            case Context::pinned:
                if (!bad(Section::pinned))
                    failPinned();
                return Context::skip;
            case Context::scores: failEntry(Section::scores, m_key); return Context::skip;
            case Context::myRatings: failEntry(Section::myRatings, m_key); return Context::skip;
            case Context::skip: return Context::skip;
        }
        return Context::skip;
    }

    bool end()
    {
        const Context ended = context();
        m_stack.pop_back();
        if (ended == Context::info) {
            if (!m_infoBad && m_hasId && m_hasTitle)
                m_raw.matches.push_back(m_match);
            else
                failEntry(Section::matches, m_match.key);
        }
        return true;
    }

    bool scalar(const Scalar &value)
    {
        switch (context()) {
            case Context::root: m_raw.rootIsObject = false; break;
            case Context::top:
                if (const auto section = sectionNamed(m_key)) {
                    restart(*section);
                    if (value.kind != Scalar::Kind::null)
                        failValue(*section);
                }
                break;
            case Context::matches:
                if (bad(Section::matches))
                    break;
                if (value.kind == Scalar::Kind::null) {
                    RawMatch none;
                    none.key = m_key;
                    none.isNull = true;
                    m_raw.matches.push_back(none);
                } else {
                    failEntry(Section::matches, m_key);
                }
                break;
            case Context::info:
                if (!m_infoBad && !infoField(value))
                    m_infoBad = true;
                break;
            case Context::ratings:
                if (m_infoBad)
                    break;
                if (value.isNumber()) {
                    const auto first = m_raw.ratings.begin() + m_match.ratingsBegin;
                    if (std::any_of(first, m_raw.ratings.end(), [&](const RawRating &r) { return r.source == m_key; }))
                        noteDuplicate(
                            "the rating " + quoted(m_key) + " of the entry " + quoted(m_match.key) + " of \"matches\"");
                    m_raw.ratings.push_back({m_key, value.number()});
                    ++m_match.ratingsCount;
                } else {
                    m_infoBad = true;
                }
                break;
            case Context::genres:
                if (m_infoBad)
                    break;
                if (value.kind == Scalar::Kind::string) {
                    m_raw.genres.push_back(value.text);
                    ++m_match.genresCount;
                } else {
                    m_infoBad = true;
                }
                break;
            case Context::pinned:
                if (bad(Section::pinned))
                    break;
                if (value.kind == Scalar::Kind::string)
                    m_raw.pinned.push_back(value.text);
                else
                    failPinned();
                break;
            case Context::scores:
                if (bad(Section::scores))
                    break;
                if (value.isNumber())
                    m_raw.scores.emplace_back(m_key, value.number());
                else
                    failEntry(Section::scores, m_key);
                break;
            case Context::myRatings:
                if (bad(Section::myRatings))
                    break;
                if (const auto rating = value.integer(); rating && *rating >= 1 && *rating <= 10)
                    m_raw.myRatings.emplace_back(m_key, *rating);
                else if (rating)
                    fail(Section::myRatings,
                        std::string("the rating \"") + std::string(m_key) + "\" is not from 1 to 10");
                else
                    failEntry(Section::myRatings, m_key);
                break;
            case Context::skip: break;
        }
        return true;
    }

    // An optional text: a string, or null for none.
    static bool optionalText(const Scalar &value, std::optional<std::string_view> &out)
    {
        if (value.kind == Scalar::Kind::null)
            out.reset();
        else if (value.kind == Scalar::Kind::string)
            out = value.text;
        else
            return false;
        return true;
    }

    // A field of a match given twice: the later value is the one read.
    void seeField(Field field)
    {
        const auto bit = 1u << static_cast<unsigned>(field);
        if (m_fieldsSeen & bit)
            noteDuplicate("the field " + quoted(m_key) + " of the entry " + quoted(m_match.key) + " of \"matches\"");
        m_fieldsSeen |= bit;
    }

    bool infoField(const Scalar &value)
    {
        const bool isNull = value.kind == Scalar::Kind::null;
        const bool isString = value.kind == Scalar::Kind::string;
        const Field field = fieldNamed(m_key);
        if (field != Field::unknown)
            seeField(field);
        switch (field) {
            case Field::id:
                m_match.id = value.text;
                m_hasId = isString;
                return isString;
            case Field::title:
                m_match.title = value.text;
                m_hasTitle = isString;
                return isString;
            case Field::imdbId: return optionalText(value, m_match.imdbId);
            case Field::posterUrl: return optionalText(value, m_match.posterUrl);
            case Field::summary: return optionalText(value, m_match.summary);
            case Field::runtime: return optionalText(value, m_match.runtime);
            case Field::year:
                if (isNull)
                    m_match.year.reset();
                else if (!(m_match.year = value.integer()))
                    return false;
                return true;
            case Field::kind:
                if (isNull || (isString && value.text == "movie"))
                    m_match.kind = MediaKind::movie;
                else if (isString && value.text == "series")
                    m_match.kind = MediaKind::series;
                else
                    return false;
                return true;
            case Field::ratings: m_match.ratingsCount = 0; return isNull;
            case Field::genres: m_match.genresCount = 0; return isNull;
            case Field::unknown: return true;
        }
        return true;
    }

    const char *m_begin;
    const char *m_end;
    std::vector<Context> m_stack;
    std::string_view m_key;
    std::string m_parts;
    std::deque<std::string> m_copies;
    RawLibrary m_raw;

    RawMatch m_match;
    unsigned m_fieldsSeen = 0; // of the match being read, one bit per Field
    bool m_seen[static_cast<int>(Section::count)] = {};
    bool m_infoBad = false;
    bool m_hasId = false;
    bool m_hasTitle = false;
};

struct Pools {
    TextPool texts;
    ListPool<QStringList> genres;
    ListPool<Ratings> ratings;
    std::string signature; // room reused for each list's signature
};

// The list of a record's ratings, shared with an equal one made before.
Ratings makeRatings(const RawMatch &raw, const Batch &library, Pools &pools)
{
    const auto first = library.ratings.begin() + raw.ratingsBegin;
    const auto end = first + raw.ratingsCount;
    std::string &signature = pools.signature;
    signature.clear();
    for (auto rating = first; rating != end; ++rating) {
        signature.append(rating->source);
        signature.push_back('\0');
        signature.append(reinterpret_cast<const char *>(&rating->value), sizeof rating->value);
    }
    if (const Ratings *known = pools.ratings.find(signature))
        return *known;
    Ratings ratings;
    ratings.reserve(raw.ratingsCount);
    for (auto rating = first; rating != end; ++rating) {
        QString source = pools.texts.get(rating->source);
        // A source named twice keeps its first place and its last value, as a map does.
        const auto same =
            std::find_if(ratings.begin(), ratings.end(), [&](const auto &entry) { return entry.first == source; });
        if (same != ratings.end())
            same->second = rating->value;
        else
            ratings.append({std::move(source), rating->value});
    }
    return pools.ratings.add(signature, std::move(ratings));
}

QStringList makeGenres(const RawMatch &raw, const Batch &library, Pools &pools)
{
    const auto first = library.genres.begin() + raw.genresBegin;
    const auto end = first + raw.genresCount;
    std::string &signature = pools.signature;
    signature.clear();
    for (auto genre = first; genre != end; ++genre) {
        signature.append(*genre);
        signature.push_back('\0');
    }
    if (const QStringList *known = pools.genres.find(signature))
        return *known;
    QStringList genres;
    genres.reserve(raw.genresCount);
    for (auto genre = first; genre != end; ++genre)
        genres.append(pools.texts.get(*genre));
    return pools.genres.add(signature, std::move(genres));
}

MediaInfoPtr makeInfo(const RawMatch &raw, const Batch &library, Pools &pools)
{
    auto info = std::make_shared<MediaInfo>();
    SharedTexts texts;
    const std::size_t id = texts.add(raw.id);
    const std::size_t title = texts.add(raw.title);
    // The IMDb id is mostly the id itself, and then is the same text.
    const bool imdbIsId = raw.imdbId && *raw.imdbId == raw.id;
    const std::size_t imdbId = raw.imdbId && !imdbIsId ? texts.add(*raw.imdbId) : 0;
    const std::size_t posterUrl = raw.posterUrl ? texts.add(*raw.posterUrl) : 0;
    const std::size_t summary = raw.summary ? texts.add(*raw.summary) : 0;
    texts.make();
    info->id = texts.take(id);
    info->title = texts.take(title);
    if (imdbIsId)
        info->imdbId = info->id;
    else if (raw.imdbId)
        info->imdbId = texts.take(imdbId);
    info->year = raw.year;
    info->kind = raw.kind;
    if (raw.posterUrl)
        info->posterUrl = texts.take(posterUrl);
    if (raw.ratingsCount > 0)
        info->ratings = makeRatings(raw, library, pools);
    if (raw.summary)
        info->summary = texts.take(summary);
    if (raw.genresCount > 0)
        info->genres = makeGenres(raw, library, pools);
    if (raw.runtime)
        info->runtime = pools.texts.get(*raw.runtime);
    return info;
}

// Runs work(chunk, begin, end) over [0, count) in `chunks` parts on the global thread pool, each
// part with an index of its own, so that state kept per index is never shared by two threads.
template <typename Work>
void forEachChunk(std::size_t count, std::size_t chunks, Work &&work)
{
    chunks = std::clamp<std::size_t>(count / 64, 1, chunks);
    if (chunks == 1) {
        work(std::size_t(0), std::size_t(0), count);
        return;
    }
    QList<std::size_t> indices(static_cast<qsizetype>(chunks));
    std::iota(indices.begin(), indices.end(), std::size_t(0));
    QtConcurrent::blockingMap(
        indices, [&](std::size_t chunk) { work(chunk, count * chunk / chunks, count * (chunk + 1) / chunks); });
}

// Whether `text` is the UTF-8 `utf8`; cheap for the ASCII of nearly every key.
bool sameText(const QString &text, std::string_view utf8)
{
    if (std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return text == toQString(utf8);
    if (text.size() != static_cast<qsizetype>(utf8.size()))
        return false;
    const QChar *unit = text.constData();
    return std::all_of(
        utf8.begin(), utf8.end(), [&](char c) { return (unit++)->unicode() == static_cast<unsigned char>(c); });
}

// Makes a batch's records, on all cores.
void build(Batch &batch, std::vector<Pools> &pools)
{
    const std::size_t count = batch.matches.size();
    batch.keys.resize(count);
    batch.infos.resize(count);
    forEachChunk(count, pools.size(), [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        // Keys of neighbouring entries share an allocation too: they live as long as the entries.
        for (std::size_t group = begin; group < end; group += SharedTexts::capacity) {
            const std::size_t groupEnd = std::min(group + SharedTexts::capacity, end);
            SharedTexts keys;
            for (std::size_t i = group; i < groupEnd; ++i)
                keys.add(batch.matches[i].key);
            keys.make();
            for (std::size_t i = group; i < groupEnd; ++i)
                batch.keys[i] = keys.take(i - group);
        }
        for (std::size_t i = begin; i < end; ++i) {
            const RawMatch &match = batch.matches[i];
            if (!match.isNull)
                batch.infos[i] = makeInfo(match, batch, pools[chunk]);
        }
    });
}

// Adds a built batch to what was made, but for sections that started again since it was taken.
void finish(Batch &batch, RawLibrary &raw)
{
    Made &made = raw.made;
    const auto current = [&](Section section) {
        return batch.epochs[static_cast<int>(section)] == raw.epochs[static_cast<int>(section)];
    };
    if (current(Section::matches)) {
        std::move(batch.keys.begin(), batch.keys.end(), std::back_inserter(made.keys));
        std::move(batch.infos.begin(), batch.infos.end(), std::back_inserter(made.infos));
    }
    if (current(Section::scores)) {
        // Scores are mostly filed under the matches' keys, in the same order: those share the text.
        for (const auto &[key, score] : batch.scores) {
            QString text;
            bool shared = false;
            const std::size_t last = std::min(made.scoreCursor + 4, made.keys.size());
            for (std::size_t probe = made.scoreCursor; !shared && probe < last; ++probe) {
                if (sameText(made.keys[probe], key)) {
                    text = made.keys[probe];
                    made.scoreCursor = probe + 1;
                    shared = true;
                }
            }
            made.scoreKeys.push_back(shared ? std::move(text) : toQString(key));
            made.scores.push_back(score);
        }
    }
    if (current(Section::pinned)) {
        for (const std::string_view key : batch.pinned)
            made.pinned.push_back(toQString(key));
    }
    if (current(Section::myRatings)) {
        for (const auto &[id, rating] : batch.myRatings)
            made.myRatings.emplace_back(toQString(id), rating);
    }
}

Parsed<StoredLibrary> assemble(RawLibrary &raw)
{
    Parsed<StoredLibrary> parsed;
    parsed.state = ReadState::partial;
    parsed.isJson = true;
    if (!raw.rootIsObject) {
        parsed.problem = QStringLiteral("the document is not a JSON object");
        return parsed;
    }
    const auto stopAt = [&](Section section) {
        const int index = static_cast<int>(section);
        if (!raw.bad[index])
            return false;
        parsed.problem = QString::fromStdString(raw.reason[index]);
        return true;
    };
    // The first entry given twice, in the order of the sections; the map keeps its last value.
    std::string duplicate = raw.duplicate;
    const auto checkGrew = [&](qsizetype before, qsizetype after, Section section, const QString &key) {
        if (after == before && duplicate.empty())
            duplicate = givenTwice("the entry " + quoted(key.toStdString()) + " of " + quoted(sectionName(section)));
    };

    // Into the maps, in file order; sections in their fixed order, so that a wrong value in an
    // earlier one leaves every later one empty.
    Made &made = raw.made;
    StoredLibrary &library = parsed.data;
    library.matches.reserve(static_cast<qsizetype>(made.keys.size()));
    for (std::size_t i = 0; i < made.keys.size(); ++i) {
        const qsizetype before = library.matches.size();
        const QString &key = made.keys[i];
        library.matches.insert(key, std::move(made.infos[i]));
        if (library.matches.size() == before)
            checkGrew(before, before, Section::matches, key);
    }
    made.keys = {};
    made.infos = {};
    if (stopAt(Section::matches))
        return parsed;
    for (const QString &key : made.pinned)
        library.pinned.insert(key);
    if (stopAt(Section::pinned))
        return parsed;
    library.scores.reserve(static_cast<qsizetype>(made.scores.size()));
    for (std::size_t i = 0; i < made.scores.size(); ++i) {
        const qsizetype before = library.scores.size();
        const QString &key = made.scoreKeys[i];
        library.scores.insert(key, made.scores[i]);
        if (library.scores.size() == before)
            checkGrew(before, before, Section::scores, key);
    }
    if (stopAt(Section::scores))
        return parsed;
    for (const auto &[id, rating] : made.myRatings) {
        const qsizetype before = library.myRatings.size();
        library.myRatings.insert(id, rating);
        if (library.myRatings.size() == before)
            checkGrew(before, before, Section::myRatings, id);
    }
    if (stopAt(Section::myRatings))
        return parsed;
    // Read to the end, but the earlier value of a key given twice was not taken: the next save
    // keeps the original.
    if (!duplicate.empty()) {
        parsed.problem = QString::fromStdString(duplicate);
        return parsed;
    }
    parsed.state = ReadState::whole;
    return parsed;
}

} // namespace

Parsed<StoredLibrary> parseLibrary(std::string_view bytes, const std::function<void(std::size_t)> &consumed)
{
    const std::size_t size = bytes.size();
    boost::json::basic_parser<ScanHandler> parser(json::strictOptions(), bytes.data(), size);
    std::vector<Pools> pools(static_cast<std::size_t>(std::max(1, QThreadPool::globalInstance()->maxThreadCount())));
    // In slices, each made into records while the next is read and handed back after, so that the
    // file's bytes and all the records are never in memory at once.
    const std::size_t slice = std::clamp<std::size_t>(size / 16, std::size_t(256) << 10, std::size_t(8) << 20);
    error_code error;
    std::size_t offset = 0;
    // Each slice's records are made on the pool while the next slice is read.
    Batch building;
    QFuture<void> made;
    const auto join = [&] {
        if (!made.isValid())
            return;
        made.waitForFinished();
        made = {};
        finish(building, parser.handler().raw());
    };
    for (;;) {
        const std::size_t begin = offset;
        const std::size_t length = std::min(slice, size - offset);
        const bool more = offset + length < size;
        const std::size_t used = parser.write_some(more, bytes.data() + offset, length, error);
        if (error)
            break;
        offset += used;
        join();
        building = parser.handler().take();
        if (consumed)
            consumed(std::min(begin, parser.handler().earliestInUse(building)));
        made = QtConcurrent::run([&building, &pools] { build(building, pools); });
        if (!more || used != length)
            break;
    }
    join();
    // The parser stops after the document's value and its white space; anything left makes the
    // bytes no JSON document, as for the strict parser.
    if (error || !parser.done() || offset != size) {
        Parsed<StoredLibrary> broken;
        broken.state = ReadState::partial;
        const std::optional<json::SyntaxError> syntax =
            json::syntaxError(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(size)));
        broken.problem = syntax ? json::describe(*syntax) : QStringLiteral("not valid JSON");
        return broken;
    }
    // Everything is made: the bytes and the scratch go before the maps are filled.
    if (consumed)
        consumed(size);
    pools = {};
    building = {};
    return assemble(parser.handler().raw());
}

Parsed<StoredLibrary> parseLibrary(const QByteArray &bytes)
{
    return parseLibrary(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), {});
}

} // namespace vidarium
