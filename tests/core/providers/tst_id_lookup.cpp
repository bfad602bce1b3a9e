// (Addresses in the fixture documents are written with JSON's "\/" escape: moc reads a double
// slash inside a raw string as the start of a comment.)
// Titles found by their ids, against a local server that plays Cinemeta, TVmaze and TMDB.
#include "async/blocking_wait.h"
#include "providers/id_lookup.h"
#include "support/local_http_server.h"
#include "support/test_main.h"

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Both tests below pass this timing to lookupById, so a change here reaches every row of both
// tables.
const net::Timing fast{std::chrono::milliseconds(2000), std::chrono::milliseconds(10), std::chrono::milliseconds(10)};

// Rating and year are JSON strings here, not numbers, and the lookup still has to report the year
// as the integer 1999.
const QByteArray matrixMeta = R"({"meta":{"name":"The Matrix","imdbRating":"8.7","description":"A hacker learns.",)"
                              R"("poster":"https:\/\/images.example\/matrix.jpg","genres":["Action"],)"
                              R"("runtime":"136 min","year":"1999"}})";
// The year is a range, of which the first year counts: "2008-2013" is expected as 2008.
const QByteArray badMeta = R"({"meta":{"name":"Breaking Bad","imdbRating":"9.5","description":"A teacher turns.",)"
                           R"("poster":"https:\/\/images.example\/bb.jpg","year":"2008-2013"}})";
// The externals object carries the IMDb id, which lets a lookup that began with TVmaze's 169 end
// under tt0903747. The year has to be cut from the premiere date, 2008-01-20 giving 2008.
const QByteArray badShow = R"({"id":169,"name":"Breaking Bad","premiered":"2008-01-20","rating":{"average":9.2},)"
                           R"("summary":"<p>A chemistry teacher &amp; his partner.<\/p>","genres":["Drama"],)"
                           R"("externals":{"thetvdb":81189,"imdb":"tt0903747"}})";
// With a null IMDb id there is nothing to ask Cinemeta for, so this show has to stand on TVmaze's
// data alone.
const QByteArray lonelyShow = R"({"id":4242,"name":"Local News","premiered":"2015-05-01","rating":{"average":6.5},)"
                              R"("externals":{"thetvdb":99999,"imdb":null}})";
// It holds no rating. When a row that serves it expects one from IMDb, that can only have come
// from the Cinemeta answer fetched through imdb_id.
const QByteArray tmdbMovie = R"({"id":603,"title":"The Matrix","release_date":"1999-03-30","runtime":136,)"
                             R"("overview":"TMDB says.","genres":[{"id":28,"name":"Action"}],)"
                             R"("external_ids":{"imdb_id":"tt0133093"}})";

using Routes = QList<QPair<QString, ScriptedResponse>>;

// A default-built value means that the lookup must give a null pointer; the other fields are then
// not compared.
struct Expected {
    QString id; // empty: nothing found
    QString title;
    MediaKind kind = MediaKind::movie;
    std::optional<int> year;
    // Names the source of the first rating, which shows whose answer was used. The number itself
    // is not compared.
    QString firstRating;
};

} // namespace

// These macros specialise a Qt template, so they stand at global scope, outside the anonymous
// namespace. Routes needs its alias here and in QFETCH: the comma inside QPair would otherwise
// split the macro's argument in two.
Q_DECLARE_METATYPE(vidarium::IdService)
Q_DECLARE_METATYPE(Routes)
Q_DECLARE_METATYPE(Expected)

class TestIdLookup : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;

    // "path?query" of every request, in order.
    QStringList asked() const
    {
        // The question mark is added only when there is a query, so "/shows/169" stays bare while
        // "/lookup/shows" with "imdb=tt0903747" becomes "/lookup/shows?imdb=tt0903747". Expected
        // lists must be written the same way.
        QStringList paths;
        for (const RecordedRequest &request : m_server->requests())
            paths << (request.rawQuery.isEmpty() ? request.path
                                                 : request.path + u'?' + QString::fromUtf8(request.rawQuery));
        return paths;
    }

