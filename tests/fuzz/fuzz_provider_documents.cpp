// Arbitrary bytes as the answer of every metadata service, read by each service's parser (when
// they are JSON), and as the text of a title search. Besides crashes and sanitizer reports it
// checks that a parser fails only with a field type error, and that what it returns is well
// formed: ids of the right form, ratings above 0, running times in minutes, years of four places.
#include "providers/keyless/cinemeta.h"
#include "providers/keyless/imdb_suggestions.h"
#include "providers/keyless/tvmaze.h"
#include "providers/tmdb/tmdb_documents.h"
#include "json/json_fields.h"
#include "json/json_read.h"
#include "json/json_writer.h"

#include <QUrl>

#include <cstdint>
#include <cstdlib>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Runs one parser; a failure must be the answer's fault, told in the usual words.
template <typename Parse>
void reading(Parse parse)
{
    try {
        parse();
    } catch (const json::FieldTypeError &error) {
        check(QString::fromUtf8(error.what()).startsWith(u"Unexpected answer from "));
    }
}

// The record a parser gives, or its failure, as text.
template <typename Parse>
QString outcome(Parse parse)
{
    try {
        return QString::fromStdString(json::write(parse().toJson(), json::Style::compact));
    } catch (const json::FieldTypeError &error) {
        return u"failure: "_s + QString::fromUtf8(error.what());
    }
}

void checkRatings(const Ratings &ratings)
{
    for (const auto &[source, value] : ratings)
        check(!source.isEmpty() && (source != u"IMDb" || value > 0) && (source != u"TMDB" || value > 0));
}

void checkRuntime(const std::optional<QString> &runtime)
{
    check(!runtime || (runtime->endsWith(u" min") && runtime->size() > 4));
}

// Cinemeta's years are four digits; TMDB's are the date's first four characters read as a number,
// a sign included.
void checkYear(std::optional<int> year, int lowest)
{
    check(!year || (*year >= lowest && *year <= 9999));
}

void readSuggestions(const boost::json::value &document)
{
    for (const Candidate &candidate : imdb_suggestions::candidates(document)) {
        check(candidate.id.startsWith(u"tt") && candidate.imdbId == candidate.id);
    }
}

void readCinemeta(const boost::json::value &document)
{
    static const boost::json::object none;
    const boost::json::object *found = cinemeta::meta(document);
    const boost::json::object &meta = found ? *found : none;
    const std::optional<QString> known = u"https://poster.example/list.jpg"_s;
    // With a poster known, the poster field is not read: the outcome is that of a meta without one.
    boost::json::object withoutPoster = meta;
    withoutPoster.erase("poster");
    const QString withKnown = outcome([&] { return cinemeta::details(meta, known); });
    check(withKnown == outcome([&] { return cinemeta::details(withoutPoster, known); }));
    reading([&] {
        const MediaInfo info = cinemeta::details(meta, std::nullopt);
        check(info.ratings.size() <= 1);
        checkRatings(info.ratings);
    });
    reading([&] { checkYear(cinemeta::firstYear(cinemeta::naming(meta).yearText), 0); });
}

void readTvmaze(const boost::json::value &show)
{
    MediaInfo bare;
    bare.kind = MediaKind::series;
    const MediaInfo filled = tvmaze::completed(bare, show); // never throws
    checkRatings(filled.ratings);
    checkRuntime(filled.runtime);
    check(!filled.summary || *filled.summary == filled.summary->trimmed());
    check(filled.id.isEmpty() && filled.title.isEmpty() && filled.kind == MediaKind::series);
    // Nothing already there is replaced.
    MediaInfo complete = bare;
    complete.ratings = {{u"IMDb"_s, 7.0}};
    complete.summary = u"s"_s;
    complete.posterUrl = u"p"_s;
    complete.genres = {u"g"_s};
    complete.runtime = u"1 min"_s;
    check(tvmaze::completed(complete, show) == complete);
}

void readTmdb(const boost::json::value &document)
{
    const QUrl images(u"https://images.example"_s);
    for (const MediaKind kind : {MediaKind::movie, MediaKind::series}) {
        reading([&] {
            const QList<Candidate> hits = tmdb::searchCandidates(document, kind, images);
            check(hits.size() <= 10);
            const QString prefix = kind == MediaKind::movie ? u"tmdb:movie:"_s : u"tmdb:tv:"_s;
            for (qsizetype i = 0; i < hits.size(); ++i) {
                check(hits[i].id.startsWith(prefix) && hits[i].id.size() > prefix.size() && !hits[i].imdbId);
                check(hits[i].kind == kind && hits[i].rank == (i + 1) * 500);
                checkYear(hits[i].year, -999);
            }
        });
    }
    reading([&] {
        const tmdb::DetailsKeys keys = tmdb::detailsKeys(document);
        check(!keys.imdbId || !keys.imdbId->isEmpty());
        Candidate candidate;
        candidate.id = u"tmdb:tv:1"_s;
        candidate.kind = MediaKind::series;
        const MediaInfo info = tmdb::detailsInfo(document, keys, candidate, std::nullopt, images);
        check(info.id == keys.imdbId.value_or(candidate.id) && info.imdbId == keys.imdbId);
        check(info.kind == MediaKind::series);
        checkYear(info.year, -999);
        checkRatings(info.ratings);
        checkRuntime(info.runtime);
    });
}

void readSearchText(const QByteArray &bytes)
{
    const QString query = QString::fromUtf8(bytes);
    const auto request = imdb_suggestions::request(QUrl(u"https://suggest.example"_s), query);
    const QString q = query.trimmed().toLower();
    check(request.has_value() == !q.isEmpty());
    if (!request)
        return;
    // What goes on the wire is one file name in the folder that, decoded, is the query itself.
    const QByteArray sent = request->url.toEncoded();
    const QByteArray start =
        "https://suggest.example/suggestion/" + QString(imdb_suggestions::folder(q)).toLatin1() + '/';
    check(sent.startsWith(start) && sent.endsWith(".json"));
    const QByteArray name = sent.mid(start.size(), sent.size() - start.size() - 5);
    check(!name.contains('/') && !name.contains('?') && !name.contains('#'));
    check(QUrl::fromPercentEncoding(name) == q);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const std::optional<boost::json::value> document = json::parse(bytes)) {
        reading([&] { readSuggestions(*document); });
        readCinemeta(*document);
        readTvmaze(*document);
        readTmdb(*document);
    }
    readSearchText(bytes);
    return 0;
}
