// vidarium-cli scan and discover when the services cannot be reached or the user presses Ctrl+C,
// with the services played by a local server named through the environment.
#include "cli_run.h"
#include "support/local_http_server.h"
#include "support/memory_vault.h"
#include "support/refused_address.h"
#include "support/test_main.h"

#include "async/blocking_wait.h"
#include "store/store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#endif

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

QProcessEnvironment servicesAt(const QUrl &base)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL"})
        environment.insert(QString::fromLatin1(name), base.toString());
    environment.remove(u"VIDARIUM_TMDB_KEY"_s);
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/vidarium-test-no-bus"_s);
    return environment;
}

// Ctrl+C as a terminal sends it. On Windows it goes to every process of a console, not to one
// process: join the program's console, ignore the event here, send it, leave again.
void pressCtrlC(qint64 pid)
{
#ifdef Q_OS_WIN
    FreeConsole();
    QVERIFY(AttachConsole(static_cast<DWORD>(pid)));
    QVERIFY(SetConsoleCtrlHandler(nullptr, TRUE));
    QVERIFY(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    FreeConsole();
#else
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGINT), 0);
#endif
}

// Programs started later take this process's Ctrl+C handling with them: take it back.
void heedCtrlCAgain()
{
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(nullptr, FALSE);
#endif
}

} // namespace

