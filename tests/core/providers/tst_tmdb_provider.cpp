// The TMDB provider against a local server that plays TMDB's API and Cinemeta.
#include "async/blocking_wait.h"
#include "providers/tmdb/tmdb_provider.h"
#include "support/local_http_server.h"
#include "support/refused_address.h"
#include "support/test_main.h"


using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const net::Timing fast{std::chrono::milliseconds(2000), std::chrono::milliseconds(10), std::chrono::milliseconds(10)};
const QString apiKey = u"0123456789abcdef0123456789abcdef"_s; // 32 hexadecimal characters
const QString token = u"eyJhbGciOiJIUzI1NiJ9.eyJhdWQiOiJ4eXoiLCJzdWIiOiJhYmMifQ.c2lnbmF0dXJl"_s;

const QByteArray movieResults = R"({"page":1,"results":[
 {"id":603,"title":"The Matrix","original_title":"The Matrix","release_date":"1999-03-30","poster_path":"/f89U.jpg"},
 {"id":604,"title":"The Matrix Reloaded","original_title":"The Matrix Reloaded","release_date":"2003-05-15","poster_path":null},
 {"id":605,"title":"The Matrix Revolutions","original_title":"The Matrix Revolutions","release_date":""}
]})";

QStringList queryItems(const RecordedRequest &request)
{
    QStringList items;
    for (const auto &[name, value] : request.query.queryItems(QUrl::FullyDecoded))
        items << name + u'=' + value;
    return items;
}

} // namespace

class TestTmdbProvider : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;

    QString imageBase() const { return m_server->baseUrl().toString(); }

