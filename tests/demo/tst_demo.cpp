// The demo's sample library and its stand-in services must agree: every sample title is found,
// with its poster, by the real vidarium-cli against the real stand-in.
#include "../cli/cli_run.h"
#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

// One test drives three stages through separate processes: the demo program writes a media tree, a
// second run of it serves HTTP, and the command line program adds the tree and scans it. The order
// matters, because the scan needs both the address the server prints and a data directory that
// already knows the folder. The number of files counted on disk is kept until the end, to be
// compared with the files the scan reports.
class TestDemo : public QObject {
    Q_OBJECT

private slots:
    void everySampleTitleIsIdentified()
    {
        QTemporaryDir root;
        const QString media = root.filePath(u"Videos"_s);
        QProcess library;
        library.start(QStringLiteral(VIDARIUM_DEMO_PATH), {u"library"_s, media});
        QVERIFY(library.waitForFinished(30000));
        QCOMPARE(library.exitCode(), 0);
        int sampleFiles = 0;
        for (QDirIterator it(media, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++sampleFiles;
        QVERIFY2(sampleFiles >= 300, qPrintable(QString::number(sampleFiles)));

        QProcess services;
        services.start(QStringLiteral(VIDARIUM_DEMO_PATH), {u"serve"_s});
        QVERIFY(services.waitForStarted());
        // The server keeps running, so its first full line is awaited instead of its exit; a
        // partly received address is never read.
        QTRY_VERIFY_WITH_TIMEOUT(services.canReadLine(), 20000);
        const QString base = QString::fromUtf8(services.readLine()).trimmed();
        QVERIFY2(base.startsWith(u"http://127.0.0.1:"_s), qPrintable(base));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name :
            {u"VIDARIUM_IMDB_SUGGEST_URL"_s, u"VIDARIUM_CINEMETA_URL"_s, u"VIDARIUM_TVMAZE_URL"_s})
            environment.insert(name, base);
        // The environment starts as a copy of the machine's own, so a key set there would
        // otherwise reach the scan.
        environment.remove(u"VIDARIUM_TMDB_KEY"_s);
        const QString data = root.filePath(u"data"_s);
        QCOMPARE(runCli({u"folders"_s, u"add"_s, media, u"--data-dir"_s, data}, {}, environment).exitCode, 0);
        const CliRun scan = runCli({u"scan"_s, u"--data-dir"_s, data}, {}, environment);
        QCOMPARE(scan.exitCode, 0);
        const QList<QByteArray> lines = scan.out.trimmed().split('\n');
        QVERIFY(lines.size() >= 150);
        int files = 0;
        for (const QByteArray &line : lines) {
            // A line that is not JSON gives an empty object, whose missing status fails the check
            // below and shows the line.
            const QJsonObject item = QJsonDocument::fromJson(line).object();
            QVERIFY2(item.value(u"status"_s).toString() == u"matched"_s, line.constData());
            files += item.value(u"files"_s).toArray().size();
        }
        QCOMPARE(files, sampleFiles); // none is taken for a sample clip or a personal video
        // One line stands for one title, so 150 lines require "150 titles: 150 identified" on
        // standard error.
        const QByteArray count = QByteArray::number(lines.size());
        QVERIFY2(scan.err.contains(QByteArray(count + " titles: " + count + " identified")), scan.err.constData());

        // Their posters are served as images.
        QNetworkAccessManager network;
        QNetworkReply *poster = network.get(QNetworkRequest(QUrl(base + u"/posters/tt9100000.png"_s)));
        QTRY_VERIFY_WITH_TIMEOUT(poster->isFinished(), 10000);
        QCOMPARE(poster->error(), QNetworkReply::NoError);
        QVERIFY(poster->readAll().startsWith("\x89PNG"));
        delete poster;
        services.kill();
        // Waiting lets the killed process end before its QProcess is destroyed.
        services.waitForFinished();
    }
};

VIDARIUM_TEST_MAIN(TestDemo)
#include "tst_demo.moc"