private slots:
    // Qt Test calls this before every data row, not just once per test function. Each row
    // therefore starts with an empty request list and without the routes of the row before.
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->isListening());
        serveEveryService(*m_server);
    }

    // Each row fixes three things: what the server answers, which title must come out, and the
    // exact sequence of requests. A path without a route is answered with 404, so rows list only
    // the services that know the id.
    void findsTheTitleOfAnId_data()
    {
        QTest::addColumn<IdService>("service");
        QTest::addColumn<QString>("id");
        QTest::addColumn<MediaKind>("kind");
        QTest::addColumn<QString>("credential");
        QTest::addColumn<Routes>("routes");
        QTest::addColumn<Expected>("expected");
        QTest::addColumn<QStringList>("requests");

        const auto json = [](const QByteArray &body) { return ScriptedResponse::json(body); };
        QTest::newRow("IMDb movie") << IdService::imdb << u"tt0133093"_s << MediaKind::movie << QString()
                                    << Routes{{u"/meta/movie/tt0133093.json"_s, json(matrixMeta)}}
                                    << Expected{u"tt0133093"_s, u"The Matrix"_s, MediaKind::movie, 1999, u"IMDb"_s}
                                    << QStringList{u"/meta/movie/tt0133093.json"_s};
        // The id wins over the kind the name suggested: Cinemeta's other catalogue answers.
        QTest::newRow("IMDb series expected as a movie")
            << IdService::imdb << u"tt0903747"_s << MediaKind::movie << QString()
            << Routes{{u"/meta/series/tt0903747.json"_s, json(badMeta)}}
            << Expected{u"tt0903747"_s, u"Breaking Bad"_s, MediaKind::series, 2008, u"IMDb"_s}
            << QStringList{u"/meta/movie/tt0903747.json"_s, u"/meta/series/tt0903747.json"_s};
        // The expected kind decides which catalogue goes first: series here, movie in the row
        // above. TVmaze is asked by IMDb id only after both catalogues have answered 404.
        QTest::newRow("IMDb series only TVmaze knows")
            << IdService::imdb << u"tt0903747"_s << MediaKind::series << QString()
            << Routes{{u"/lookup/shows"_s, json(badShow)}}
            << Expected{u"tt0903747"_s, u"Breaking Bad"_s, MediaKind::series, 2008, u"TVmaze"_s}
            << QStringList{u"/meta/series/tt0903747.json"_s, u"/meta/movie/tt0903747.json"_s,
                   u"/lookup/shows?imdb=tt0903747"_s};
        // An unknown id costs all three requests and ends in a null result, not in an exception.
        QTest::newRow("IMDb id nobody knows")
            << IdService::imdb << u"tt7777777"_s << MediaKind::movie << QString() << Routes{} << Expected{}
            << QStringList{u"/meta/movie/tt7777777.json"_s, u"/meta/series/tt7777777.json"_s,
                   u"/lookup/shows?imdb=tt7777777"_s};
        // A show that names its IMDb id comes back under it, with Cinemeta's rating; TVmaze's show
        // completes it without being asked again.
        QTest::newRow("TVmaze id") << IdService::tvmaze << u"169"_s << MediaKind::series << QString()
                                   << Routes{{u"/shows/169"_s, json(badShow)},
                                          {u"/meta/series/tt0903747.json"_s, json(badMeta)}}
                                   << Expected{u"tt0903747"_s, u"Breaking Bad"_s, MediaKind::series, 2008, u"IMDb"_s}
                                   << QStringList{u"/shows/169"_s, u"/meta/series/tt0903747.json"_s};
        // The TVDB number serves only as the search key. The result is named after TVmaze's own
        // number, so 99999 leads to "tvmaze:4242", and no Cinemeta request follows.
        QTest::newRow("TVDB id of a show without an IMDb id")
            << IdService::tvdb << u"99999"_s << MediaKind::series << QString()
            << Routes{{u"/lookup/shows"_s, json(lonelyShow)}}
            << Expected{u"tvmaze:4242"_s, u"Local News"_s, MediaKind::series, 2015, u"TVmaze"_s}
            << QStringList{u"/lookup/shows?thetvdb=99999"_s};
        // A TVmaze number means nothing to the other services, so one 404 ends the lookup.
        QTest::newRow("TVmaze id unknown") << IdService::tvmaze << u"5"_s << MediaKind::series << QString() << Routes{}
                                           << Expected{} << QStringList{u"/shows/5"_s};
        // Without a credential nothing is sent at all, and the result is null, as for an unknown
        // id.
        QTest::newRow("TMDB id without a key")
            << IdService::tmdb << u"603"_s << MediaKind::movie << QString() << Routes{} << Expected{} << QStringList{};
        // The external ids are requested along with the film, so one TMDB request is enough to
        // learn tt0133093. Cinemeta is asked next and supplies the rating.
        QTest::newRow("TMDB id with a key")
            << IdService::tmdb << u"603"_s << MediaKind::movie << u"0123456789abcdef0123456789abcdef"_s
            << Routes{{u"/3/movie/603"_s, json(tmdbMovie)}, {u"/meta/movie/tt0133093.json"_s, json(matrixMeta)}}
            << Expected{u"tt0133093"_s, u"The Matrix"_s, MediaKind::movie, 1999, u"IMDb"_s}
            << QStringList{u"/3/movie/603?append_to_response=external_ids&api_key=0123456789abcdef0123456789abcdef"_s,
                   u"/meta/movie/tt0133093.json"_s};
    }

    void findsTheTitleOfAnId()
    {
        QFETCH(IdService, service);
        QFETCH(QString, id);
        QFETCH(MediaKind, kind);
        QFETCH(QString, credential);
        QFETCH(Routes, routes);
        QFETCH(Expected, expected);
        QFETCH(QStringList, requests);
        // The routes have to be in place before the lookup starts, because an unrouted path would
        // count as an id the service doesn't know.
        for (const auto &[path, response] : routes)
            m_server->route(path, {response});

        const MediaInfoPtr info = blockingWait(lookupById(service, id, kind, fast, credential));
        // Compared before the result is looked at, so that rows which find nothing have their
        // requests checked too.
        QCOMPARE(asked(), requests);
        // The early return keeps the null pointer from being dereferenced by the comparisons
        // below.
        if (expected.id.isEmpty()) {
            QVERIFY(!info);
            return;
        }
        QVERIFY(info);
        QCOMPARE(info->id, expected.id);
        QCOMPARE(info->title, expected.title);
        QCOMPARE(info->kind, expected.kind);
        QCOMPARE(info->year, expected.year);
        // first() must not be called on an empty list, so this check has to come before the next
        // line.
        QVERIFY(!info->ratings.isEmpty());
        QCOMPARE(info->ratings.first().first, expected.firstRating);
    }

    // Each row breaks the first address its service asks, so the failure meets the lookup before
    // any other answer does.
    void aServiceThatFailsIsAFailure_data()
    {
        QTest::addColumn<IdService>("service");
        QTest::addColumn<QString>("path");
        QTest::newRow("Cinemeta") << IdService::imdb << u"/meta/movie/tt0133093.json"_s;
        QTest::newRow("TVmaze") << IdService::tvdb << u"/lookup/shows"_s;
    }

    // Not the same as an unknown id: the title would fall back to a search for nothing.
    void aServiceThatFailsIsAFailure()
    {
        QFETCH(IdService, service);
        QFETCH(QString, path);
        m_server->route(path, {ScriptedResponse::status(500)});
        // For IMDb the id is part of the routed path and has to match it, or the server would
        // answer 404 instead of 500. For TVDB it travels in the query, which the route does not
        // mention.
        const QString id = service == IdService::imdb ? u"tt0133093"_s : u"81189"_s;
        // MediaKind::movie matters for the IMDb row: it makes the routed movie catalogue the first
        // one asked. The exception has to come out of blockingWait.
        QVERIFY_THROWS_EXCEPTION(std::exception, blockingWait(lookupById(service, id, MediaKind::movie, fast)));
    }
};

// The Q_OBJECT class is defined in this source file, so moc's output has to be included here,
// after the class.
VIDARIUM_TEST_MAIN(TestIdLookup)
#include "tst_id_lookup.moc"
