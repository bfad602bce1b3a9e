// Start-up without screens: which stored states start the first scan.
#include "library/listing_cache.h"
#include "library_fixture.h"
#include "startup/startup.h"
#include "support/test_main.h"

#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void firstScan_data()
    {
        QTest::addColumn<QByteArray>("settings"); // empty: a fresh data folder
        QTest::addColumn<bool>("scans");
        QTest::newRow("fresh data folder") << QByteArray() << false;
        QTest::newRow("setup done, no folders") << QByteArray(R"({"folders":[],"setupDone":true})") << false;
        QTest::newRow("folders, setup not done") << QByteArray(R"({"folders":["MEDIA"],"setupDone":false})") << false;
        QTest::newRow("setup done, folders")
            << QByteArray(R"({"folders":["MEDIA","MEDIA/x"],"setupDone":true})") << true;
    }

    void firstScan()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, scans);
        QTemporaryDir data;
        QTemporaryDir media;
        if (!settings.isEmpty()) {
            QFile file(data.filePath(u"settings.json"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings.replace("MEDIA", media.path().toUtf8()));
        }
        StartupOptions options;
        options.dataDirectory = data.path();
        const auto library = blockingWait(startLibrary(options));
        // A first scan started (its generation) or none did.
        QCOMPARE(library->generation(), scans ? 1 : 0);
        QTRY_VERIFY_WITH_TIMEOUT(!library->scanning(), 10000);
        QCOMPARE(QFile::exists(data.filePath(u"library.json"_s)), scans); // only a scan saves
    }

    // The first scan keeps its listing in the cache folder it is given; a start on a data folder of
    // its own keeps none in the user's cache folder unless told where. The next start shows it
    // unless told only to keep it (the command line).
    void listingKeptWhereTold_data()
    {
        QTest::addColumn<bool>("cacheFolderGiven");
        QTest::addColumn<bool>("shown");
        QTest::newRow("cache folder given") << true << true;
        QTest::newRow("kept, not shown") << true << false;
        QTest::newRow("none given") << false << true;
    }

    void listingKeptWhereTold()
    {
        QFETCH(bool, cacheFolderGiven);
        QFETCH(bool, shown);
        QTemporaryDir data;
        QTemporaryDir media;
        QTemporaryDir cache;
        QFile movie(media.filePath(u"Heat.1995.mkv"_s));
        QVERIFY(movie.open(QIODevice::WriteOnly));
        movie.close();
        QFile file(data.filePath(u"settings.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(R"({"folders":["MEDIA"],"setupDone":true})").replace("MEDIA", media.path().toUtf8()));
        file.close();
        StartupOptions options;
        options.dataDirectory = data.path();
        if (cacheFolderGiven)
            options.cacheDirectory = cache.path();
        {
            const auto library = blockingWait(startLibrary(options));
            QTRY_VERIFY_WITH_TIMEOUT(!library->scanning(), 10000);
        }
        const QString userCache = defaultListingCacheFolder() + u'/' + QStringView(listingCacheName);
        QVERIFY(!QFile::exists(userCache));
        const std::optional<CachedListing> kept =
            readListingCache(cache.filePath(QStringView(listingCacheName).toString()));
        QCOMPARE(kept.has_value(), cacheFolderGiven);
        if (!kept)
            return;
        QCOMPARE(kept->folders, QStringList{media.path()});
        QCOMPARE(kept->listed.value(0).value(0).path, movie.fileName());

        // The next start shows it before it lists the folder again.
        options.firstScan = false;
        options.showKeptListing = shown;
        const auto library = blockingWait(startLibrary(options));
        qsizetype shownWhileListing = 0;
        connect(library.get(), &Library::changed, this, [&] {
            if (library->messageText() == u"Looking for video files…"_s)
                shownWhileListing = std::max(shownWhileListing, library->items().size());
        });
        library->startScan();
        QTRY_VERIFY_WITH_TIMEOUT(!library->scanning(), 10000);
        QCOMPARE(shownWhileListing, shown ? 1 : 0);
        QCOMPARE(library->items().size(), 1);
    }

    // The first scan's failure (its final save) is told to whoever listens, not dropped.
    void aFailedFirstScanIsTold()
    {
        QTemporaryDir root;
        QTemporaryDir media;
        const QString data = root.filePath(u"data"_s);
        QVERIFY(QDir().mkpath(data));
        QFile settings(data + u"/settings.json"_s);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(QByteArray(R"({"folders":["MEDIA"],"setupDone":true})").replace("MEDIA", media.path().toUtf8()));
        settings.close();
        StartupOptions options;
        options.dataDirectory = data;
        options.firstScan = false;
        const auto library = blockingWait(startLibrary(options));
        QSignalSpy failed(library.get(), &Library::scanFailed);
        // Saves fail from now on: the data folder becomes a plain file (modes do not stop root).
        QVERIFY(QDir(data).removeRecursively());
        QFile blocker(data);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QVERIFY(startFirstScan(library));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        QVERIFY(!failed.first().first().toString().isEmpty()); // the store's own words
        QVERIFY(!library->scanning());
    }

    void unreachableDataFolderFails()
    {
        QTemporaryDir home;
        QFile blocker(home.filePath(u"file"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName() + u"/below"_s));
        bool failed = false;
        try {
            blockingWait(startLibrary());
        } catch (const FileSystemError &) {
            failed = true;
        }
        qputenv("XDG_DATA_HOME", saved);
        QVERIFY(failed);
    }
};

VIDARIUM_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
