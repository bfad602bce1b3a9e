// vidarium-cli store: the real executable against data folders made by the test.
#include "async/blocking_wait.h"
#include "cli_run.h"
#include "store/credential_vault.h"
#include "support/keyring.h"
#include "support/test_main.h"
#include "json/json_read.h"

#include <QFile>
#include <QTemporaryDir>

#include <boost/json/value.hpp>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

using Run = vidarium::test::CliRun;

Run cli(const QStringList &args)
{
    return vidarium::test::runCli(args);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCliStore : public QObject {
    Q_OBJECT

private slots:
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
        QVERIFY2(document && document->is_object(), run.out.constData());
        const boost::json::object &dump = document->get_object();

        QStringList keys;
        for (const auto &member : dump)
            keys << json::toQString(member.key());
        QCOMPARE(keys,
            (QStringList{u"directory"_s, u"folders"_s, u"strictFolders"_s, u"bookmarks"_s, u"hasTmdbKey"_s,
                u"setupDone"_s, u"matches"_s, u"pinned"_s, u"scores"_s, u"myRatings"_s}));
        QCOMPARE(json::toQString(dump.at("directory").as_string()), dir.path());
        QCOMPARE(dump.at("folders").as_array().size(), 2u);
        QCOMPARE(dump.at("hasTmdbKey").as_bool(), false);
        QCOMPARE(dump.at("setupDone").as_bool(), true);
        const auto &matches = dump.at("matches").as_object();
        QCOMPARE(matches.size(), 2u);
        QCOMPARE(json::toQString(matches.at("movie|the matrix|1999").at("title").as_string()), u"The Matrix"_s);
        QCOMPARE(matches.at("movie|the matrix|1999").as_object().size(), 10u); // the full stored form
        QVERIFY(matches.at("movie|nothing|").is_null());
        QVERIFY(dump.at("scores").at("movie|the matrix|1999").is_double()); // a real number, as stored
        QCOMPARE(dump.at("myRatings").at("tt0133093").as_int64(), 9);
    }

    void resaveRewritesAndMovesThePlainKey()
    {
        VIDARIUM_REQUIRE_PRIVATE_KEYRING();
        QTemporaryDir dir;
        writeFile(
            dir.filePath(u"settings.json"_s), R"({"folders":["/m/A"],"tmdbKey":"cli-plain-key-789","setupDone":true})");
        writeFile(dir.filePath(u"library.json"_s), R"({"scores":{"k":70}})");
        const Run run = cli({u"store"_s, u"resave"_s, u"--data-dir"_s, dir.path()});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readFile(dir.filePath(u"settings.json"_s)),
            QByteArray("{\n \"folders\": [\n  \"/m/A\"\n ],\n \"strictFolders\": [],\n \"bookmarks\": {},\n"
                       " \"setupDone\": true\n}"));
        QCOMPARE(readFile(dir.filePath(u"library.json"_s)),
            QByteArray(
                "{\n \"matches\": {},\n \"pinned\": [],\n \"scores\": {\n  \"k\": 70.0\n },\n \"myRatings\": {}\n}"));

        // The key is now only in the protected storage, and still the store's.
        const Run dump = cli({u"store"_s, u"dump"_s, u"--data-dir"_s, dir.path()});
        QCOMPARE(dump.exitCode, 0);
        QVERIFY(dump.out.contains("\"hasTmdbKey\": true"));
        QVERIFY(!dump.out.contains("cli-plain-key-789"));
        blockingWait(tmdbCredentialVault()->remove()); // leave the test keyring as it was
    }

    void failuresAndUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("stderrHas");
        QTest::newRow("no command") << QStringList() << 2 << QByteArray("Usage: vidarium-cli");
        QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << 2 << QByteArray("unknown command");
        QTest::newRow("no subcommand") << QStringList{u"store"_s} << 2 << QByteArray("dump or resave");
        QTest::newRow("unknown subcommand") << QStringList{u"store"_s, u"wipe"_s} << 2 << QByteArray("unknown store");
        QTest::newRow("option without value")
            << QStringList{u"store"_s, u"dump"_s, u"--data-dir"_s} << 2 << QByteArray("--data-dir needs a value");
        QTest::newRow("stray argument") << QStringList{u"store"_s, u"dump"_s, u"extra"_s} << 2
                                        << QByteArray("unexpected argument: extra");
        QTest::newRow("resave into a missing folder") << QStringList{u"store"_s, u"resave"_s, u"--data-dir"_s,
            u"/nonexistent/vidarium-test"_s} << 1 << QByteArray("Could not save settings.json");
    }

    void failuresAndUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, stderrHas);
        const Run run = cli(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(stderrHas), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    void versionFromTheBuildSetting()
    {
        const Run run = cli({u"--version"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("Vidarium 1.1.0+8\n"));
    }

    void helpGoesToStandardOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("top") << QStringList{u"--help"_s};
        QTest::newRow("store") << QStringList{u"store"_s, u"--help"_s};
        QTest::newRow("store dump") << QStringList{u"store"_s, u"dump"_s, u"--help"_s};
    }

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
