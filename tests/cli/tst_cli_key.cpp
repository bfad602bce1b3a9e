// vidarium-cli key: the real executable, TMDB played by a local server, the key kept in the test
// keyring.
#include "cli_run.h"
#include "support/keyring.h"
#include "support/local_http_server.h"
#include "support/test_main.h"
#include "support/tmdb_key_answers.h"

#include <QTemporaryDir>

using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray goodKey = "0123456789abcdef0123456789abcdef";
const QByteArray badKey = "fedcba9876543210fedcba9876543210";

} // namespace

class TestCliKey : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<QTemporaryDir> m_data;
    QByteArray m_printed; // everything the program wrote in this test

    // TMDB accepts only the good key.
    void answerTmdb()
    {
        m_server->route(u"/3/configuration"_s, {});
        connect(m_server.get(), &LocalHttpServer::requestReceived, this, [this](const RecordedRequest &request) {
            const bool good = request.query.queryItemValue(u"api_key"_s) == QString::fromLatin1(goodKey);
            m_server->route(u"/3/configuration"_s,
                {good ? keyTestAnswer(200) : ScriptedResponse::json(R"({"success":false})", 401)});
        });
    }

    CliRun cli(QStringList args, const QByteArray &input = {}, bool keyring = true)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VIDARIUM_TMDB_API_URL"_s, m_server->baseUrl().toString());
        environment.remove(u"VIDARIUM_TMDB_KEY"_s);
        if (!keyring)
            environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/vidarium-test-no-bus"_s);
        args << u"--data-dir"_s << m_data->path();
        const CliRun run = runCli(args, input, environment);
        m_printed += run.out + run.err;
        return run;
    }

    bool stored() { return cli({u"store"_s, u"dump"_s}).out.contains("\"hasTmdbKey\": true"); }

private slots:
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        m_data = std::make_unique<QTemporaryDir>();
        m_printed.clear();
        answerTmdb();
    }

    void cleanup()
    {
        // A key left behind by a failure would be seen by the next test that runs the program: on
        // Windows the credential store is the prefix's one, shared by every test.
        if (QTest::currentTestFailed())
            cli({u"key"_s, u"remove"_s});
        // The key never appears in any output.
        QVERIFY(!m_printed.contains(goodKey));
        QVERIFY(!m_printed.contains(badKey));
    }

    void setTestAndRemove()
    {
        VIDARIUM_REQUIRE_PRIVATE_KEYRING();

        const CliRun rejected = cli({u"key"_s, u"set"_s}, badKey + '\n');
        QCOMPARE(rejected.exitCode, 1);
        QVERIFY2(rejected.err.contains("TMDB rejected this key."), rejected.err.constData());
        QVERIFY(!stored());

        // Blanks around it are not part of it; TMDB is asked at the configured address.
        const CliRun accepted = cli({u"key"_s, u"set"_s}, "  " + goodKey + " \r\n");
        QCOMPARE(accepted.exitCode, 0);
        QVERIFY(accepted.out.startsWith("Key works!"));
        QCOMPARE(m_server->requestsTo(u"/3/configuration"_s).last().query.queryItemValue(u"api_key"_s),
            QString::fromLatin1(goodKey));
        QVERIFY(stored());
        {
            // Closed before the next save: on Windows a file held open cannot be replaced.
            QFile settings(m_data->filePath(u"settings.json"_s));
            QVERIFY(settings.open(QIODevice::ReadOnly));
            QVERIFY(!settings.readAll().contains(goodKey)); // only in the protected storage
        }

        m_server->clearRequests();
        const CliRun tested = cli({u"key"_s, u"test"_s});
        QCOMPARE(tested.exitCode, 0);
        QCOMPARE(tested.out, QByteArray("Key works!\n"));
        QCOMPARE(m_server->requestsTo(u"/3/configuration"_s).size(), 1); // the stored key was tested

        const CliRun removed = cli({u"key"_s, u"remove"_s});
        QVERIFY2(removed.exitCode == 0, removed.err.constData());
        QVERIFY(!stored());
        const CliRun none = cli({u"key"_s, u"test"_s});
        QCOMPARE(none.exitCode, 1);
        QVERIFY(none.err.contains("No TMDB key is stored."));
    }

    void failuresStoreNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("stderrHas");
        QTest::newRow("no input") << QStringList{u"set"_s} << QByteArray() << 1 << QByteArray("No key given");
        QTest::newRow("only blanks") << QStringList{u"set"_s} << QByteArray(" \t\n") << 1 << QByteArray("No key given");
        QTest::newRow("key as an argument") << QStringList{u"set"_s, QString::fromLatin1(goodKey)} << QByteArray() << 2
                                            << QByteArray("the key is read from standard input");
        QTest::newRow("no action") << QStringList() << QByteArray() << 2 << QByteArray("Usage: vidarium-cli key");
        QTest::newRow("unknown action") << QStringList{u"show"_s} << QByteArray() << 2
                                        << QByteArray("unknown key action: show");
    }

    void failuresStoreNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, stderrHas);
        const CliRun run = cli(QStringList{u"key"_s} + args, input, false);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(stderrHas), run.err.constData());
        QVERIFY(m_server->requests().isEmpty()); // TMDB is not even asked
        QVERIFY(!QFile::exists(m_data->filePath(u"settings.json"_s)));
    }
};

VIDARIUM_TEST_MAIN(TestCliKey)
#include "tst_cli_key.moc"
