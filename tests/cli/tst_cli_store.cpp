// vidarium-cli store: the real executable against data folders made by the test.
#include "async/blocking_wait.h"
#include "cli_run.h"
#include "store/credential_vault.h"
#include "store/data_folder_lock.h"
#include "support/keyring.h"
#include "support/test_main.h"
#include "json/json_read.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <boost/json/value.hpp>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

using Run = vidarium::test::CliRun;

// Thin alias, so the test bodies need only the argument list; the returned Run carries the exit
// code and the separate bytes of standard output and standard error.
Run cli(const QStringList &args)
{
    return vidarium::test::runCli(args);
}

// A failed open marks the running test as failed, but QVERIFY returns from this helper, not from
// the test that called it. The QFile closes and flushes at the end of the scope, so the bytes are
// on disk before a child process is started to read them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, just like an empty one. Comparing with a non-empty
// expected text therefore proves that the file exists as well.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test finds the private slots through moc. A slot ending in _data fills a table, and the slot
// of the same name without the ending runs once per row. Tests that need a data folder make a
// temporary one for each run, so no files carry over between them; the keyring is shared state,
// and the test that writes to it cleans it up.
class TestCliStore : public QObject {
    Q_OBJECT

private slots:
    // The printed form to the byte: escapes, reals and integers, null and absent values, order.
    void dumpForm()
    {
        QTemporaryDir dir;
        // The folder name with a quote appears both as an array element and as an object key, so
        // escaping is checked in both places. The é checks that non-ASCII text is printed as it
        // is, not as an escape.
        writeFile(dir.filePath(u"settings.json"_s),
            "{\"folders\":[\"/m/a\\\"b\",\"/m/é\"],\"strictFolders\":[\"/m/é\"],\"bookmarks\":{\"/m/"
            "a\\\"b\":\"Ym9vaw==\"},"
            "\"setupDone\":true}");
        // Each odd value has a matching line in the expected text. The unknown member "extra" is
        // dropped, absent texts come out as null, and null ratings and genres come out as {} and
        // []. The score "big" is an integer too large for a signed 64-bit number; as a double it
        // lands on the nearest representable value, 12345678901234567168.
        writeFile(dir.filePath(u"library.json"_s),
            "{\"matches\":{\"movie|amélie \\\"q\\\"\\\\x|2001\":{\"id\":\"tt0211915\",\"imdbId\":null,"
            "\"title\":\"Amélie\\n\\t\\u0001 東京\",\"year\":2001,\"kind\":\"movie\",\"posterUrl\":\"https://x/p.jpg\","
            "\"ratings\":{\"IMDb\":8,\"TMDB\":7.25,\"Meta\":1e300},\"summary\":\"A \\\"story\\\" \\\\ of her\","
            "\"genres\":[\"Comedy\",\"Romance\"],\"runtime\":\"122 min\",\"extra\":5},\"series|none|\":null,"
            "\"series|x|\":{\"id\":\"tmdb:tv:1\",\"title\":\"X\",\"kind\":\"series\",\"ratings\":null,\"genres\":null}}"
            ","
            "\"pinned\":[\"series|x|\",\"a\\u00e9\"],\"scores\":{\"movie|amélie "
            "\\\"q\\\"\\\\x|2001\":100,\"series|none|\":0.1,"
            "\"z\":-0.0,\"big\":12345678901234567890},\"myRatings\":{\"tt0211915\":9,\"x\":10}}");
        const Run run = cli({u"store"_s, u"dump"_s, u"--data-dir"_s, dir.path()});
        QCOMPARE(run.exitCode, 0);
        // One space of indent per level and a newline after the last brace. Ratings and scores are
        // reals, so 8 prints as 8.0 and 100 as 100.0, while year and myRatings stay integers. The
        // directory is spliced in at run time because the temporary path differs on each run.
        const QByteArray expected = "{\n"
                                    " \"directory\": \""
            + vidarium::test::shownPathInJson(dir.path())
            + "\",\n"
              " \"folders\": [\n"
              "  \"/m/a\\\"b\",\n"
              "  \"/m/é\"\n"
              " ],\n"
              " \"strictFolders\": [\n"
              "  \"/m/é\"\n"
              " ],\n"
              " \"bookmarks\": {\n"
              "  \"/m/a\\\"b\": \"Ym9vaw==\"\n"
              " },\n"
              " \"hasTmdbKey\": false,\n"
              " \"setupDone\": true,\n"
              " \"matches\": {\n"
              "  \"movie|amélie \\\"q\\\"\\\\x|2001\": {\n"
              "   \"id\": \"tt0211915\",\n"
              "   \"imdbId\": null,\n"
              "   \"title\": \"Amélie\\n\\t\\u0001 東京\",\n"
              "   \"year\": 2001,\n"
              "   \"kind\": \"movie\",\n"
              "   \"posterUrl\": \"https://x/p.jpg\",\n"
              "   \"ratings\": {\n"
              "    \"IMDb\": 8.0,\n"
              "    \"TMDB\": 7.25,\n"
              "    \"Meta\": 1e+300\n"
              "   },\n"
              "   \"summary\": \"A \\\"story\\\" \\\\ of her\",\n"
              "   \"genres\": [\n"
              "    \"Comedy\",\n"
              "    \"Romance\"\n"
              "   ],\n"
              "   \"runtime\": \"122 min\"\n"
              "  },\n"
              "  \"series|none|\": null,\n"
              "  \"series|x|\": {\n"
              "   \"id\": \"tmdb:tv:1\",\n"
              "   \"imdbId\": null,\n"
              "   \"title\": \"X\",\n"
              "   \"year\": null,\n"
              "   \"kind\": \"series\",\n"
              "   \"posterUrl\": null,\n"
              "   \"ratings\": {},\n"
              "   \"summary\": null,\n"
              "   \"genres\": [],\n"
              "   \"runtime\": null\n"
              "  }\n"
              " },\n"
              " \"pinned\": [\n"
              "  \"series|x|\",\n"
              "  \"aé\"\n"
              " ],\n"
              " \"scores\": {\n"
              "  \"movie|amélie \\\"q\\\"\\\\x|2001\": 100.0,\n"
              "  \"series|none|\": 0.1,\n"
              "  \"z\": -0.0,\n"
              "  \"big\": 12345678901234567168.0\n"
              " },\n"
              " \"myRatings\": {\n"
              "  \"tt0211915\": 9,\n"
              "  \"x\": 10\n"
              " }\n"
              "}\n";
        QCOMPARE(run.out, expected);
    }

