// The pure halves of the providers: each service's request, and each service's answer read into
// our records. (Addresses inside the raw-string documents use JSON's "\/" escape: moc reads a
// double slash in a raw string as the start of a comment.)
#include "providers/keyless/cinemeta.h"
#include "providers/keyless/imdb_suggestions.h"
#include "providers/keyless/tvmaze.h"
#include "providers/tmdb/tmdb_documents.h"
#include "providers/tmdb/tmdb_requests.h"
#include "store/store_format.h"
#include "support/test_main.h"
#include "json/json_fields.h"
#include "json/json_read.h"
#include "json/json_writer.h"

#include <QUrlQuery>

#include <boost/json/serialize.hpp>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString apiKey = u"0123456789abcdef0123456789abcdef"_s;
const QString token = u"eyJhbGciOiJIUzI1NiJ9.eyJhdWQiOiJ4eXoiLCJzdWIiOiJhYmMifQ.c2lnbmF0dXJl"_s;
const QUrl images(u"https://images.example/cdn/?cache=1"_s); // the query and the last slash are dropped

boost::json::value document(const QByteArray &text)
{
    const std::optional<boost::json::value> value = json::parse(text);
    if (!value)
        qFatal("fixture is not JSON: %s", text.constData());
    return *value;
}

// A record from the few fields a row names, in the stored form; id and title default to empty.
MediaInfo record(const QByteArray &fields)
{
    boost::json::object object = document(fields).as_object();
    object.emplace("id", "");
    object.emplace("title", "");
    // Read as the store reads a stored record.
    const QByteArray stored = R"({"matches":{"k":)" + QByteArray::fromStdString(boost::json::serialize(object)) + "}}";
    const Parsed<StoredLibrary> parsed = parseLibrary(stored);
    const MediaInfoPtr *info = parsed.data.matches.find(QStringLiteral("k"));
    if (parsed.state != ReadState::whole || !info || !*info)
        qFatal("fixture is not a record: %s", fields.constData());
    return **info;
}

QString shown(const MediaInfo &info)
{
    return QString::fromStdString(json::write(info.toJson(), json::Style::compact));
}

// "id | imdb id | title | year | kind | poster | hint | rank", "-" for what is absent.
QString shown(const Candidate &c)
{
    const auto text = [](const std::optional<QString> &value) { return value.value_or(u"-"_s); };
    const auto number = [](std::optional<int> value) { return value ? QString::number(*value) : u"-"_s; };
    return QStringList{c.id, text(c.imdbId), c.title, number(c.year), kindName(c.kind), text(c.posterUrl), text(c.hint),
        number(c.rank)}
        .join(u" | ");
}

QStringList shown(const QList<Candidate> &candidates)
{
    QStringList lines;
    for (const Candidate &candidate : candidates)
        lines << shown(candidate);
    return lines;
}

QByteArray encoded(const std::optional<ServiceRequest> &request)
{
    return request ? request->url.toEncoded() : QByteArray();
}

// A TMDB search answer with `count` movies numbered from 1, and one with a mistyped id after them.
QByteArray manyMovies(int count)
{
    QByteArray results;
    for (int i = 1; i <= count; ++i)
        results += "{\"id\":" + QByteArray::number(i) + ",\"title\":\"M" + QByteArray::number(i) + "\"},";
    return "{\"results\":[" + results + "{\"id\":\"beyond\"}]}";
}

QStringList manyMovieLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << u"tmdb:movie:%1 | - | M%1 | - | movie | - | - | %2"_s.arg(i).arg(i * 500);
    return lines;
}

} // namespace

