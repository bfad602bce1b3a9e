// vidarium-cli scan, folders, rate, fix and trash: the real Library end to end, with the services
// played by a local server named through the environment.
#include "cli_run.h"
#include "support/local_http_server.h"
#include "support/raw_names.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

// Runs the real program against a local server that plays the services, then checks the exit
// status, both output streams, the requests the server recorded and the files left behind. Each
// test gets a new server, data folder and media folder with two files, one whose title the server
// can match and one it cannot. Every call of cli() is a process of its own, so what one command
// leaves for the next travels through the data folder. Exit status 1 stands for a request that
// could not be carried out, 2 for a usage error.
class TestCliLibrary : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_media;

    // args is taken by value because the data folder is appended to it. An empty tmdbKey leaves
    // the variable unset, which runs the program without a key from the environment.
    CliRun cli(QStringList args, const QString &tmdbKey = {})
    {
        // Starting from the test's own environment gives the program the same XDG_DATA_HOME that
        // the trash check reads here.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // All four services share one address; only the path asked tells them apart, so their
        // routes must not collide.
        for (const char *name :
            {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL", "VIDARIUM_TMDB_API_URL"})
            environment.insert(QString::fromLatin1(name), m_server->baseUrl().toString());
        // A key set on the machine running the tests would otherwise be inherited and could add
        // TMDB lookups.
        environment.remove(u"VIDARIUM_TMDB_KEY"_s);
        if (!tmdbKey.isEmpty())
            environment.insert(u"VIDARIUM_TMDB_KEY"_s, tmdbKey);
        // No socket exists there, so a keyring reached over D-Bus cannot be opened: the user's own
        // stays untouched, and resaveSaysWhereAPlainKeyStays depends on having none.
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/vidarium-test-no-bus"_s);
        args << u"--data-dir"_s << m_data->path();
        return runCli(args, {}, environment);
    }

    QString media(const QString &name) const { return m_media->filePath(name); }

private slots:
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        // The path is made of the first letter of the lower-case title, then the title. Title and
        // year agree with The.Matrix.1999.mkv, so a scan identifies that file.
        m_server->route(u"/suggestion/t/the matrix.json"_s,
            {ScriptedResponse::json(R"({"d":[{"id":"tt0133093","l":"The Matrix","qid":"movie","rank":1,"y":1999}]})")});
        m_server->route(u"/meta/movie/tt0133093.json"_s,
            {ScriptedResponse::json(R"({"meta":{"name":"The Matrix","imdbRating":"8.7"}})")});
        // The only hit differs in title and in year, 1950 against the file's 2001, so a scan
        // leaves the file unmatched. Its id serves the fix tests as the title chosen by hand.
        m_server->route(u"/suggestion/u/unknown thing.json"_s,
            {ScriptedResponse::json(R"({"d":[{"id":"tt0000777","l":"Something Else","qid":"movie","y":1950}]})")});
        m_server->route(u"/meta/movie/tt0000777.json"_s,
            {ScriptedResponse::json(R"({"meta":{"name":"Something Else","year":"1950"}})")});
        // Qt Test calls init() for every data row too, so no settings.json or library.json is
        // carried over from one row to the next.
        m_data = std::make_unique<QTemporaryDir>();
        m_media = std::make_unique<QTemporaryDir>();
        for (const QString &name : {u"The.Matrix.1999.mkv"_s, u"Unknown.Thing.2001.mkv"_s}) {
            QFile file(media(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Only the length is set, to 52,428,800 bytes; the file holds no video data, and title
            // and year come from its name.
            file.resize(50 * 1024 * 1024);
        }
    }

    void scanPrintsTheTitles()
    {
        QCOMPARE(cli({u"folders"_s, u"add"_s, m_media->path()}).exitCode, 0);
        const CliRun folders = cli({u"folders"_s, u"list"_s});
        // Comparing the whole output also shows that there is just one folder and that strict is
        // off unless asked for.
        QCOMPARE(folders.out, QByteArray("{\"path\":\"" + m_media->path().toUtf8() + "\",\"strict\":false}\n"));

        const CliRun scan = cli({u"scan"_s});
        QCOMPARE(scan.exitCode, 0);
        // Adding the folder scanned already: the match is reused, only the unknown title is asked again.
        QCOMPARE(scan.err,
            QByteArray("Looking for video files…\nIdentifying titles… 0/1\nIdentifying titles… 1/1\n"
                       "2 titles: 1 identified, 1 not recognised\n"));
        // Without trimmed() the final line break would give a third, empty element.
        const QList<QByteArray> lines = scan.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        // The year is the 2001 of the file name, not the 1950 of the hit that was turned down, and
        // the id stays null.
        QCOMPARE(lines[0],
            QByteArray(R"({"keys":["movie|unknown thing|2001"],"title":"Unknown Thing","kind":"movie",)"
                       R"("status":"unmatched","error":null,"id":null,"year":2001,"files":[")")
                + media(u"Unknown.Thing.2001.mkv"_s).toUtf8() + "\"]}");
        QVERIFY(lines[1].startsWith(R"({"keys":["movie|the matrix|1999"],"title":"The Matrix","kind":"movie",)"
                                    R"("status":"matched","error":null,"id":"tt0133093","year":1999,)"));

        // A second scan reuses the match: no lookup of the matrix, the unknown title is asked again.
        m_server->clearRequests();
        QCOMPARE(cli({u"scan"_s}).exitCode, 0);
        QVERIFY(m_server->requestsTo(u"/suggestion/t/the matrix.json"_s).isEmpty());
    }

    void fixRateAndTrash()
    {
        QCOMPARE(cli({u"folders"_s, u"add"_s, m_media->path()}).exitCode, 0);
        // The fix makes this an identified title with the id tt0000777; without it the rating that
        // follows would be refused with exit status 1.
        QCOMPARE(cli({u"fix"_s, u"movie|unknown thing|2001"_s, u"tt0000777"_s}).exitCode, 0);
        QCOMPARE(cli({u"rate"_s, u"tt0000777"_s, u"8"_s}).exitCode, 0);
        const CliRun dump = cli({u"store"_s, u"dump"_s});
        QVERIFY(dump.out.contains(R"("movie|unknown thing|2001")"));
        // The brackets directly around the one key show that nothing else is pinned.
        QVERIFY(dump.out.contains("\"pinned\": [\n  \"movie|unknown thing|2001\"\n ]"));
        QVERIFY(dump.out.contains("\"tt0000777\": 8"));

        const QString gone = media(u"The.Matrix.1999.mkv"_s);
        const QString stranger = media(u"not-in-the-library.txt"_s);
        // One call with a good and a bad path: the bad one does not keep the other from being
        // trashed. The exit status is still 1, and the output maps just the failed path to its
        // reason.
        const CliRun trash = cli({u"trash"_s, gone, stranger});
        QCOMPARE(trash.exitCode, 1);
        QCOMPARE(trash.out,
            QByteArray("{\"" + stranger.toUtf8() + "\":\"Not a file of the library: " + stranger.toUtf8() + "\"}\n"));
        QVERIFY(!QFile::exists(gone));
#ifndef Q_OS_WIN
        // The freedesktop.org trash keeps its files under Trash/files in the data home, so
        // XDG_DATA_HOME must be set for this check.
        QVERIFY(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash/files/The.Matrix.1999.mkv"_s));
#endif
    }

    // An id or a title page's link in place of a hit's id is looked up by that id, with no search
    // for the title; one that names nothing, or a TMDB link without a key, is said and fixes nothing.
    void fixByAPastedIdOrLink_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("tmdbKey");
        QTest::addColumn<QString>("lookup"); // the path asked
        QTest::addColumn<QByteArray>("failure"); // empty: the title is pinned
        QTest::newRow("IMDb id") << u"tt0000777"_s << QString() << u"/meta/movie/tt0000777.json"_s << QByteArray();
        QTest::newRow("IMDb link") << u"https://www.imdb.com/title/tt0000777/?ref_=nv_sr_1"_s << QString()
                                   << u"/meta/movie/tt0000777.json"_s << QByteArray();
        // The 777 in the link is TMDB's own number for the title, so the lookup goes to TMDB and
        // needs the key.
        QTest::newRow("TMDB link with a key")
            << u"https://www.themoviedb.org/movie/777-something-else"_s << u"0123456789abcdef0123456789abcdef"_s
            << u"/3/movie/777"_s << QByteArray();
        QTest::newRow("unknown IMDb id") << u"tt7777777"_s << QString() << u"/meta/movie/tt7777777.json"_s
                                         << QByteArray("No title has the IMDb id tt7777777");
        // lookup stays empty because there is no request to expect.
        QTest::newRow("TMDB link without a key")
            << u"https://www.themoviedb.org/movie/777-something-else"_s << QString() << QString()
            << QByteArray("A TMDB link needs a TMDB key. Paste the title's IMDb link instead, or add a TMDB key.");
    }

    void fixByAPastedIdOrLink()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, tmdbKey);
        QFETCH(QString, lookup);
        QFETCH(QByteArray, failure);
        m_server->route(u"/3/movie/777"_s,
            {ScriptedResponse::json(R"({"id":777,"imdb_id":"tt0000777","title":"Something Else","vote_average":6})")});
        // Empty result lists: a TMDB search made along the way in the row with a key adds no hit.
        m_server->route(u"/3/search/movie"_s, {ScriptedResponse::json(R"({"results":[]})")});
        m_server->route(u"/3/search/tv"_s, {ScriptedResponse::json(R"({"results":[]})")});
        QCOMPARE(cli({u"folders"_s, u"add"_s, m_media->path()}).exitCode, 0);
        // Adding the folder scanned it and searched for the matrix; those requests must not count
        // in the checks below.
        m_server->clearRequests();

        // The Matrix is matched already: its scan asks nothing, and neither does the fix but for the id.
        const CliRun run = cli({u"fix"_s, u"movie|the matrix|1999"_s, pasted}, tmdbKey);
        QCOMPARE(run.exitCode, failure.isEmpty() ? 0 : 1);
        if (!failure.isEmpty())
            QCOMPARE(run.err, "vidarium-cli: " + failure + '\n');
        QCOMPARE(m_server->requestsTo(lookup).size(), lookup.isEmpty() ? 0 : 1);
        // A search can carry the title in the path, as /suggestion/t/the matrix.json does, or in a
        // query parameter, as TMDB's does. Both are joined, the parameter decoded, before looking
        // for it.
        for (const RecordedRequest &request : m_server->requests()) {
            const QString searched = request.path + request.query.queryItemValue(u"query"_s, QUrl::FullyDecoded);
            QVERIFY2(!searched.contains(u"matrix"_s, Qt::CaseInsensitive), qPrintable(searched));
        }

        const QByteArray dump = cli({u"store"_s, u"dump"_s}).out;
        // Two booleans are compared, so a failed fix must also leave the title unpinned.
        QCOMPARE(dump.contains("\"pinned\": [\n  \"movie|the matrix|1999\"\n ]"), failure.isEmpty());
        const CliRun scan = cli({u"scan"_s});
        // The key comes from the file name and stays the same; the title shown follows the pinned
        // id. After a failed fix the earlier match has to survive.
        const QByteArray shown = failure.isEmpty() ? R"({"keys":["movie|the matrix|1999"],"title":"Something Else",)"
                                                   : R"({"keys":["movie|the matrix|1999"],"title":"The Matrix",)";
        QVERIFY2(scan.out.contains(shown), scan.out.constData());
    }

    void folderSpellingsAreOneFolder_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("trailing separator") << u"Movies/"_s;
        QTest::newRow("dot first") << u"./Movies"_s;
        QTest::newRow("plain") << u"Movies"_s;
        QTest::newRow("dot-dot") << u"Movies/../Movies/."_s;
    }

    // Three commands name one folder. With Movies/../Movies/. the first adds it, the second must
    // not add it twice under its plain name, and the third must find it again by the odd spelling.
    void folderSpellingsAreOneFolder()
    {
        QFETCH(QString, spelling);
        QVERIFY(QDir(m_media->path()).mkpath(u"Movies"_s));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_media->path())); // the program runs in the test's working folder
        const CliRun added = cli({u"folders"_s, u"add"_s, spelling});
        const CliRun again = cli({u"folders"_s, u"add"_s, u"Movies"_s});
        const CliRun strict = cli({u"folders"_s, u"strict"_s, spelling, u"on"_s});
        // Restored before the first check: a failing QCOMPARE leaves the function at once, and
        // later tests would then start in a folder that is deleted.
        QDir::setCurrent(previous);
        QCOMPARE(added.exitCode, 0);
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(strict.exitCode, 0);
        // A single line shows that the spellings were reduced to one absolute path, and the true
        // that strict reached that entry.
        QCOMPARE(cli({u"folders"_s, u"list"_s}).out,
            QByteArray("{\"path\":\"" + media(u"Movies"_s).toUtf8() + "\",\"strict\":true}\n"));
    }

    void folderEditsOfWhatIsNoFolder_data()
    {
        // Qt Test calls a data function before init(), so the row's media folder does not exist
        // yet and a placeholder has to stand in for it.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message"); // "@" stands for the media folder
        // The message gives the path tidied up: the slash at the end is gone here, and so is the
        // /./ in the remove row.
        QTest::newRow("add a missing folder")
            << QStringList{u"folders"_s, u"add"_s, u"@/missing/"_s} << u"Not a folder: @/missing"_s;
        QTest::newRow("add a file") << QStringList{u"folders"_s, u"add"_s, u"@/The.Matrix.1999.mkv"_s}
                                    << u"Not a folder: @/The.Matrix.1999.mkv"_s;
        QTest::newRow("remove a folder of no library")
            << QStringList{u"folders"_s, u"remove"_s, u"@/./"_s} << u"Not a library folder: @"_s;
        QTest::newRow("strict on a folder of no library")
            << QStringList{u"folders"_s, u"strict"_s, u"@"_s, u"on"_s} << u"Not a library folder: @"_s;
    }

    void folderEditsOfWhatIsNoFolder()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        for (QString &arg : args)
            arg.replace(u'@', m_media->path());
        const CliRun run = cli(args);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, u"vidarium-cli: "_s.append(message.replace(u'@', m_media->path())).toUtf8() + '\n');
        // Nothing saved, nothing scanned.
        QVERIFY(!QFile::exists(m_data->filePath(u"settings.json"_s)));
        QVERIFY(!QFile::exists(m_data->filePath(u"library.json"_s)));
        QVERIFY(m_server->requests().isEmpty());
    }

    void ratingArguments_data()
    {
        // The stored rating is 3 before each row, so a 3 afterwards means the command changed
        // nothing. Ten is accepted, 0 and 11 are not; signs, fractions and blanks are refused even
        // where the number itself, as in +5, would be in range. A bad value exits with 2, a good
        // value for an id no title has with 1.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("ratings"); // the stored ratings afterwards
        QTest::newRow("seven") << QStringList{u"tt0133093"_s, u"7"_s} << 0 << QByteArray("{\"tt0133093\": 7}");
        QTest::newRow("ten") << QStringList{u"tt0133093"_s, u"10"_s} << 0 << QByteArray("{\"tt0133093\": 10}");
        QTest::newRow("leading zero") << QStringList{u"tt0133093"_s, u"05"_s} << 0 << QByteArray("{\"tt0133093\": 5}");
        // The entry is taken out, not set to some value that means unrated.
        QTest::newRow("none") << QStringList{u"tt0133093"_s, u"none"_s} << 0 << QByteArray("{}");
        QTest::newRow("plus sign") << QStringList{u"tt0133093"_s, u"+5"_s} << 2 << QByteArray("{\"tt0133093\": 3}");
        QTest::newRow("minus sign") << QStringList{u"tt0133093"_s, u"-3"_s} << 2 << QByteArray("{\"tt0133093\": 3}");
        QTest::newRow("zero") << QStringList{u"tt0133093"_s, u"0"_s} << 2 << QByteArray("{\"tt0133093\": 3}");
        QTest::newRow("eleven") << QStringList{u"tt0133093"_s, u"11"_s} << 2 << QByteArray("{\"tt0133093\": 3}");
        QTest::newRow("fraction") << QStringList{u"tt0133093"_s, u"7.5"_s} << 2 << QByteArray("{\"tt0133093\": 3}");
        QTest::newRow("blank around") << QStringList{u"tt0133093"_s, u" 7"_s} << 2 << QByteArray("{\"tt0133093\": 3}");
        QTest::newRow("unknown id") << QStringList{u"tt9999999"_s, u"7"_s} << 1 << QByteArray("{\"tt0133093\": 3}");
        QTest::newRow("a key, not an id")
            << QStringList{u"movie|the matrix|1999"_s, u"7"_s} << 1 << QByteArray("{\"tt0133093\": 3}");
    }

    void ratingArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, ratings);
        QFile library(m_data->filePath(u"library.json"_s));
        QVERIFY(library.open(QIODevice::WriteOnly));
        // Written directly, so no scan is needed: the entry in matches is what makes tt0133093 an
        // identified title that can be rated.
        library.write(R"({"matches":{"movie|the matrix|1999":{"id":"tt0133093","title":"The Matrix"}},)"
                      R"("myRatings":{"tt0133093":3}})");
        // Closing flushes the text to disk before another process, the program, reads it.
        library.close();
        const CliRun run = cli(QStringList{u"rate"_s} + args);
        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 1)
            QCOMPARE(run.err, "vidarium-cli: No identified title has the id " + args.first().toUtf8() + '\n');
        const QByteArray dump = cli({u"store"_s, u"dump"_s}).out;
        // The text searched for is 13 characters long with its trailing blank, so skipping 13
        // lands on the opening brace of the ratings.
        const qsizetype at = dump.indexOf("\"myRatings\": ");
        QVERIFY(at >= 0);
        // The dump's layout is not what this checks: compare without white space.
        // myRatings is the dump's last member; its layout is not what this checks.
        QByteArray stored = dump.mid(at + 13);
        stored.removeIf([](char c) { return c == ' ' || c == '\n'; });
        ratings.removeIf([](char c) { return c == ' '; });
        // For the row "seven" stored is {"tt0133093":7}} by now: the last brace closes the dump
        // itself, so the expected text gets one as well.
        QCOMPARE(stored, ratings + '}');
    }

    void scanKeepsNamesAndTellsOfBadOnes()
    {
        QFile marked(media(u"\uFEFFThe.Matrix.1999.mkv"_s)); // the same title as a file beside it
        // Opening for writing creates the file, and even an empty one is listed by the scan.
        QVERIFY(marked.open(QIODevice::WriteOnly));
        marked.close();
#ifndef Q_OS_WIN
        RawNames raw;
        // The single byte E9 is an accented e in Latin-1 but no valid UTF-8 here, so the name
        // cannot be turned into text without loss.
        QVERIFY(raw.file(QFile::encodeName(m_media->path()) + "/Caf\xE9.Society.2016.mkv"));
#endif
        QCOMPARE(cli({u"folders"_s, u"add"_s, m_media->path()}).exitCode, 0);
        const CliRun scan = cli({u"scan"_s});
        QCOMPARE(scan.exitCode, 0);
#ifndef Q_OS_WIN
        // The bad byte is shown as the four characters \xE9, and the skipped file leaves the exit
        // status at 0.
        QVERIFY2(scan.err.endsWith(QByteArray("1 file skipped: its name is not valid UTF-8 (" + m_media->path().toUtf8()
                     + "/Caf\\xE9.Society.2016.mkv)\n")),
            scan.err.constData());
#endif
        QVERIFY2(scan.out.contains(QByteArray("\"" + m_media->path().toUtf8() + "/\xEF\xBB\xBFThe.Matrix.1999.mkv\"")),
            scan.out.constData());
    }

    // Without a keyring the plain key of an earlier version stays in settings.json: the resave
    // says where it is instead of passing over it.
    void resaveSaysWhereAPlainKeyStays()
    {
#ifdef Q_OS_WIN
        QSKIP("the Credential Manager is always there to take the key");
#endif
        QFile settings(m_data->filePath(u"settings.json"_s));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"folders":[],"tmdbKey":"plain-secret-789","setupDone":true})");
        settings.close();
        const CliRun run = cli({u"store"_s, u"resave"_s});
        // Leaving the key where it was is a warning, not a failure.
        QCOMPARE(run.exitCode, 0);
        const QString err = QString::fromUtf8(run.err);
        // Compared only up to the opening bracket, so the reason given inside it is left open.
        QVERIFY2(
            err.startsWith(u"vidarium-cli: warning: the TMDB key stays in plain text in %1 until the protected "
                           u"storage takes it ("_s.arg(QDir::toNativeSeparators(m_data->filePath(u"settings.json"_s)))),
            qPrintable(err));
        QVERIFY(!err.contains(u"plain-secret-789"_s));
        // Opening by name again reads the file as the resave left it, even if it was replaced by a
        // new one.
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("plain-secret-789"));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("folders without action") << QStringList{u"folders"_s};
        QTest::newRow("strict without on or off") << QStringList{u"folders"_s, u"strict"_s, u"/x"_s, u"yes"_s};
        // No title has the id tt1, yet the status is 2 and not 1: the range is checked before the
        // id matters.
        QTest::newRow("rating out of range") << QStringList{u"rate"_s, u"tt1"_s, u"11"_s};
        QTest::newRow("fix without candidate") << QStringList{u"fix"_s, u"movie|x|"_s};
    }

    void usage()
    {
        QFETCH(QStringList, args);
        const CliRun run = cli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("Usage: vidarium-cli"));
    }
};

// The moc include has to stay below the class, because the code generated for Q_OBJECT needs its
// full definition.
VIDARIUM_TEST_MAIN(TestCliLibrary)
#include "tst_cli_library.moc"
