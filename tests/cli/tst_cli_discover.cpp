// vidarium-cli discover below a folder made by the test, with the services played by a local server.
#include "cli_run.h"
#include "support/local_http_server.h"
#include "support/raw_names.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sparse video files of the given names, each large enough to be looked up unless it is "tiny".
bool makeVideos(const QTemporaryDir &media, const QStringList &names)
{
    // The result is not tested here: if the folder is missing, opening a file in it fails below.
    QDir().mkpath(media.filePath(u"Films"_s));
    for (const QString &name : names) {
        QFile file(media.filePath(name));
        // Growing an empty file by resize sets its length without writing 64 MiB of data. "tiny"
        // is searched for in the whole relative path, folder included.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(name.contains(u"tiny") ? 1024 : 64 * 1024 * 1024))
            return false;
    }
    return true;
}

// `vidarium-cli discover` below `media`, the keyless services at `services`, no keyring.
CliRun discover(const QTemporaryDir &data, const QTemporaryDir &media, const QUrl &services)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three lookups go to the test's own server, so no public service is asked.
    for (const char *name : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL"})
        environment.insert(QString::fromLatin1(name), services.toString());
    // A key in the environment of whoever runs the tests would otherwise reach the program.
    environment.remove(u"VIDARIUM_TMDB_KEY"_s);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/vidarium-test-no-bus"_s);
    return runCli({u"discover"_s, u"--data-dir"_s, data.path(), u"--root"_s, media.path()}, {}, environment);
}

} // namespace

// Each test makes its own folders, and its own server where one is needed, so none depends on what
// another left behind.
class TestCliDiscover : public QObject {
    Q_OBJECT

private slots:
    void proposesTheFilmFolder()
    {
        LocalHttpServer server;
        // The path is made of the title's first letter and the title in lower case. The year in
        // each answer matches the one in the file name.
        server.route(u"/suggestion/h/heat.json"_s,
            {ScriptedResponse::json(R"({"d":[{"id":"tt0113277","l":"Heat","qid":"movie","rank":5,"y":1995}]})")});
        server.route(u"/suggestion/r/ran.json"_s,
            {ScriptedResponse::json(R"({"d":[{"id":"tt0089881","l":"Ran","qid":"movie","rank":9,"y":1985}]})")});
        QTemporaryDir data;
        QTemporaryDir media;
        QVERIFY(makeVideos(media, {u"Films/Heat.1995.mkv"_s, u"Films/Ran.1985.mkv"_s, u"Films/tiny.1999.mkv"_s}));
        const CliRun run = discover(data, media, server.baseUrl());
        QCOMPARE(run.exitCode, 0);
        // The exact line is compared, so the order of the keys counts too. The two large files are
        // the media, and the tiny one is the single other file.
        QCOMPARE(run.out,
            QByteArray("{\"path\":\"" + media.filePath(u"Films"_s).toUtf8()
                + "\",\"strict\":true,\"mediaCount\":2,\"otherCount\":1,\"titles\":[\"Heat\",\"Ran\"],"
                  "\"inLibrary\":false}\n"));
        // Progress goes to standard error, leaving standard output to the results. All 3 videos
        // are counted as found, but only 2 titles are checked.
        QVERIFY2(
            run.err.contains("Checking titles… 2 of 2 possible titles checked (3 videos found)"), run.err.constData());
        QVERIFY(QFile::exists(data.filePath(u"library.json"_s))); // what was learned is kept
    }

    // Every lookup failing is no result: status 1, and the summary says why.
    void failsWhenNoLookupSucceeds()
    {
        LocalHttpServer server;
        // No route is set, so the fallback answers every request with 503.
        server.setFallback(ScriptedResponse::status(503));
        QTemporaryDir data;
        QTemporaryDir media;
        QVERIFY(makeVideos(media, {u"Films/Heat.1995.mkv"_s, u"Films/Ran.1985.mkv"_s}));
        const CliRun run = discover(data, media, server.baseUrl());
        QVERIFY(run.out.isEmpty());
        // Which lookup fails first is left open, so the comparison stops before the address.
        QVERIFY2(run.err.contains("2 lookups failed (first: HTTP 503 for "), run.err.constData());
        QCOMPARE(run.exitCode, 1);
    }

    void tellsOfNamesThatAreNotUtf8()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows names are UTF-16: every one of them has a text");
#else
        QTemporaryDir data;
        QTemporaryDir media;
        // The names are put together as bytes, because a QString could not carry these invalid
        // ones unchanged.
        const QByteArray base = QFile::encodeName(media.path());
        RawNames raw;
        // 0xFF never occurs in UTF-8, and 0xE9 would need continuation bytes where a dot follows.
        // One stands in a folder's name and the other in a file's, so both places are covered.
        for (const QByteArray &name : {QByteArray("/Old\xFF/Heat.1995.mkv"), QByteArray("/Ran.1985.\xE9.mkv")})
            QVERIFY(raw.file(base + name));
        // No service addresses are set, as both files should be skipped and leave nothing to look
        // up.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"VIDARIUM_TMDB_KEY"_s);
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/vidarium-test-no-bus"_s);
        const CliRun run =
            runCli({u"discover"_s, u"--data-dir"_s, data.path(), u"--root"_s, media.path()}, {}, environment);
        // Skipped names are no failure: the status stays 0, unlike the 1 for failed lookups.
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.isEmpty());
        const QByteArray told = "2 files skipped: their names are not valid UTF-8 (first: ";
        // A folder's entries come in no fixed order, so either file may be named first. The
        // invalid byte is expected as a written-out escape, a backslash followed by xFF or xE9.
        QVERIFY2(run.err.contains(QByteArray(told + base + "/Old\\xFF/Heat.1995.mkv)\n"))
                || run.err.contains(QByteArray(told + base + "/Ran.1985.\\xE9.mkv)\n")),
            run.err.constData());
#endif
    }
};

VIDARIUM_TEST_MAIN(TestCliDiscover)
#include "tst_cli_discover.moc"