class TestCliScan : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_media;

    void film(const QString &name)
    {
        QFile file(m_media->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.resize(50 * 1024 * 1024);
    }

    // The folder is written straight into the settings: adding it through the CLI would scan.
    void configureFolder()
    {
        auto store = blockingWait(Store::at(m_data->path(), std::make_shared<MemoryVault>()));
        store->setFolders({m_media->path()});
        store->setSetupDone(true);
        blockingWait(store->saveSettings());
    }

    QStringList scanArgs() const { return {u"scan"_s, u"--data-dir"_s, m_data->path()}; }

private slots:
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        m_media = std::make_unique<QTemporaryDir>();
        for (const QString &name : {u"Heat.1995.mkv"_s, u"Ran.1985.mkv"_s, u"Alien.1979.mkv"_s})
            film(name);
        configureFolder();
    }

    void summaryAndExitStatus_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("summary");
        QTest::newRow("answers") << true << 0 << QByteArray("3 titles: 1 identified, 2 not recognised\n");
        QTest::newRow("refused") << false << 1
                                 << QByteArray("3 titles: 0 identified, 0 not recognised, 3 lookups failed (first: "
                                               "Connection refused); failed titles are looked up again at the next "
                                               "scan\n");
    }

    void summaryAndExitStatus()
    {
        QFETCH(bool, reachable);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, summary);
        LocalHttpServer server;
        server.route(u"/suggestion/h/heat.json"_s,
            {ScriptedResponse::json(R"({"d":[{"id":"tt0113277","l":"Heat","qid":"movie","rank":5,"y":1995}]})")});
        const CliRun run = runCli(scanArgs(), {}, servicesAt(reachable ? server.baseUrl() : refusedUrl()));
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.endsWith(summary), run.err.constData());
        QCOMPARE(run.err.count('\n'), 6); // off a terminal: a line per state (listing, 0/3 to 3/3), then the summary
        QCOMPARE(run.out.count('\n'), 3);
    }

    // A library folder that is gone is named on a line of its own and counted in the summary.
    void missingFolderIsToldAndCounted()
    {
        LocalHttpServer server;
        server.setFallback(ScriptedResponse::json(R"({"d":[]})"));
        auto store = blockingWait(Store::at(m_data->path(), std::make_shared<MemoryVault>()));
        const QString gone = m_media->filePath(u"Unplugged"_s);
        store->setFolders({m_media->path(), gone});
        blockingWait(store->saveSettings());
        const CliRun run = runCli(scanArgs(), {}, servicesAt(server.baseUrl()));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(", 1 library folder not found"), run.err.constData());
        const QByteArray told = "Library folder not found: " + QDir::toNativeSeparators(gone).toUtf8() + '\n';
        QVERIFY2(run.err.endsWith(told), run.err.constData());
    }

    void ctrlCAbortsTheLookupsAndSaves_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("scan") << u"scan"_s;
        QTest::newRow("discover") << u"discover"_s;
    }

    void ctrlCAbortsTheLookupsAndSaves()
    {
        QFETCH(QString, command);
        LocalHttpServer server;
        server.route(u"/suggestion/h/heat.json"_s,
            {ScriptedResponse::json(R"({"d":[{"id":"tt0113277","l":"Heat","qid":"movie","rank":5,"y":1995}]})")});
        auto stalled = ScriptedResponse::status(200);
        stalled.stall = true;
        server.setFallback(stalled);
        QProcess process;
        process.setProcessEnvironment(servicesAt(server.baseUrl()));
        QStringList args{command, u"--data-dir"_s, m_data->path()};
        if (command == u"discover")
            args << u"--root"_s << m_media->path();
        // Ctrl+C once the other two lookups hang (the matched title also asks for its details).
        QObject::connect(&server, &LocalHttpServer::requestReceived, &process, [&server, &process] {
            if (server.requests().size() == 4)
                pressCtrlC(process.processId());
        });
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(QStringLiteral(VIDARIUM_CLI_PATH), args);
        // Far below the 41 s each hanging lookup would take.
        const bool ended = finished.wait(15000);
        heedCtrlCAgain();
        QVERIFY(ended);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 130);
        QVERIFY(fromTextStream(process.readAllStandardError()).endsWith("Cancelled.\n"));
        QFile saved(m_data->filePath(u"library.json"_s));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("tt0113277")); // what was identified is kept
    }

    // Each title's line says how it was identified; the ids used and the .nfo files that gave
    // nothing are told after the summary.
    void matchedByAndWhatTheIdsDid()
    {
        QVERIFY(QDir(m_media->path()).mkpath(u"Pelican (2001)"_s));
        QVERIFY(QDir(m_media->path()).mkpath(u"Broken"_s));
        film(u"Pelican (2001)/Pelican.2001.mkv"_s);
        film(u"Broken/Broken.2002.mkv"_s);
        QFile nfo(m_media->filePath(u"Pelican (2001)/movie.nfo"_s));
        QVERIFY(nfo.open(QIODevice::WriteOnly));
        nfo.write(R"(<movie><uniqueid type="imdb" default="true">tt0133093</uniqueid></movie>)");
        nfo.close();
        QFile large(m_media->filePath(u"Broken/movie.nfo"_s));
        QVERIFY(large.open(QIODevice::WriteOnly));
        large.write("<movie><id>tt0133093</id>" + QByteArray(2 * 1024 * 1024, ' ') + "</movie>");
        large.close();
        LocalHttpServer server;
        server.route(u"/suggestion/h/heat.json"_s,
            {ScriptedResponse::json(R"({"d":[{"id":"tt0113277","l":"Heat","qid":"movie","rank":5,"y":1995}]})")});
        server.route(u"/meta/movie/tt0133093.json"_s,
            {ScriptedResponse::json(R"({"meta":{"name":"The Matrix","imdbRating":"8.7","year":"1999"}})")});

        const CliRun run = runCli(scanArgs(), {}, servicesAt(server.baseUrl()));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(R"("id":"tt0133093")") && run.out.contains(R"("matchedBy":"movie.nfo"})"),
            run.out.constData());
        QVERIFY2(run.out.contains(R"("matchedBy":"search"})"), run.out.constData());
        QCOMPARE(run.out.count("matchedBy"), 2); // not for the titles that are not identified
        for (const RecordedRequest &request : server.requests())
            QVERIFY2(!request.path.startsWith(u"/suggestion/p/"_s), qPrintable(request.path)); // no search
        QVERIFY2(run.err.contains("1 title identified by an id beside its files ("), run.err.constData());
        const QByteArray skipped = "1 .nfo file skipped ("
            + QDir::toNativeSeparators(m_media->filePath(u"Broken/movie.nfo"_s)).toUtf8() + ": larger than 1 MiB)";
        QVERIFY2(run.err.contains(skipped), run.err.constData());
    }

    void discoverSaysWhyNothingIsProposed()
    {
        const CliRun run = runCli({u"discover"_s, u"--data-dir"_s, m_data->path(), u"--root"_s, m_media->path()}, {},
            servicesAt(refusedUrl()));
        QCOMPARE(run.exitCode, 1); // not one lookup succeeded
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.endsWith("No folder to propose: 3 videos found, 3 large enough to check (files under 30 MiB, "
                                  "phone clips, screen recordings and tutorials are left out), 3 titles checked, 3 "
                                  "lookups failed (first: Connection refused)\n"),
            run.err.constData());
        QVERIFY(runCli({u"discover"_s, u"--help"_s}).out.contains("30 MiB"));
    }
};

VIDARIUM_TEST_MAIN(TestCliScan)
#include "tst_cli_scan.moc"
