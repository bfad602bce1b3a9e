// Starts the real program on the offscreen platform, in a home of its own, and looks at what its
// first frame shows.
#include "settings/settings.h"
#include "store/data_folder_lock.h"
#include "support/local_http_server.h"
#include "support/test_main.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QRgb surface = 0xFF15110F;
constexpr QRgb primary = 0xFFFD6F10; // the library page's wordmark
constexpr QRgb error = 0xFFFFB4AB; // the start-failure page's heading

// Pixels within a hair of `colour`: the solid inside of text drawn in it.
qsizetype pixelsNear(const QImage &image, QRgb colour)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const auto near = [](int a, int b) { return std::abs(a - b) <= 6; };
    qsizetype count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (near(qRed(line[x]), qRed(colour)) && near(qGreen(line[x]), qGreen(colour))
                && near(qBlue(line[x]), qBlue(colour)))
                ++count;
        }
    }
    return count;
}

QProcessEnvironment programEnvironment(const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u".local/share"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u".cache"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u".config"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, home.path());
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + home.filePath(u"no-bus"_s));
    return environment;
}

} // namespace

class TestHost : public QObject {
    Q_OBJECT

private slots:
    void versionIsPrinted()
    {
        QProcess program;
        program.start(QStringLiteral(VIDARIUM_EXECUTABLE), {u"--version"_s});
        QVERIFY(program.waitForFinished(30'000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray("Vidarium 1.1.0+8\n"));
    }

    // A second start of the same data folder asks the running window to come to the front and
    // ends; the first one answers that it did and keeps running.
    void secondStartRaisesTheFirst()
    {
        QTemporaryDir home;
        const QProcessEnvironment environment = programEnvironment(home);
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(VIDARIUM_EXECUTABLE), {});
        QVERIFY(first.waitForStarted());
        // The first is running once it has written its process id into the folder's lock;
        // a second start before that would race it for the folder.
        const QString dataFolder = home.filePath(u".local/share/"_s) + vidarium::settings::companyName() + u'/'
            + vidarium::settings::productName();
        const auto firstHoldsTheFolder = [&] {
            QFile lock(dataFolder + u"/vidarium.lock"_s);
            return lock.open(QIODevice::ReadOnly) && lock.readAll() == QByteArray::number(first.processId()) + '\n';
        };
        QTRY_VERIFY_WITH_TIMEOUT(firstHoldsTheFolder(), 30'000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(VIDARIUM_EXECUTABLE), {});
        QVERIFY(second.waitForFinished(30'000));
        const QByteArray errors = second.readAllStandardError();
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, errors.constData());
        QVERIFY2(!errors.contains("in use"), errors.constData());
        QCOMPARE(first.state(), QProcess::Running);

        // The first still holds its data folder.
        QVERIFY(!vidarium::DataFolderLock::tryAcquire(dataFolder));
        first.terminate();
        QVERIFY(first.waitForFinished(30'000));
    }

    // Asked to end while a lookup of the first scan waits on a service that never answers, the
    // program closes its window and leaves normally: the scan is abandoned, the stored files stay
    // whole and no temporary file is left behind.
    void quitDuringScan_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("session ends (SIGTERM)") << SIGTERM;
        QTest::newRow("Ctrl+C in the terminal (SIGINT)") << SIGINT;
        QTest::newRow("terminal closed (SIGHUP)") << SIGHUP;
    }

    void quitDuringScan()
    {
        QFETCH(int, signal);
        vidarium::test::LocalHttpServer server;
        QVERIFY(server.isListening());
        vidarium::test::ScriptedResponse stall;
        stall.stall = true;
        server.setFallback(stall);

        QTemporaryDir home;
        QTemporaryDir media;
        QFile video(media.filePath(u"The Matrix (1999).mkv"_s));
        QVERIFY(video.open(QIODevice::WriteOnly));
        video.write(QByteArray(4096, 'x'));
        video.close();
        const QString dataFolder = home.filePath(u".local/share/"_s) + vidarium::settings::companyName() + u'/'
            + vidarium::settings::productName();
        QVERIFY(QDir().mkpath(dataFolder));
        const QJsonObject settings{{u"folders"_s, QJsonArray{media.path()}}, {u"setupDone"_s, true}};
        QFile settingsFile(dataFolder + u"/settings.json"_s);
        QVERIFY(settingsFile.open(QIODevice::WriteOnly));
        settingsFile.write(QJsonDocument(settings).toJson());
        settingsFile.close();

        QProcessEnvironment environment = programEnvironment(home);
        for (const char *name : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL",
                 "VIDARIUM_TMDB_API_URL", "VIDARIUM_TMDB_IMAGE_URL"})
            environment.insert(QString::fromLatin1(name), server.baseUrl().toString());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VIDARIUM_EXECUTABLE), {});
        QVERIFY(program.waitForStarted());
        // The first scan is identifying: its lookup reached the service and waits for an answer.
        QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), 30'000);
        QCOMPARE(program.state(), QProcess::Running);

        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        if (!program.waitForFinished(30'000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("The program did not end within 30 s of being asked to.");
        }
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, errors.constData());

        const QStringList left = QDir(dataFolder).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.filter(u".tmp"_s).isEmpty(), qPrintable(left.join(u", "_s)));
        QVERIFY2(!left.contains(u"settings.json.bad"_s), qPrintable(left.join(u", "_s)));
        QVERIFY(settingsFile.open(QIODevice::ReadOnly));
        QJsonParseError parsed;
        const QJsonDocument stored = QJsonDocument::fromJson(settingsFile.readAll(), &parsed);
        QCOMPARE(parsed.error, QJsonParseError::NoError);
        QCOMPARE(stored.object().value(u"folders"_s), settings.value(u"folders"_s));
        QCOMPARE(stored.object().value(u"setupDone"_s), QJsonValue(true));
        QFile library(dataFolder + u"/library.json"_s);
        if (library.exists()) { // a scan saves only what it learned; this one learned nothing
            QVERIFY(library.open(QIODevice::ReadOnly));
            QVERIFY(QJsonDocument::fromJson(library.readAll(), &parsed).isObject());
            QCOMPARE(parsed.error, QJsonParseError::NoError);
        }
    }

    void firstFrame_data()
    {
        QTest::addColumn<bool>("blockDataFolder");
        QTest::addColumn<QRgb>("shown");
        QTest::addColumn<QRgb>("absent");
        QTest::addColumn<QRgb>("topLeft");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        const QSize wide(1920, 1080);
        const QSize first(1280, 820);
        QTest::newRow("setup page on a first run") << false << primary << error << surface << wide << first;
        QTest::newRow("data folder cannot be created") << true << error << primary << surface << wide << first;
        // Too small for the first size: the window takes the whole screen instead of running off it.
        QTest::newRow("1366 × 768") << false << primary << error << surface << QSize(1366, 768) << QSize(1366, 768);
        QTest::newRow("1024 × 768") << false << primary << error << surface << QSize(1024, 768) << QSize(1024, 768);
        // Never smaller than the library page works in.
        QTest::newRow("smaller than the smallest window")
            << false << primary << error << surface << QSize(500, 400) << QSize(600, 480);
    }

    void firstFrame()
    {
        QFETCH(bool, blockDataFolder);
        QFETCH(QRgb, shown);
        QFETCH(QRgb, absent);
        QFETCH(QRgb, topLeft);
        QFETCH(QSize, screen);
        QFETCH(QSize, window);

        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString screens = home.filePath(u"screens.json"_s);
        {
            QFile config(screens);
            QVERIFY(config.open(QIODevice::WriteOnly));
            config.write(QJsonDocument(QJsonObject{{u"screens"_s,
                                           QJsonArray{QJsonObject{{u"name"_s, u"screen"_s}, {u"x"_s, 0}, {u"y"_s, 0},
                                               {u"width"_s, screen.width()}, {u"height"_s, screen.height()},
                                               {u"logicalDpi"_s, 96}, {u"dpr"_s, 1}}}}})
                             .toJson());
        }
        QString dataHome = home.filePath(u".local/share"_s);
        QVERIFY(QDir().mkpath(dataHome));
        if (blockDataFolder) {
            // A regular file where a folder has to be: no folder can be made below it, even as root.
            QFile blocker(home.filePath(u"blocker"_s));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            dataHome = blocker.fileName() + u"/share"_s;
        }
        const QString snapshot = home.filePath(u"first-frame.png"_s);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + screens);
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_DATA_HOME"_s, dataHome);
        environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u".cache"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u".config"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, home.path());
        // A session bus that leads nowhere: the program cannot reach anybody's keyring.
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + home.filePath(u"no-bus"_s));
        environment.insert(u"VIDARIUM_FIRST_FRAME_SNAPSHOT"_s, snapshot);

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VIDARIUM_EXECUTABLE), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        if (!program.waitForFinished(60'000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("The program did not close its window within 60 s.");
        }
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, errors.constData());
        // QML warnings name their file; the shell and its pages must load cleanly.
        QVERIFY2(!errors.contains("qrc:/"), errors.constData());

        const QImage image(snapshot);
        QVERIFY2(!image.isNull(), errors.constData());
        QCOMPARE(image.size(), window);
        QCOMPARE(QColor::fromRgba(image.pixel(4, 4)), QColor::fromRgba(topLeft));
        QCOMPARE(QColor::fromRgba(image.pixel(window.width() - 5, window.height() - 5)), QColor::fromRgba(surface));
        QVERIFY(pixelsNear(image, shown) > 0);
        QCOMPARE(pixelsNear(image, absent), 0);

        if (!blockDataFolder) {
            const QString dataFolder =
                dataHome + u'/' + vidarium::settings::companyName() + u'/' + vidarium::settings::productName();
            QVERIFY2(QFileInfo(dataFolder).isDir(), qPrintable(dataFolder));
        }
    }

    // Told to wait for the wall, the snapshot is the first frame that shows it: the library's one
    // title is a card, where the first frame drawn shows the page while its scan lists the files.
    // Told to wait for an item that never shows, the window stays open.
    void firstFrameWaitsForTheNamedItem_data()
    {
        QTest::addColumn<QString>("awaited");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("the wall") << u"wall"_s << true;
        QTest::newRow("the welcome, hidden beside folders") << u"welcome"_s << false;
    }
    void firstFrameWaitsForTheNamedItem()
    {
        QFETCH(QString, awaited);
        QFETCH(bool, drawn);
        vidarium::test::LocalHttpServer server; // every lookup fails at once: the title is unrecognised
        server.setFallback(vidarium::test::ScriptedResponse::status(400));
        QTemporaryDir home;
        QTemporaryDir media;
        QVERIFY(QFile(media.filePath(u"The Matrix (1999).mkv"_s)).open(QIODevice::WriteOnly));
        const QString dataFolder = home.filePath(u".local/share/"_s) + vidarium::settings::companyName() + u'/'
            + vidarium::settings::productName();
        QVERIFY(QDir().mkpath(dataFolder));
        QFile settingsFile(dataFolder + u"/settings.json"_s);
        QVERIFY(settingsFile.open(QIODevice::WriteOnly));
        settingsFile.write(
            QJsonDocument(QJsonObject{{u"folders"_s, QJsonArray{media.path()}}, {u"setupDone"_s, true}}).toJson());
        settingsFile.close();
        const QString snapshot = home.filePath(u"first-frame.png"_s);

        QProcessEnvironment environment = programEnvironment(home);
        for (const char *name : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL",
                 "VIDARIUM_TMDB_API_URL", "VIDARIUM_TMDB_IMAGE_URL"})
            environment.insert(QString::fromLatin1(name), server.baseUrl().toString());
        environment.insert(u"VIDARIUM_FIRST_FRAME_SNAPSHOT"_s, snapshot);
        environment.insert(u"VIDARIUM_FIRST_FRAME_WAIT_FOR"_s, awaited);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VIDARIUM_EXECUTABLE), {});
        QVERIFY(program.waitForStarted());
        if (!drawn) {
            // Its scan looked the title up and the page has drawn frames since; still no snapshot.
            QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), 30'000);
            QTest::qWait(1500);
            QCOMPARE(program.state(), QProcess::Running);
            QVERIFY(!QFileInfo::exists(snapshot));
            program.terminate();
            QVERIFY(program.waitForFinished(30'000));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 60'000);
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitCode(), 0);
        const QImage image(snapshot);
        QVERIFY2(!image.isNull(), errors.constData());
        // Saved once: frames queued behind the saved one do not try again on the closed window.
        QVERIFY2(!errors.contains("Could not save"), errors.constData());
        // Inside the first card's poster, below the toolbar and the folders strip.
        QVERIFY(QColor::fromRgba(image.pixel(100, 300)) != QColor::fromRgba(surface));
    }
};

VIDARIUM_TEST_MAIN(TestHost)
#include "tst_host.moc"