class TestProviderDocuments : public QObject {
    Q_OBJECT

private slots:
    void suggestionRequest_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("url"); // empty: nothing is asked
        const QByteArray base = "https://suggest.example/suggestion/";
        QTest::newRow("trimmed and lower-cased") << u"  The Matrix "_s << base + "t/the%20matrix.json";
        QTest::newRow("reserved characters escaped")
            << u"Tom & Jerry + Friends=1"_s << base + "t/tom%20%26%20jerry%20%2B%20friends%3D1.json";
        QTest::newRow("slash and question mark stay in the name") << u"AC/DC?"_s << base + "a/ac%2Fdc%3F.json";
        QTest::newRow("kept as encodeURIComponent keeps them") << u"a*b'c~d(1)!"_s << base + "a/a*b'c~d(1)!.json";
        QTest::newRow("non-ASCII as UTF-8, folder the first ASCII letter")
            << u"ÉTÉ 85"_s << base + "t/%C3%A9t%C3%A9%2085.json";
        QTest::newRow("no ASCII letter or digit: folder x") << u"¿?"_s << base + "x/%C2%BF%3F.json";
        QTest::newRow("blank") << u" \t "_s << QByteArray();
    }

    void suggestionRequest()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, url);
        const auto request = imdb_suggestions::request(QUrl(u"https://suggest.example"_s), query);
        QCOMPARE(encoded(request), url);
        QVERIFY(!request || request->headers.isEmpty());
    }

    void keylessDetailsRequests_data()
    {
        QTest::addColumn<QString>("imdbId");
        QTest::addColumn<QByteArray>("movie");
        QTest::addColumn<QByteArray>("series");
        QTest::addColumn<QByteArray>("tvmaze");
        QTest::newRow("plain id") << u"tt0903747"_s << QByteArray("https://cinemeta.example/meta/movie/tt0903747.json")
                                  << QByteArray("https://cinemeta.example/meta/series/tt0903747.json")
                                  << QByteArray("https://tvmaze.example/lookup/shows?imdb=tt0903747");
        QTest::newRow("odd id stays one segment and one value")
            << u"tt1/../a&b=c d"_s << QByteArray("https://cinemeta.example/meta/movie/tt1%2F..%2Fa%26b%3Dc%20d.json")
            << QByteArray("https://cinemeta.example/meta/series/tt1%2F..%2Fa%26b%3Dc%20d.json")
            << QByteArray("https://tvmaze.example/lookup/shows?imdb=tt1%2F..%2Fa%26b%3Dc%20d");
    }

    void keylessDetailsRequests()
    {
        QFETCH(QString, imdbId);
        QFETCH(QByteArray, movie);
        QFETCH(QByteArray, series);
        QFETCH(QByteArray, tvmaze);
        const QUrl cinemetaBase(u"https://cinemeta.example"_s);
        QCOMPARE(encoded(cinemeta::request(cinemetaBase, imdbId, MediaKind::movie)), movie);
        QCOMPARE(encoded(cinemeta::request(cinemetaBase, imdbId, MediaKind::series)), series);
        const ServiceRequest show = tvmaze::request(QUrl(u"https://tvmaze.example"_s), imdbId);
        QCOMPARE(encoded(show), tvmaze);
        QCOMPARE(QUrlQuery(show.url).queryItemValue(u"imdb"_s, QUrl::FullyDecoded), imdbId);
    }

    void tmdbRequests_data()
    {
        QTest::addColumn<QString>("credential");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("year"); // 0: none
        QTest::addColumn<MediaKind>("kind");
        QTest::addColumn<QByteArray>("url");
        const QByteArray key = "&api_key=" + apiKey.toLatin1();
        const QByteArray base = "https://api.example/3/search/";
        QTest::newRow("movies in a year") << apiKey << u"The Matrix"_s << 1999 << MediaKind::movie
                                          << base + "movie?query=The%20Matrix&include_adult=false&year=1999" + key;
        QTest::newRow("TV by first air date")
            << apiKey << u"Breaking Bad"_s << 2008 << MediaKind::series
            << base + "tv?query=Breaking%20Bad&include_adult=false&first_air_date_year=2008" + key;
        QTest::newRow("no year") << apiKey << u"X"_s << 0 << MediaKind::movie
                                 << base + "movie?query=X&include_adult=false" + key;
        QTest::newRow("reserved characters escaped in full")
            << apiKey << u"Tom & Jerry + Friends=1;#?"_s << 0 << MediaKind::series
            << base + "tv?query=Tom%20%26%20Jerry%20%2B%20Friends%3D1%3B%23%3F&include_adult=false" + key;
        QTest::newRow("non-ASCII as UTF-8") << apiKey << u"Amélie"_s << 0 << MediaKind::movie
                                            << base + "movie?query=Am%C3%A9lie&include_adult=false" + key;
        QTest::newRow("token: no api_key")
            << token << u"X"_s << 0 << MediaKind::movie << base + "movie?query=X&include_adult=false";
    }

    void tmdbRequests()
    {
        QFETCH(QString, credential);
        QFETCH(QString, query);
        QFETCH(int, year);
        QFETCH(MediaKind, kind);
        QFETCH(QByteArray, url);
        const ServiceRequest request = tmdb::searchRequest(
            QUrl(u"https://api.example"_s), credential, query, year ? std::optional(year) : std::nullopt, kind);
        QCOMPARE(encoded(request), url);
        const net::Headers bearer{{"Authorization", "Bearer " + token.toLatin1()}};
        QCOMPARE(request.headers, credential == token ? bearer : net::Headers());
    }

    void tmdbDetailsRequest_data()
    {
        QTest::addColumn<QString>("titleId");
        QTest::addColumn<QByteArray>("url"); // empty: not a TMDB title
        const QByteArray query = "?append_to_response=external_ids&api_key=" + apiKey.toLatin1();
        QTest::newRow("movie") << u"tmdb:movie:603"_s << "https://api.example/3/movie/603" + query;
        QTest::newRow("series") << u"tmdb:tv:1396"_s << "https://api.example/3/tv/1396" + query;
        QTest::newRow("an IMDb id") << u"tt0133093"_s << QByteArray();
        QTest::newRow("no number") << u"tmdb:movie"_s << QByteArray();
        QTest::newRow("another prefix") << u"imdb:movie:1"_s << QByteArray();
    }

    void tmdbDetailsRequest()
    {
        QFETCH(QString, titleId);
        QFETCH(QByteArray, url);
        QCOMPARE(encoded(tmdb::detailsRequest(QUrl(u"https://api.example"_s), apiKey, titleId)), url);
    }

    void suggestions_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("failure");
        QTest::newRow("movies and series in order, others left out")
            << QByteArray(R"({"d":[{"i":{"imageUrl":"https:\/\/m.example\/MV5BNzQz._V1_UX67_CR0,0,67,98_AL_.jpg"},)"
                          R"("id":"tt0133093","l":"The Matrix","qid":"movie","rank":1,"s":"Keanu Reeves","y":1999},)"
                          R"({"id":"nm0000206","l":"Keanu Reeves","rank":30,"s":"Actor"},)"
                          R"({"id":"tt9999998","l":"Pilot","qid":"tvEpisode","y":1999},)"
                          R"({"id":"tt9999997","l":"Path of Neo","qid":"videoGame","y":2005},)"
                          R"({"id":"tt0306414","l":"The Wire","qid":"tvMiniSeries"},)"
                          R"({"id":"tt0000002","l":"A Short","qid":"short","y":1903,)"
                          R"( "i":{"imageUrl":"https:\/\/x.example\/plain.png"}}]})")
            << QStringList{u"tt0133093 | tt0133093 | The Matrix | 1999 | movie | "
                           u"https://m.example/MV5BNzQz._V1_QL75_UX400_.jpg | Keanu Reeves | 1"_s,
                   u"tt0306414 | tt0306414 | The Wire | - | series | - | - | -"_s,
                   u"tt0000002 | tt0000002 | A Short | 1903 | movie | https://x.example/plain.png | - | -"_s}
            << QString();
        QTest::newRow("no type or not a title: left out, odd fields unread") << QByteArray(
            R"({"d":[{"id":"tt1","l":"X"},{"id":"nm1","qid":"movie","y":"1999","i":5},)"
            R"({"qid":"movie","l":"No id"}]})") << QStringList() << QString();
        QTest::newRow("rank beyond an int is clamped")
            << QByteArray(R"({"d":[{"id":"tt1","qid":"tvSeries","rank":99999999999}]})")
            << QStringList{u"tt1 | tt1 |  | - | series | - | - | 2147483647"_s} << QString();
        QTest::newRow("empty results") << QByteArray(R"({"d":[],"q":"zzzz"})") << QStringList() << QString();
        QTest::newRow("no results") << QByteArray(R"({"q":"zzzz","d":null})") << QStringList() << QString();
        QTest::newRow("year as text") << QByteArray(R"({"d":[{"id":"tt1","qid":"movie","y":"1999"}]})") << QStringList()
                                      << u"Unexpected answer from the title search: \"y\" is not an integer"_s;
        QTest::newRow("fractional rank") << QByteArray(R"({"d":[{"id":"tt1","qid":"movie","rank":1.5}]})")
                                         << QStringList()
                                         << u"Unexpected answer from the title search: \"rank\" is not an integer"_s;
        QTest::newRow("image not an object")
            << QByteArray(R"({"d":[{"id":"tt1","qid":"movie","i":"x.jpg"}]})") << QStringList()
            << u"Unexpected answer from the title search: \"i\" is not an object"_s;
        QTest::newRow("hits not a list") << QByteArray(R"({"d":{}})") << QStringList()
                                         << u"Unexpected answer from the title search: \"d\" is not a list"_s;
        QTest::newRow("a hit not an object") << QByteArray(R"({"d":["tt1"]})") << QStringList()
                                             << u"Unexpected answer from the title search: not an object"_s;
        QTest::newRow("answer not an object")
            << QByteArray("[]") << QStringList() << u"Unexpected answer from the title search: not an object"_s;
    }

    void suggestions()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, candidates);
        QFETCH(QString, failure);
        QStringList found;
        QString message;
        try {
            found = shown(imdb_suggestions::candidates(document(answer)));
        } catch (const json::FieldTypeError &error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, failure);
        QCOMPARE(found, candidates);
    }

    void cinemetaMeta_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("found");
        QTest::newRow("meta object") << QByteArray(R"({"meta":{"name":"X"}})") << true;
        QTest::newRow("null meta") << QByteArray(R"({"meta":null})") << false;
        QTest::newRow("meta not an object") << QByteArray(R"({"meta":["X"]})") << false;
        QTest::newRow("no meta") << QByteArray(R"({"metas":[]})") << false;
        QTest::newRow("answer not an object") << QByteArray(R"("meta")") << false;
    }

    void cinemetaMeta()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, found);
        const boost::json::value value = document(answer);
        const boost::json::object *meta = cinemeta::meta(value);
        QCOMPARE(meta != nullptr, found);
        if (meta)
            QCOMPARE(meta, &value.at("meta").as_object());
    }

    void cinemetaDetails_data()
    {
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<QString>("knownPoster"); // empty: none
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("failure");
        QTest::newRow("movie")
            << QByteArray(
                   R"({"name":"The Matrix","imdbRating":8.7,"description":"A hacker.",)"
                   R"("poster":"https:\/\/img.example\/big.jpg","genres":["Action","Sci-Fi"],"runtime":"136 min"})")
            << QString()
            << QByteArray(
                   R"({"ratings":{"IMDb":8.7},"summary":"A hacker.","posterUrl":"https:\/\/img.example\/big.jpg",)"
                   R"("genres":["Action","Sci-Fi"],"runtime":"136 min"})")
            << QString();
        QTest::newRow("rating as text, runtime as a number")
            << QByteArray(R"({"imdbRating":"7.25","runtime":136})") << QString()
            << QByteArray(R"({"ratings":{"IMDb":7.25},"runtime":"136"})") << QString();
        for (const char *rating : {R"("0")", R"("")", R"("N/A")", "0", "-1", "null", "{}", "true"}) {
            QTest::addRow("unusable rating %s", rating)
                << "{\"imdbRating\":" + QByteArray(rating) + "}" << QString() << QByteArray("{}") << QString();
        }
        QTest::newRow("genre when there are no genres")
            << QByteArray(R"({"genres":null,"genre":["Drama"]})") << QString() << QByteArray(R"({"genres":["Drama"]})")
            << QString();
        QTest::newRow("known poster wins, the field unread")
            << QByteArray(R"({"poster":5})") << u"https://list.example/p.jpg"_s
            << QByteArray(R"({"posterUrl":"https:\/\/list.example\/p.jpg"})") << QString();
        QTest::newRow("summary not text") << QByteArray(R"({"description":42})") << QString() << QByteArray("{}")
                                          << u"Unexpected answer from Cinemeta: \"description\" is not text"_s;
        QTest::newRow("poster not text") << QByteArray(R"({"poster":5})") << QString() << QByteArray("{}")
                                         << u"Unexpected answer from Cinemeta: \"poster\" is not text"_s;
        QTest::newRow("genres not texts") << QByteArray(R"({"genres":["Drama",1]})") << QString() << QByteArray("{}")
                                          << u"Unexpected answer from Cinemeta: \"genres\" is not a list of texts"_s;
        QTest::newRow("runtime of another type")
            << QByteArray(R"({"runtime":true})") << QString() << QByteArray("{}")
            << u"Unexpected answer from Cinemeta: \"runtime\" is not text or a number"_s;
    }

    void cinemetaDetails()
    {
        QFETCH(QByteArray, meta);
        QFETCH(QString, knownPoster);
        QFETCH(QByteArray, details);
        QFETCH(QString, failure);
        QString found = shown(record("{}"));
        QString message;
        try {
            const std::optional<QString> known = knownPoster.isEmpty() ? std::nullopt : std::optional(knownPoster);
            found = shown(cinemeta::details(document(meta).as_object(), known));
        } catch (const json::FieldTypeError &error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, failure);
        QCOMPARE(found, shown(record(details)));
    }

    void cinemetaNaming_data()
    {
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<QString>("name"); // "-": none
        QTest::addColumn<QString>("yearText");
        QTest::addColumn<int>("year"); // 0: none
        QTest::newRow("year range") << QByteArray(R"({"name":"Breaking Bad","year":"2008–2013"})") << u"Breaking Bad"_s
                                    << u"2008–2013"_s << 2008;
        QTest::newRow("year as a number")
            << QByteArray(R"({"year":1999,"releaseInfo":"2000"})") << u"-"_s << u"1999"_s << 1999;
        QTest::newRow("release info without a year")
            << QByteArray(R"({"year":null,"releaseInfo":"2011–"})") << u"-"_s << u"2011–"_s << 2011;
        QTest::newRow("no year") << QByteArray(R"({"name":""})") << QString() << QString() << 0;
        QTest::newRow("fewer than four digits") << QByteArray(R"({"year":"199"})") << u"-"_s << u"199"_s << 0;
        QTest::newRow("digits later in the text")
            << QByteArray(R"({"year":"c. 1925"})") << u"-"_s << u"c. 1925"_s << 1925;
    }

    void cinemetaNaming()
    {
        QFETCH(QByteArray, meta);
        QFETCH(QString, name);
        QFETCH(QString, yearText);
        QFETCH(int, year);
        const cinemeta::Naming naming = cinemeta::naming(document(meta).as_object());
        QCOMPARE(naming.name.value_or(u"-"_s), name);
        QCOMPARE(naming.yearText, yearText);
        QCOMPARE(cinemeta::firstYear(naming.yearText), year ? std::optional(year) : std::nullopt);
    }

    void cinemetaNamingFailures_data()
    {
        QTest::addColumn<QByteArray>("meta");
        QTest::addColumn<QString>("failure");
        QTest::newRow("year of another type") << QByteArray(R"({"year":["1999"]})")
                                              << u"Unexpected answer from Cinemeta: \"year\" is not text or a number"_s;
        QTest::newRow("name not text") << QByteArray(R"({"name":5})")
                                       << u"Unexpected answer from Cinemeta: \"name\" is not text"_s;
    }

    void cinemetaNamingFailures()
    {
        QFETCH(QByteArray, meta);
        QFETCH(QString, failure);
        QString message;
        try {
            cinemeta::naming(document(meta).as_object());
        } catch (const json::FieldTypeError &error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, failure);
    }

    void tvmazeAsked_data()
    {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<bool>("asked");
        QTest::newRow("movie lacking everything") << QByteArray(R"({"kind":"movie"})") << false;
        QTest::newRow("series lacking everything") << QByteArray(R"({"kind":"series"})") << true;
        QTest::newRow("complete series") << QByteArray(
            R"({"kind":"series","ratings":{"IMDb":8},"summary":"s","posterUrl":"p"})")
                                         << false;
        QTest::newRow("no summary") << QByteArray(R"({"kind":"series","ratings":{"IMDb":8},"posterUrl":"p"})") << true;
        QTest::newRow("no rating") << QByteArray(R"({"kind":"series","summary":"s","posterUrl":"p"})") << true;
        QTest::newRow("no poster") << QByteArray(R"({"kind":"series","ratings":{"IMDb":8},"summary":"s"})") << true;
    }

    void tvmazeAsked()
    {
        QFETCH(QByteArray, details);
        QFETCH(bool, asked);
        QCOMPARE(tvmaze::canComplete(record(details)), asked);
    }

    void tvmazeCompletes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("show");
        QTest::addColumn<QByteArray>("after");
        const QByteArray bare = R"({"kind":"series"})";
        const QByteArray complete = R"({"kind":"series","ratings":{"IMDb":8.7},"summary":"Own.","posterUrl":"own.jpg",)"
                                    R"("genres":["Own"],"runtime":"50 min"})";
        QTest::newRow("every gap filled")
            << bare
            << QByteArray(R"({"rating":{"average":8.1},)"
                          R"("summary":"<p>A teacher &amp; his <b>partner</b>: &quot;cook&quot; &#39;it&#39;</p>\n",)"
                          R"("image":{"medium":"https:\/\/tvmaze.example\/m.jpg"},"genres":["Drama","Crime"],)"
                          R"("averageRuntime":49,"runtime":60})")
            << QByteArray(
                   R"({"kind":"series","ratings":{"TVmaze":8.1},)"
                   "\"summary\":\"A teacher & his partner: \\\"cook\\\" 'it'\","
                   R"("posterUrl":"https:\/\/tvmaze.example\/m.jpg","genres":["Drama","Crime"],"runtime":"49 min"})");
        QTest::newRow("what is there is not replaced")
            << complete
            << QByteArray(R"({"rating":{"average":8.1},"summary":"Theirs.","image":{"medium":"theirs.jpg"},)"
                          R"("genres":["Theirs"],"averageRuntime":49})")
            << complete;
        QTest::newRow("what is there stays, its fields unread")
            << complete
            << QByteArray(R"({"rating":{"average":8.1},"summary":42,"image":42,"genres":42,"averageRuntime":"x"})")
            << complete;
        QTest::newRow("an odd field ends the filling")
            << bare << QByteArray(R"({"rating":{"average":7.9},"summary":42,"genres":["Drama"]})")
            << QByteArray(R"({"kind":"series","ratings":{"TVmaze":7.9}})");
        QTest::newRow("running time without an average")
            << bare << QByteArray(R"({"averageRuntime":null,"runtime":42.5})")
            << QByteArray(R"({"kind":"series","runtime":"42.5 min"})");
        QTest::newRow("no average rating") << bare << QByteArray(R"({"rating":{"average":null},"image":null})") << bare;
        QTest::newRow("show not an object") << bare << QByteArray(R"(["x"])") << bare;
    }

    void tvmazeCompletes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, show);
        QFETCH(QByteArray, after);
        QCOMPARE(shown(tvmaze::completed(record(before), document(show))), shown(record(after)));
    }

    void tmdbSearch_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<MediaKind>("kind");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("failure");
        QTest::newRow("movies in TMDB's order")
            << QByteArray(R"({"page":1,"results":[{"id":603,"title":"The Matrix","original_title":"Matrix",)"
                          R"("release_date":"1999-03-30","poster_path":"\/f89U.jpg"},)"
                          R"({"id":604,"title":"Reloaded","release_date":"","poster_path":null},)"
                          R"({"title":"No Id","release_date":"abcd-01-01"}]})")
            << MediaKind::movie
            << QStringList{u"tmdb:movie:603 | - | The Matrix | 1999 | movie | "
                           u"https://images.example/cdn/t/p/w342/f89U.jpg | Matrix | 500"_s,
                   u"tmdb:movie:604 | - | Reloaded | - | movie | - | - | 1000"_s,
                   u"tmdb:movie:0 | - | No Id | - | movie | - | - | 1500"_s}
            << QString();
        QTest::newRow("series by their TV fields")
            << QByteArray(R"({"results":[{"id":1396,"name":"Breaking Bad","original_name":"Breaking Bad",)"
                          R"("first_air_date":"2008-01-20"}]})")
            << MediaKind::series
            << QStringList{u"tmdb:tv:1396 | - | Breaking Bad | 2008 | series | - | Breaking Bad | 500"_s} << QString();
        QTest::newRow("a null movie field gives way to the TV one")
            << QByteArray(
                   R"({"results":[{"id":1,"title":null,"name":"N","release_date":null,"first_air_date":"2001"}]})")
            << MediaKind::movie << QStringList{u"tmdb:movie:1 | - | N | 2001 | movie | - | - | 500"_s} << QString();
        QTest::newRow("ten at most, the rest unread")
            << manyMovies(10) << MediaKind::movie << manyMovieLines(10) << QString();
        QTest::newRow("no results") << QByteArray(R"({"results":[]})") << MediaKind::series << QStringList()
                                    << QString();
        QTest::newRow("id as text") << manyMovies(3) << MediaKind::movie << QStringList()
                                    << u"Unexpected answer from TMDB's search: \"id\" is not an integer"_s;
        QTest::newRow("title not text") << QByteArray(R"({"results":[{"id":1,"title":7}]})") << MediaKind::movie
                                        << QStringList()
                                        << u"Unexpected answer from TMDB's search: \"title\" is not text"_s;
        QTest::newRow("results not a list") << QByteArray(R"({"results":"none"})") << MediaKind::movie << QStringList()
                                            << u"Unexpected answer from TMDB's search: \"results\" is not a list"_s;
    }

    void tmdbSearch()
    {
        QFETCH(QByteArray, answer);
        QFETCH(MediaKind, kind);
        QFETCH(QStringList, candidates);
        QFETCH(QString, failure);
        QStringList found;
        QString message;
        try {
            found = shown(tmdb::searchCandidates(document(answer), kind, images));
        } catch (const json::FieldTypeError &error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, failure);
        QCOMPARE(found, candidates);
    }

    void tmdbDetails_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("fromImdb"); // empty: IMDb's services gave nothing
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("failure");
        const QByteArray imdb = R"({"ratings":{"IMDb":6.5},"summary":"From IMDb.","posterUrl":"imdb.jpg",)"
                                R"("runtime":"95 min","genres":["Unused"]})";
        const QByteArray candidateOnly = R"({"id":"tmdb:movie:603","title":"Fallback","year":1998})";
        QTest::newRow("movie with its IMDb id")
            << QByteArray(R"({"id":603,"imdb_id":"tt0133093","title":"The Matrix","release_date":"1999-03-30",)"
                          R"("runtime":136,"poster_path":"\/f89U.jpg","vote_average":8.2,"overview":"Neo.",)"
                          R"("genres":[{"id":28,"name":"Action"},{"id":878,"name":"Science Fiction"}]})")
            << imdb
            << QByteArray(R"({"id":"tt0133093","imdbId":"tt0133093","title":"The Matrix","year":1999,)"
                          R"("posterUrl":"https:\/\/images.example\/cdn\/t\/p\/w500\/f89U.jpg",)"
                          R"("ratings":{"IMDb":6.5,"TMDB":8.2},"summary":"Neo.",)"
                          R"("genres":["Action","Science Fiction"],"runtime":"136 min"})")
            << QString();
        QTest::newRow("IMDb's details stand in for what TMDB lacks")
            << QByteArray(R"({"imdb_id":"tt1","title":"X","release_date":"","runtime":0,"poster_path":null,)"
                          R"("vote_average":0,"overview":""})")
            << imdb
            << QByteArray(R"({"id":"tt1","imdbId":"tt1","title":"X","year":1998,"posterUrl":"imdb.jpg",)"
                          R"("ratings":{"IMDb":6.5},"summary":"From IMDb.","runtime":"95 min"})")
            << QString();
        QTest::newRow("series: external ids, first episode's running time")
            << QByteArray(R"({"id":1396,"name":"Breaking Bad","first_air_date":"2008-01-20",)"
                          R"("episode_run_time":[45,50],"external_ids":{"imdb_id":"tt0903747"}})")
            << QByteArray()
            << QByteArray(R"({"id":"tt0903747","imdbId":"tt0903747","title":"Breaking Bad","year":2008,)"
                          R"("runtime":"45 min"})")
            << QString();
        QTest::newRow("an empty IMDb id is none, external ids unread")
            << QByteArray(R"({"imdb_id":"","external_ids":{"imdb_id":"tt2"},"episode_run_time":[]})") << QByteArray()
            << candidateOnly << QString();
        QTest::newRow("fractional running time")
            << QByteArray(R"({"runtime":42.5})") << QByteArray()
            << QByteArray(R"({"id":"tmdb:movie:603","title":"Fallback","year":1998,"runtime":"42.5 min"})")
            << QString();
        QTest::newRow("episode running time as text")
            << QByteArray(R"({"episode_run_time":["45"]})") << QByteArray() << candidateOnly
            << u"Unexpected answer from TMDB's details: \"first\" is not a number"_s;
        QTest::newRow("a genre not an object") << QByteArray(R"({"genres":["Drama"]})") << QByteArray() << candidateOnly
                                               << u"Unexpected answer from TMDB's details: not an object"_s;
        QTest::newRow("IMDb id as a number") << QByteArray(R"({"imdb_id":133093})") << QByteArray() << candidateOnly
                                             << u"Unexpected answer from TMDB's details: \"imdb_id\" is not text"_s;
        QTest::newRow("answer not an object") << QByteArray("null") << QByteArray() << candidateOnly
                                              << u"Unexpected answer from TMDB's details: not an object"_s;
    }

    void tmdbDetails()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, fromImdb);
        QFETCH(QByteArray, details);
        QFETCH(QString, failure);
        Candidate candidate;
        candidate.id = u"tmdb:movie:603"_s;
        candidate.title = u"Fallback"_s;
        candidate.year = 1998;
        const std::optional<MediaInfo> imdb = fromImdb.isEmpty() ? std::nullopt : std::optional(record(fromImdb));
        MediaInfo found = record(details); // stands when reading fails
        QString message;
        try {
            const boost::json::value value = document(answer);
            found = tmdb::detailsInfo(value, tmdb::detailsKeys(value), candidate, imdb, images);
        } catch (const json::FieldTypeError &error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, failure);
        QCOMPARE(shown(found), shown(record(details)));
    }
};

VIDARIUM_TEST_MAIN(TestProviderDocuments)
#include "tst_provider_documents.moc"