    // Checks the dump through a parser instead of by bytes, so a failure here points at the
    // content and not at the spacing.
    void dumpPrintsTheLoadedStore()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(u"settings.json"_s),
            R"({"folders":["/m/Movies","/m/TV"],"strictFolders":["/m/TV"],"setupDone":true})");
        writeFile(dir.filePath(u"library.json"_s),
            R"({"matches":{"movie|the matrix|1999":{"id":"tt0133093","title":"The Matrix","year":1999,
                  "ratings":{"IMDb":8.7}},"movie|nothing|":null},"pinned":["movie|the matrix|1999"],
                  "scores":{"movie|the matrix|1999":92},"myRatings":{"tt0133093":9}})");
        const Run run = cli({u"store"_s, u"dump"_s, u"--data-dir"_s, dir.path()});
        QCOMPARE(run.exitCode, 0);
        const auto document = json::parse(run.out);
        // Must come before get_object(), which does not check the kind of the value. On failure
        // the raw output is shown as the message.
        QVERIFY2(document && document->is_object(), run.out.constData());
        const boost::json::object &dump = document->get_object();

        // A boost::json::object iterates in insertion order, so this list is the order in which
        // the members were printed.
        QStringList keys;
        for (const auto &member : dump)
            keys << json::toQString(member.key());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(keys,
            (QStringList{u"directory"_s, u"folders"_s, u"strictFolders"_s, u"bookmarks"_s, u"hasTmdbKey"_s,
                u"setupDone"_s, u"matches"_s, u"pinned"_s, u"scores"_s, u"myRatings"_s}));
        QCOMPARE(json::toQString(dump.at("directory").as_string()), vidarium::test::shownPath(dir.path()));
        QCOMPARE(dump.at("folders").as_array().size(), 2u);
        // The settings above hold no key, so the flag is false; the dump shows only whether there
        // is a key.
        QCOMPARE(dump.at("hasTmdbKey").as_bool(), false);
        QCOMPARE(dump.at("setupDone").as_bool(), true);
        const auto &matches = dump.at("matches").as_object();
        QCOMPARE(matches.size(), 2u);
        QCOMPARE(json::toQString(matches.at("movie|the matrix|1999").at("title").as_string()), u"The Matrix"_s);
        // The input gives this match four members: id, title, year and ratings. The other six,
        // such as imdbId and genres, are printed with their empty values, which makes ten.
        QCOMPARE(matches.at("movie|the matrix|1999").as_object().size(), 10u); // the full stored form
        QVERIFY(matches.at("movie|nothing|").is_null());
        // The file has the integer 92, yet the dump prints 92.0, and that parses as a double. The
        // rating 9 below stays an integer; as_int64() throws for a value of another kind.
        QVERIFY(dump.at("scores").at("movie|the matrix|1999").is_double()); // a real number, as stored
        QCOMPARE(dump.at("myRatings").at("tt0133093").as_int64(), 9);
    }

    void resaveRewritesAndMovesThePlainKey()
    {
        // Has to stand before the resave, because that run puts a key into the keyring and the end
        // of the test removes it again.
        VIDARIUM_REQUIRE_PRIVATE_KEYRING();
        QTemporaryDir dir;
        writeFile(
            dir.filePath(u"settings.json"_s), R"({"folders":["/m/A"],"tmdbKey":"cli-plain-key-789","setupDone":true})");
        writeFile(dir.filePath(u"library.json"_s), R"({"scores":{"k":70}})");
        const Run run = cli({u"store"_s, u"resave"_s, u"--data-dir"_s, dir.path()});
        QCOMPARE(run.exitCode, 0);
        // The plain tmdbKey is gone from the file, and the lists missing in the input are written
        // out empty. Unlike the dump, the saved file has no newline after the last brace.
        QCOMPARE(readFile(dir.filePath(u"settings.json"_s)),
            QByteArray("{\n \"folders\": [\n  \"/m/A\"\n ],\n \"strictFolders\": [],\n \"bookmarks\": {},\n"
                       " \"setupDone\": true\n}"));
        // Members absent from the input are written with empty values, and the score 70 is saved
        // as the real 70.0.
        QCOMPARE(readFile(dir.filePath(u"library.json"_s)),
            QByteArray(
                "{\n \"matches\": {},\n \"pinned\": [],\n \"scores\": {\n  \"k\": 70.0\n },\n \"myRatings\": {}\n}"));

        // The key is now only in the protected storage, and still the store's.
        const Run dump = cli({u"store"_s, u"dump"_s, u"--data-dir"_s, dir.path()});
        // This is a new process and settings.json no longer has the key, so a true hasTmdbKey can
        // only come from the protected storage.
        QCOMPARE(dump.exitCode, 0);
        QVERIFY(dump.out.contains("\"hasTmdbKey\": true"));
        QVERIFY(!dump.out.contains("cli-plain-key-789"));
        blockingWait(tmdbCredentialVault()->remove()); // leave the test keyring as it was
    }

    // Exit code 2 stands for a wrong command line, as against 1 for a command that was understood
    // but failed. The stderrHas column is only a part of the message, so the rest of the wording
    // may change.
    void failuresAndUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("stderrHas");
        QTest::newRow("no command") << QStringList() << 2 << QByteArray("Usage: vidarium-cli");
        QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << 2 << QByteArray("unknown command");
        QTest::newRow("no subcommand") << QStringList{u"store"_s} << 2 << QByteArray("dump or resave");
        QTest::newRow("unknown subcommand") << QStringList{u"store"_s, u"wipe"_s} << 2 << QByteArray("unknown store");
        // The option is the last argument, so nothing is left to serve as its value.
        QTest::newRow("option without value")
            << QStringList{u"store"_s, u"dump"_s, u"--data-dir"_s} << 2 << QByteArray("--data-dir needs a value");
        QTest::newRow("stray argument") << QStringList{u"store"_s, u"dump"_s, u"extra"_s} << 2
                                        << QByteArray("unexpected argument: extra");
    }

    void failuresAndUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, stderrHas);
        const Run run = cli(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(stderrHas), run.err.constData());
        // A wrong command line must leave standard output empty, so that a reader of a pipe never
        // takes the usage text for a result.
        QVERIFY(run.out.isEmpty());
    }

    // --data-dir makes a missing folder with its parents; a path that is no folder fails at once.
    void dataDirectory_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("store resave") << QStringList{u"store"_s, u"resave"_s};
        QTest::newRow("store dump") << QStringList{u"store"_s, u"dump"_s};
        // The rows are built before the temporary folder of a run exists, so the sign holds its
        // place until dataDirectory() fills in the path.
        QTest::newRow("folders add") << QStringList{u"folders"_s, u"add"_s, u"@"_s}; // @ is a real folder
    }

    void dataDirectory()
    {
        QFETCH(QStringList, command);
        QTemporaryDir dir;
        // Replaces the sign inside each argument; the two store commands have none and stay as
        // they are.
        command.replaceInStrings(u"@"_s, dir.path());
        // None of a, b and data exists yet, so the command has to make the parents too. This holds
        // for the reading dump as well as for the editing commands.
        const QString missing = dir.filePath(u"a/b/data"_s);
        const Run made = cli(command + QStringList{u"--data-dir"_s, missing});
        QVERIFY2(made.exitCode == 0, made.err.constData());
        QVERIFY(QFileInfo(missing).isDir());
        // Only folders add leaves something to look for: the added path must be in the settings of
        // the new folder, which proves that --data-dir was used for the write.
        if (command.first() == u"folders")
            QVERIFY(readFile(missing + u"/settings.json"_s).contains(QFile::encodeName(dir.path())));

        const QString file = dir.filePath(u"plain-file"_s);
        writeFile(file, "x");
        const Run refused = cli(command + QStringList{u"--data-dir"_s, file});
        QCOMPARE(refused.exitCode, 1);
        // The whole of standard error is compared, so a second line or a further warning would
        // fail the test.
        QCOMPARE(QString::fromUtf8(refused.err),
            u"vidarium-cli: The data folder %1 is not a folder.\n"_s.arg(vidarium::test::shownPath(file)));
        // The refused path is still the same plain file, neither emptied nor replaced by a folder.
        QCOMPARE(readFile(file), QByteArray("x"));
    }

    // One warning line per data file not read whole: which file, why, and where its original is.
    void unreadFilesAreWarnedAbout_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("expected"); // "%1/" is the data folder's path
        // Shared by all rows, since the test body always writes {}} as the library. Bytes 0 and 1
        // are a complete empty object, so the surplus brace sits at byte 2.
        const QString library =
            u"vidarium-cli: warning: could not read %1/library.json whole (not valid JSON at byte 2: "
            u"unexpected data after the document's value); "_s;
        QTest::newRow("dump, library broken")
            << u"dump"_s << QByteArray(R"({"setupDone":true})")
            << QStringList{
                   library + u"the original stays in place and is kept as %1/library.json.bad by the next save"_s};
        // The settings here are valid JSON with a text where a boolean belongs, so the reason
        // names the member and not a byte position. The warning for the settings comes before the
        // one for the library.
        QTest::newRow("resave, both broken")
            << u"resave"_s << QByteArray(R"({"setupDone":"yes"})")
            << QStringList{
                   u"vidarium-cli: warning: could not read %1/settings.json whole (the value of \"setupDone\" has "
                   u"the wrong type); the original stays in place and is kept as %1/settings.json.bad by the "
                   u"next save"_s,
                   library + u"the original stays in place and is kept as %1/library.json.bad by the next save"_s};
        // Also valid JSON, but reading it loses the value "old", so the file counts as not read
        // whole.
        QTest::newRow("dump, a bookmark given twice")
            << u"dump"_s << QByteArray(R"({"bookmarks":{"/m/a":"old","/m/a":"new"}})")
            << QStringList{u"vidarium-cli: warning: could not read %1/settings.json whole (the entry \"/m/a\" of "
                           u"\"bookmarks\" appears more than once; the last one is kept); the original stays in "
                           u"place and is kept as %1/settings.json.bad by the next save"_s,
                   library + u"the original stays in place and is kept as %1/library.json.bad by the next save"_s};
    }

    void unreadFilesAreWarnedAbout()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        writeFile(dir.filePath(u"settings.json"_s), settings);
        writeFile(dir.filePath(u"library.json"_s), "{}}");
        const Run run = cli({u"store"_s, action, u"--data-dir"_s, dir.path()});
        // Broken data files are a warning and not a failure, even for resave, which goes on to
        // write new files.
        QCOMPARE(run.exitCode, 0);
        // Skipping empty parts drops the piece after the final newline.
        QStringList lines = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
        // The slash is replaced together with the sign, so the path goes through shownPath() with
        // its separator at the end, and a line that names the folder twice gets both places
        // filled.
        for (QString &line : expected)
            line.replace(u"%1/"_s, vidarium::test::shownPath(dir.path() + u'/'));
        QCOMPARE(lines, expected);
        // Only resave saves, so only there can the .bad copy exist; it must hold the original
        // bytes.
        if (action == u"resave")
            QCOMPARE(readFile(dir.filePath(u"library.json.bad"_s)), QByteArray("{}}"));
    }

    // A second editor waits for the first (here this test process, holding the same lock) and
    // then gives up with who holds it; a reading command does not wait.
    void secondEditorWaitsThenFails()
    {
        QTemporaryDir dir;
        // The lock lives as long as this variable, so it is held through all the runs below.
        auto held = DataFolderLock::tryAcquire(dir.path());
        QVERIFY(held);

        // Far sooner than the editor's wait, and without a word of the lock.
        for (const QStringList &command : {QStringList{u"store"_s, u"dump"_s}, QStringList{u"folders"_s, u"list"_s},
                 QStringList{u"key"_s, u"test"_s}}) {
            // The 5 seconds lie well below the 9.5 that the editing command must at least take, so
            // a reader that waited for the lock would be caught.
            QElapsedTimer took;
            took.start();
            const Run reading = cli(command + QStringList{u"--data-dir"_s, dir.path()});
            QVERIFY2(took.elapsed() < 5'000, qPrintable(command.join(u' ')));
            QVERIFY2(!reading.err.contains("in use"), reading.err.constData());
            QCOMPARE(reading.exitCode, command.first() == u"key" ? 1 : 0); // no key is stored
        }

        QElapsedTimer waited;
        // Started before the process, so its start-up time is counted too. That can only lengthen
        // the measured time, which is why only a lower bound is checked below.
        waited.start();
        const Run editing = cli({u"store"_s, u"resave"_s, u"--data-dir"_s, dir.path()});
        QCOMPARE(editing.exitCode, 1);
        // The process named is this test, because it is the one holding the lock.
        QCOMPARE(QString::fromUtf8(editing.err),
            u"vidarium-cli: The data folder is in use by another Vidarium (process %1).\n"_s.arg(
                QCoreApplication::applicationPid()));
        QVERIFY2(waited.elapsed() >= 9'500, qPrintable(QString::number(waited.elapsed())));
        // Giving up on the lock must happen before anything is written.
        QVERIFY(!QFile::exists(dir.filePath(u"settings.json"_s)));
    }

    void secondEditorGoesOnOnceTheFirstEnds()
    {
        QTemporaryDir dir;
        auto held = DataFolderLock::tryAcquire(dir.path());
        QVERIFY(held);
        // A timer fires only while this thread processes events, so cli() has to run an event loop
        // during the child's life. If it blocked instead, the lock would stay held and the child
        // would give up. One second is well inside the child's wait.
        QTimer::singleShot(1000, [&held] { held.reset(); });
        const Run editing = cli({u"store"_s, u"resave"_s, u"--data-dir"_s, dir.path()});
        QVERIFY2(editing.exitCode == 0, editing.err.constData());
        QVERIFY(QFile::exists(dir.filePath(u"settings.json"_s)));
    }

    // A disk that fills up part-way through a save: the system's reason, and the old file whole.
    // The full disk is a small memory file system of a mount namespace of the test's own.
    void fullDiskSaysWhy()
    {
#ifdef Q_OS_WIN
        QSKIP("a full disk of its own needs a Linux mount namespace");
#else
        QTemporaryDir dir;
        QByteArray library = "{\"myRatings\":{";
        // Counting from 1000000 keeps each id distinct and seven digits long. An entry is 13 bytes
        // plus a comma, about 280 kB in all, so the formula below gives a disk of 410 KiB: the
        // copy takes some 274 KiB and the rest cannot hold a second one.
        for (int i = 0; i < 20000; ++i)
            library += (i > 0 ? "," : "") + QByteArray("\"tt") + QByteArray::number(1000000 + i) + "\":7";
        library += "}}";
        QFile original(dir.filePath(u"library.json"_s));
        QVERIFY(original.open(QIODevice::WriteOnly));
        original.write(library);
        // Closing flushes the buffer, so the shell copies and compares the complete file.
        original.close();
        // Room for the copy and a little more, not for a second copy beside it.
        const QString script = u"mount -t tmpfs -o size=%1k tmpfs \"$1\" && mkdir \"$1/data\" "
                               "&& cp \"$2\" \"$1/data/\" && \"$3\" store resave --data-dir \"$1/data\"; "
                               "status=$?; cmp -s \"$2\" \"$1/data/library.json\" || status=99; exit $status"_s.arg(
                                   library.size() * 3 / 2 / 1024);
        QVERIFY(QDir().mkpath(dir.filePath(u"mnt"_s)));
        QProcess run;
        // After -c and the script, the word sh becomes $0, so the mount point is $1, the original
        // $2 and the executable $3. The -r option maps the user to root in a new user namespace,
        // which permits the mount; -m keeps that mount out of sight of the rest of the system, and
        // it goes away with the shell.
        run.start(u"unshare"_s,
            {u"-rm"_s, u"sh"_s, u"-c"_s, script, u"sh"_s, dir.filePath(u"mnt"_s), original.fileName(),
                QStringLiteral(VIDARIUM_CLI_PATH)});
        QVERIFY(run.waitForFinished(60'000));
        const QByteArray err = run.readAllStandardError();
        // Has to be checked before the exit code: a failed mount also stops the chain before the
        // copy, so cmp finds no file and the status becomes 99.
        if (err.contains("unshare:") || err.contains("mount:"))
            QSKIP(qPrintable(u"no mount namespace of our own here: "_s + QString::fromUtf8(err)));
        // The script passes on the executable's own status, unless cmp sees a difference and turns
        // it into 99.
        QCOMPARE(run.exitCode(), 1); // failed, and the old file is still whole
        QCOMPARE(err, QByteArray("vidarium-cli: Could not save library.json: No space left on device\n"));
#endif
    }

    void versionFromTheBuildSetting()
    {
        const Run run = cli({u"--version"_s});
        QCOMPARE(run.exitCode, 0);
        // A literal, so a new version number has to be changed here as well.
        QCOMPARE(run.out, QByteArray("Vidarium 1.1.0+8\n"));
    }

    void helpGoesToStandardOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("top") << QStringList{u"--help"_s};
        QTest::newRow("store") << QStringList{u"store"_s, u"--help"_s};
        QTest::newRow("store dump") << QStringList{u"store"_s, u"dump"_s, u"--help"_s};
    }

    // Help that was asked for exits with 0 on standard output, while the same usage text for a
    // missing command goes to standard error with 2.
    void helpGoesToStandardOutput()
    {
        QFETCH(QStringList, args);
        const Run run = cli(args);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith("Usage: vidarium-cli"));
    }
};

VIDARIUM_TEST_MAIN(TestCliStore)
#include "tst_cli_store.moc"