private slots:
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->isListening());
        const QByteArray base = m_server->baseUrl().toEncoded();
        for (const char *variable :
            {"VIDARIUM_TMDB_API_URL", "VIDARIUM_TMDB_IMAGE_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL"})
            qputenv(variable, base);
    }

    void credentialKinds_data()
    {
        QTest::addColumn<QString>("credential");
        QTest::addColumn<bool>("bearer");
        QTest::newRow("API key") << apiKey << false;
        QTest::newRow("read access token") << token << true;
        QTest::newRow("45 characters without a dot") << QString(45, u'k') << false;
        QTest::newRow("short with a dot") << u"abc.def"_s << false;
    }

    void credentialKinds()
    {
        QFETCH(QString, credential);
        QFETCH(bool, bearer);
        TmdbProvider provider(credential, fast);
        QCOMPARE(provider.isBearer(), bearer);
        blockingWait(provider.search(u"x"_s, std::nullopt, MediaKind::series));
        const RecordedRequest request = m_server->requests().first();
        QCOMPARE(request.query.hasQueryItem(u"api_key"_s), !bearer);
        if (!bearer)
            QCOMPARE(request.query.queryItemValue(u"api_key"_s), credential);
        QCOMPARE(request.headers.value("authorization"), bearer ? "Bearer " + credential.toUtf8() : QByteArray());
    }

    void movieSearch()
    {
        m_server->route(u"/3/search/movie"_s, {ScriptedResponse::json(movieResults)});
        const QList<Candidate> hits =
            blockingWait(TmdbProvider(apiKey, fast).search(u"The Matrix"_s, 1999, MediaKind::movie));
        QCOMPARE(m_server->requests().size(), 1); // TV only when no movie was found
        QCOMPARE(queryItems(m_server->requests().first()),
            (QStringList{u"query=The Matrix"_s, u"include_adult=false"_s, u"year=1999"_s, u"api_key="_s + apiKey}));
        QCOMPARE(hits.size(), 3);
        QCOMPARE(hits[0].id, u"tmdb:movie:603"_s);
        QVERIFY(!hits[0].imdbId);
        QCOMPARE(hits[0].year, 1999);
        QCOMPARE(hits[0].posterUrl, std::optional<QString>(imageBase() + u"/t/p/w342/f89U.jpg"_s));
        QCOMPARE(hits[0].hint, std::optional<QString>(u"The Matrix"_s));
        QCOMPARE(hits[0].rank, 500);
        QVERIFY(!hits[1].posterUrl);
        QCOMPARE(hits[2].rank, 1500);
        QVERIFY(!hits[2].year);
    }

    void catalogues_data()
    {
        QTest::addColumn<int>("kind"); // -1 none, else MediaKind
        QTest::addColumn<bool>("moviesFound");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("series: TV only") << int(MediaKind::series) << true << QStringList{u"/3/search/tv"_s};
        QTest::newRow("movie found") << int(MediaKind::movie) << true << QStringList{u"/3/search/movie"_s};
        QTest::newRow("movie not found falls back to TV")
            << int(MediaKind::movie) << false << QStringList{u"/3/search/movie"_s, u"/3/search/tv"_s};
        QTest::newRow("no kind: both") << -1 << true << QStringList{u"/3/search/movie"_s, u"/3/search/tv"_s};
    }

    void catalogues()
    {
        QFETCH(int, kind);
        QFETCH(bool, moviesFound);
        QFETCH(QStringList, paths);
        m_server->route(
            u"/3/search/movie"_s, {ScriptedResponse::json(moviesFound ? movieResults : R"({"results":[]})")});
        m_server->route(u"/3/search/tv"_s, {ScriptedResponse::json(R"({"results":[{"id":1396,"name":"Breaking Bad",
            "original_name":"Breaking Bad","first_air_date":"2008-01-20","poster_path":"/ggF.jpg"}]})")});
        const std::optional<MediaKind> asked = kind < 0 ? std::nullopt : std::optional(MediaKind(kind));
        const QList<Candidate> hits = blockingWait(TmdbProvider(apiKey, fast).search(u"Query"_s, 2008, asked));
        QStringList sent;
        for (const RecordedRequest &request : m_server->requests())
            sent << request.path;
        QCOMPARE(sent, paths);
        if (paths.contains(u"/3/search/tv"_s)) {
            const RecordedRequest tv = m_server->requestsTo(u"/3/search/tv"_s).first();
            QCOMPARE(tv.query.queryItemValue(u"first_air_date_year"_s), u"2008"_s);
            QCOMPARE(hits.last().id, u"tmdb:tv:1396"_s);
            QCOMPARE(hits.last().kind, MediaKind::series);
            QCOMPARE(hits.last().rank, 500); // each catalogue ranks from 500 anew
            QCOMPARE(hits.last().year, 2008);
        }
    }

    void queryTextIsSentUnchanged()
    {
        TmdbProvider provider(apiKey, fast);
        blockingWait(provider.search(u"Tom & Jerry + Friends=1"_s, std::nullopt, MediaKind::series));
        QCOMPARE(m_server->requests().first().query.queryItemValue(u"query"_s, QUrl::FullyDecoded),
            u"Tom & Jerry + Friends=1"_s);
    }

    void movieDetailsWithTheImdbStep()
    {
        m_server->route(
            u"/3/movie/603"_s, {ScriptedResponse::json(R"({"id":603,"imdb_id":"tt0133093","title":"The Matrix",
            "release_date":"1999-03-30","runtime":136,"poster_path":"/f89U.jpg","vote_average":8.2,"overview":"",
            "genres":[{"id":28,"name":"Action"},{"id":878,"name":"Science Fiction"}]})")});
        m_server->route(u"/meta/movie/tt0133093.json"_s,
            {ScriptedResponse::json(R"({"meta":{"imdbRating":"8.7","description":"From Cinemeta."}})")});
        Candidate candidate;
        candidate.id = u"tmdb:movie:603"_s;
        candidate.title = u"The Matrix"_s;
        const MediaInfo info = blockingWait(TmdbProvider(token, fast).details(candidate));
        const RecordedRequest request = m_server->requestsTo(u"/3/movie/603"_s).first();
        QCOMPARE(request.query.queryItemValue(u"append_to_response"_s), u"external_ids"_s);
        QCOMPARE(info.id, u"tt0133093"_s);
        QCOMPARE(info.imdbId, std::optional<QString>(u"tt0133093"_s));
        QCOMPARE(info.ratings, (Ratings{{u"IMDb"_s, 8.7}, {u"TMDB"_s, 8.2}}));
        QCOMPARE(info.year, 1999);
        QCOMPARE(info.posterUrl, std::optional<QString>(imageBase() + u"/t/p/w500/f89U.jpg"_s));
        QCOMPARE(info.summary, std::optional<QString>(u"From Cinemeta."_s)); // empty overview
        QCOMPARE(info.genres, (QStringList{u"Action"_s, u"Science Fiction"_s}));
        QCOMPARE(info.runtime, std::optional<QString>(u"136 min"_s));
    }

    void tvDetails_data()
    {
        QTest::addColumn<QByteArray>("runTimes");
        QTest::addColumn<QString>("runtime");
        QTest::newRow("no episode run time") << QByteArray("[]") << QString();
        QTest::newRow("first episode run time") << QByteArray("[45,50]") << u"45 min"_s;
    }

    void tvDetails()
    {
        QFETCH(QByteArray, runTimes);
        QFETCH(QString, runtime);
        m_server->route(u"/3/tv/1396"_s,
            {ScriptedResponse::json(
                "{\"id\":1396,\"name\":\"Breaking Bad\",\"first_air_date\":\"\",\"episode_run_time\":" + runTimes
                + ",\"vote_average\":0,\"poster_path\":null,\"external_ids\":{\"imdb_id\":null}}")});
        Candidate candidate;
        candidate.id = u"tmdb:tv:1396"_s;
        candidate.title = u"Breaking Bad"_s;
        candidate.year = 2008;
        candidate.kind = MediaKind::series;
        const MediaInfo info = blockingWait(TmdbProvider(apiKey, fast).details(candidate));
        QCOMPARE(info.id, u"tmdb:tv:1396"_s); // no IMDb id: the TMDB id stays
        QVERIFY(!info.imdbId);
        QVERIFY(info.ratings.isEmpty()); // a vote average of 0 adds nothing
        QCOMPARE(info.year, 2008); // an empty date leaves the candidate's year
        QCOMPARE(info.runtime.value_or(QString()), runtime);
        QVERIFY(m_server->requestsTo(u"/meta/series/tt0903747.json"_s).isEmpty());
    }

    void detailsThatAreMissingFail()
    {
        Candidate candidate;
        candidate.id = u"tmdb:movie:1"_s;
        QString message;
        try {
            blockingWait(TmdbProvider(apiKey, fast).details(candidate));
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
        QCOMPARE(message, u"TMDB has no details for tmdb:movie:1"_s);
    }

    void validate_data()
    {
        QTest::addColumn<int>("status"); // 0: the server is not there at all; 1: a 200 of JSON null
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << 200 << QString();
        QTest::newRow("an answer that is not the configuration")
            << 1 << u"TMDB did not answer with its configuration"_s;
        QTest::newRow("rejected")
            << 401 << u"TMDB rejected this key. Copy the \"API Key\" or \"API Read Access Token\" exactly."_s;
        QTest::newRow("server error") << 500 << u"TMDB answered with error 500."_s;
        QTest::newRow("unreachable") << 0 << u"Could not reach TMDB: "_s;
    }

    void validate()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        ScriptedResponse tmdbSays = ScriptedResponse::status(status);
        if (status == 200)
            tmdbSays = ScriptedResponse::json(R"({"images":{}})");
        else if (status == 1)
            tmdbSays = ScriptedResponse::json("null"); // JSON, but no configuration
        m_server->route(u"/3/configuration"_s, {tmdbSays});
        if (status == 0) {
            qputenv("VIDARIUM_TMDB_API_URL", refusedUrl().toEncoded());
        }
        const std::optional<QString> answer = blockingWait(TmdbProvider::validate(u"  "_s + apiKey + u" "_s, fast));
        QCOMPARE(answer.has_value(), !message.isEmpty());
        if (answer) {
            QVERIFY2(answer->startsWith(message), qPrintable(*answer));
            QVERIFY(!answer->contains(apiKey)); // the key never shows
        }
        if (status != 0)
            QCOMPARE(m_server->requests().first().query.queryItemValue(u"api_key"_s), apiKey); // trimmed
    }
};

VIDARIUM_TEST_MAIN(TestTmdbProvider)
#include "tst_tmdb_provider.moc"
