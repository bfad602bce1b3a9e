// vidarium-cli search / identify / identify-file against a local server named by the environment.
#include "cli_run.h"
#include "support/local_http_server.h"
#include "support/test_main.h"

using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using Run = CliRun;

// The second hit has no rank and no "s" text, and its kind differs, so one answer covers a full
// and a sparse entry.
const QByteArray suggestions = R"({"d":[
 {"id":"tt0133093","l":"The Matrix","qid":"movie","rank":1,"s":"Keanu Reeves","y":1999},
 {"id":"tt0106062","l":"Matrix","qid":"tvSeries","y":1993}]})";

} // namespace

// Runs the program against a server that init() replaces before each test, so routes and recorded
// requests never carry over. Every run goes through cli(), which reads the current server's
// address each time.
class TestCliIdentify : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;

    // The server answers from this process's event loop, so the wait must keep it turning.
    Run cli(const QStringList &args, const QString &tmdbKey = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString base = m_server->baseUrl().toString();
        // The TMDB addresses are redirected too, so a run with a key also stays on the local
        // server.
        for (const char *name : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL",
                 "VIDARIUM_TMDB_API_URL", "VIDARIUM_TMDB_IMAGE_URL"})
            environment.insert(QString::fromLatin1(name), base);
        environment.remove(u"VIDARIUM_TMDB_KEY"_s);
        // No keyring either: a key stored by another test must not choose the provider here.
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/vidarium-test-no-bus"_s);
        // Set only after the removal above, so the program sees the key a test passes or none at
        // all.
        if (!tmdbKey.isEmpty())
            environment.insert(u"VIDARIUM_TMDB_KEY"_s, tmdbKey);
        return runCli(args, {}, environment);
    }

private slots:
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        // The query "The Matrix" is asked for in lower case, under its first letter.
        m_server->route(u"/suggestion/t/the matrix.json"_s, {ScriptedResponse::json(suggestions)});
        m_server->route(u"/meta/movie/tt0133093.json"_s,
            {ScriptedResponse::json(R"({"meta":{"name":"The Matrix","imdbRating":"8.7"}})")});
    }

    void searchPrintsOneLinePerHit()
    {
        const Run run = cli({u"search"_s, u"The Matrix"_s});
        QCOMPARE(run.exitCode, 0);
        // Without trimming, the final line break would add an empty third element.
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        // The whole line is compared, so key order counts, and the missing poster must appear as
        // null.
        QCOMPARE(lines[0],
            QByteArray(R"({"id":"tt0133093","imdbId":"tt0133093","title":"The Matrix","year":1999,)"
                       R"("kind":"movie","posterUrl":null,"hint":"Keanu Reeves","rank":1})"));
        // The service's "tvSeries" becomes the program's own "series".
        QVERIFY(lines[1].contains(R"("kind":"series")"));
    }

    void identifyPrintsScoreAndInfo_data()
    {
        // Both rows share one set of checks: a title with a year and a file name holding the same
        // two must give the same answer.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("identify") << QStringList{u"identify"_s, u"--year"_s, u"1999"_s, u"The Matrix"_s};
        // This is a Windows path on whichever platform the test runs, hence the switch.
        QTest::newRow("identify-file") << QStringList{
            u"identify-file"_s, u"--windows-paths"_s, uR"(D:\Movies\The.Matrix.1999.1080p.BluRay.x264-GROUP.mkv)"_s};
    }

    void identifyPrintsScoreAndInfo()
    {
        QFETCH(QStringList, args);
        const Run run = cli(args);
        QCOMPARE(run.exitCode, 0);
        // Only the beginning is fixed, so fields after the kind may change without breaking this
        // test.
        QVERIFY2(
            run.out.startsWith(R"({"score":95.0,"info":{"id":"tt0133093","imdbId":"tt0133093","title":"The Matrix",)"
                               R"("year":1999,"kind":"movie",)"),
            run.out.constData());
        // The suggestions hold no rating, so this value shows that the second service was asked as
        // well. It arrives as text and is printed as a number.
        QVERIFY(run.out.contains(R"("ratings":{"IMDb":8.7})"));
    }

    void nothingFoundIsNull()
    {
        // init() sets no route for this title.
        const Run run = cli({u"identify"_s, u"--kind"_s, u"series"_s, u"Unknown Show"_s});
        // Finding nothing is a valid answer, so the status is 0 and the result is null.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("{\"score\":0.0,\"info\":null}\n"));
    }

    void aKeyChoosesTmdbAndNeverShows()
    {
        const QString key = u"0123456789abcdef0123456789abcdef"_s;
        // The failure is deliberate: the error message names the requested address, which is where
        // the key could slip out.
        m_server->route(u"/3/search/movie"_s, {ScriptedResponse::status(503)});
        const Run run = cli({u"search"_s, u"The Matrix"_s}, key);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("vidarium-cli: HTTP 503 for "), run.err.constData());
        QVERIFY(!run.err.contains(key.toUtf8()) && !run.out.contains(key.toUtf8()));
        // The server did receive the key, so its absence from both outputs is not merely because
        // it was never sent.
        QCOMPARE(m_server->requestsTo(u"/3/search/movie"_s).first().query.queryItemValue(u"api_key"_s), key);
    }

    void usageErrors_data()
    {
        // Each row holds one mistake: a missing query, an unknown kind, a year that is no number,
        // or one path too many.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no query") << QStringList{u"search"_s};
        QTest::newRow("bad kind") << QStringList{u"identify"_s, u"--kind"_s, u"tv"_s, u"X"_s};
        QTest::newRow("bad year") << QStringList{u"identify"_s, u"--year"_s, u"soon"_s, u"X"_s};
        QTest::newRow("two paths") << QStringList{u"identify-file"_s, u"a.mkv"_s, u"b.mkv"_s};
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        const Run run = cli(args);
        // Status 2 sets wrong usage apart from the 1 of a failed lookup.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("Usage: vidarium-cli"));
        // The arguments must be refused before any request goes out.
        QVERIFY(m_server->requests().isEmpty());
    }
};

VIDARIUM_TEST_MAIN(TestCliIdentify)
#include "tst_cli_identify.moc"
