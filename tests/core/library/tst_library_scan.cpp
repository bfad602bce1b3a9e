// The scan pipeline on folders made by the test, with a scripted provider in place of the services.
#include "clock/clock.h"
#include "library_fixture.h"
#include "providers/keyless/keyless_provider.h"
#include "providers/tmdb/tmdb_provider.h"
#include "support/raw_names.h"
#include "support/test_main.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>

#include <vector>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

class TestLibraryScan : public QObject {
    Q_OBJECT

    std::optional<clock::ScopedYear> m_year;

private slots:
    void init() { m_year.emplace(2025); }
    void cleanup() { m_year.reset(); }

    void listingRules()
    {
        LibraryFixture f;
        f.folder(u"Movies"_s);
        f.file(u"Movies/The.Matrix.1999.mkv"_s);
        f.file(u"Movies/.Hidden.Movie.2001.mkv"_s);
        f.file(u"Movies/notes.txt"_s);
        f.file(u"Movies/Heat.1995.Sample.mkv"_s, 100 * MiB); // a sample clip
        f.file(u"Movies/Alien.1979.Sample.mkv"_s, 500 * MiB); // too big for one
        f.file(u"Movies/Samples/Up.2009.mkv"_s, 10 * MiB); // "samples" is another word
        f.file(u"Movies/.cache/Ran.1985.mkv"_s); // only the file's own name counts
        const QString elsewhere = f.file(u"Elsewhere/Jaws.1975.mkv"_s);
        QVERIFY(QFile::link(elsewhere, f.path(u"Movies/Jaws.1975.mkv"_s)));
        QVERIFY(QFile::link(f.path(u"Elsewhere"_s), f.path(u"Movies/Linked"_s)));

        f.scan();
        QStringList found = f.keys();
        found.sort();
        QCOMPARE(found,
            (QStringList{u"movie|alien|1979"_s, u"movie|ran|1985"_s, u"movie|the matrix|1999"_s, u"movie|up|2009"_s}));
        const GroupPtr matrix = f.group(u"movie|the matrix|1999"_s);
        QCOMPARE(matrix->files.size(), 1);
        QCOMPARE(matrix->files.first().size, 700 * MiB);
        QVERIFY(!matrix->files.first().strict);
    }

    void pathsAsTheFileSystemGivesThem()
    {
        LibraryFixture f;
        const QString movies = f.folder(u"Movies"_s);
        // A name that begins with U+FEFF: a decoder that takes it for a byte-order mark names
        // another file, which could be neither played nor moved.
        const QString marked = f.file(u"Movies/\uFEFFHeat.1995.mkv"_s);
        // Names that are not UTF-8: files, and a file below a folder whose name is not.
        const QByteArray base = QFile::encodeName(movies);
        RawNames raw;
        QVERIFY(raw.file(base + "/Caf\xE9.Society.2016.mkv", 700 * MiB));
        QVERIFY(raw.file(base + "/Bad\xFF\xFEName.2001.mkv", 700 * MiB));
        QVERIFY(raw.file(base + "/Old\xC3(Dir/Film.2002.mkv", 700 * MiB));
        QVERIFY(raw.file(base + "/notes\xFF.txt")); // no video: nobody misses it
        QVERIFY(raw.file(base + "/.hidden\xFF.mkv")); // hidden, as any name beginning with "."
        f.scan();
        QCOMPARE(f.keys(), QStringList{u"movie|heat|1995"_s});
        QCOMPARE(f.group(u"movie|heat|1995"_s)->files.first().path, marked);

        const SkippedNames &skipped = f.library->skippedNames();
        QCOMPARE(skipped.count, 3);
        const QStringList readable{movies + u"/Caf\\xE9.Society.2016.mkv"_s, movies + u"/Bad\\xFF\\xFEName.2001.mkv"_s,
            movies + u"/Old\\xC3(Dir/Film.2002.mkv"_s};
        QVERIFY2(readable.contains(skipped.first), qPrintable(skipped.first));

        // A scan that finds none forgets the count.
        f.store->setFolders({f.folder(u"Clean"_s)});
        f.scan();
        QCOMPARE(f.library->skippedNames(), SkippedNames());
    }

    // Below a folder whose path is longer than the system lets a program open, nothing can be
    // listed or played: the scan says so, as it does of names that are not UTF-8.
    void pathsTooLongAreTold()
    {
#ifdef Q_OS_WIN
        QSKIP("made with the POSIX calls that reach below the length limit");
#else
        LibraryFixture f;
        const QString movies = f.folder(u"Movies"_s);
        f.file(u"Movies/Heat.1995.mkv"_s);
        // Made one level at a time from an open folder: no path of it is ever given whole.
        int folder = ::open(QFile::encodeName(movies).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(folder >= 0);
        const QByteArray name(200, 'd');
        // Taken apart the same way: a removal by whole paths could not reach the bottom.
        const auto removeDeep = qScopeGuard([&movies, &name] {
            std::vector<int> levels{::open(QFile::encodeName(movies).constData(), O_RDONLY | O_DIRECTORY)};
            while (levels.back() >= 0)
                levels.push_back(::openat(levels.back(), name.constData(), O_RDONLY | O_DIRECTORY));
            levels.pop_back();
            ::unlinkat(levels.back(), "Ran.1985.mkv", 0);
            for (std::size_t i = levels.size() - 1; i > 0; --i) {
                ::unlinkat(levels[i - 1], name.constData(), AT_REMOVEDIR);
                ::close(levels[i]);
            }
            ::close(levels.front());
        });
        QByteArray deep = QFile::encodeName(movies);
        for (int level = 0; level < 21; ++level) {
            QCOMPARE(::mkdirat(folder, name.constData(), 0700), 0);
            const int next = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY);
            ::close(folder);
            QVERIFY(next >= 0);
            folder = next;
            deep += '/' + name;
        }
        const int film = ::openat(folder, "Ran.1985.mkv", O_CREAT | O_WRONLY, 0600);
        QVERIFY(film >= 0);
        ::close(film);
        ::close(folder);
        f.scan();
        QCOMPARE(f.keys(), QStringList{u"movie|heat|1995"_s});
        const SkippedNames &skipped = f.library->skippedNames();
        QCOMPARE(skipped.tooLong, 1);
        QVERIFY2(skipped.firstTooLong.size() > 4095 && QString::fromUtf8(deep).startsWith(skipped.firstTooLong),
            qPrintable(skipped.firstTooLong.left(80)));
        QVERIFY(skipped.message().startsWith(
            u"1 file or folder skipped: its path is longer than the system allows (%1/ddd"_s.arg(movies)));
#endif
    }

    // A library folder that is not there (an unplugged drive) is told, not passed over; the
    // other folders are scanned as ever.
    void missingLibraryFolderIsTold()
    {
        LibraryFixture f;
        f.file(u"Movies/Heat.1995.mkv"_s);
        const QString gone = f.path(u"Unplugged"_s);
        f.store->setFolders({f.path(u"Movies"_s), gone});
        f.scan();
        QCOMPARE(f.keys(), QStringList{u"movie|heat|1995"_s});
        QCOMPARE(f.library->skippedNames().missingFolders, QStringList{gone});
        QCOMPARE(
            f.library->skippedNames().message(), u"Library folder not found: %1"_s.arg(QDir::toNativeSeparators(gone)));
    }

    // A folder holding a ".nomedia" or ".ignore" file is left out with all below it, and told.
    void markedFoldersAreLeftOut()
    {
        LibraryFixture f;
        f.folder(u"Movies"_s);
        f.file(u"Movies/Heat.1995.mkv"_s);
        f.file(u"Movies/Phone/.nomedia"_s, 0);
        f.file(u"Movies/Phone/Up.2009.mkv"_s);
        f.file(u"Movies/Phone/Below/Ran.1985.mkv"_s);
        f.file(u"Movies/Extras/.IGNORE"_s, 0);
        f.file(u"Movies/Extras/Jaws.1975.mkv"_s);
        f.file(u"Movies/Other/.nomedia.txt"_s, 0); // not the marker
        f.file(u"Movies/Other/Alien.1979.mkv"_s);
        QVERIFY(QDir().mkpath(f.path(u"Movies/Named/.nomedia"_s))); // a folder of that name marks nothing
        f.file(u"Movies/Named/Seven.1995.mkv"_s);
        f.scan();
        QStringList found = f.keys();
        found.sort();
        QCOMPARE(found, (QStringList{u"movie|alien|1979"_s, u"movie|heat|1995"_s, u"movie|seven|1995"_s}));
        const SkippedNames &skipped = f.library->skippedNames();
        QCOMPARE(skipped.marked, 2);
        QVERIFY2(skipped.firstMarked == f.path(u"Movies/Phone"_s) || skipped.firstMarked == f.path(u"Movies/Extras"_s),
            qPrintable(skipped.firstMarked));
        QCOMPARE(skipped.message(),
            u"2 folders left out: they hold a .nomedia or .ignore file (first: %1)"_s.arg(skipped.firstMarked));
    }

    void skippedNamesMessage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1 << u"1 file skipped: its name is not valid UTF-8 (/m/a\\xFF.mkv)"_s;
        QTest::newRow("several") << 3 << u"3 files skipped: their names are not valid UTF-8 (first: /m/a\\xFF.mkv)"_s;
    }

    void skippedNamesMessage()
    {
        QFETCH(int, count);
        QFETCH(QString, message);
        SkippedNames skipped;
        for (int i = 0; i < count; ++i)
            skipped.add(i == 0 ? u"/m/a\\xFF.mkv"_s : u"/m/other.mkv"_s);
        QCOMPARE(skipped.message(), message);
    }

    void aFileReachedThroughLinksIsListedOnce()
    {
        LibraryFixture f;
        const QString movies = f.folder(u"Movies"_s);
        const QString film = f.file(u"Movies/Sub/The.Matrix.1999.mkv"_s);
        // Another library folder that is a link into the first, and a loop back to it inside.
        QVERIFY(QFile::link(movies + u"/Sub"_s, f.path(u"Linked"_s)));
        QVERIFY(QFile::link(movies, movies + u"/Sub/Loop"_s));
        RawNames raw;
        QVERIFY(raw.file(QFile::encodeName(movies) + "/Sub/Caf\xE9.Society.2016.mkv", 700 * MiB));
        f.store->setFolders(f.store->settings().folders + QStringList{f.path(u"Linked"_s)});
        f.store->setFolderStrict(movies, true); // the copy from a folder that is not strict wins
        f.scan();
        QCOMPARE(f.library->skippedNames().count, 1);
        const GroupPtr matrix = f.group(u"movie|the matrix|1999"_s);
        QVERIFY(matrix);
        QCOMPARE(matrix->files.size(), 1);
        QCOMPARE(matrix->files.first().path, film); // the path it was first listed under
        QVERIFY(!matrix->files.first().strict);
    }

    void strictFolderRules()
    {
        LibraryFixture f;
        f.folder(u"Library"_s);
        f.folder(u"Library/Phone"_s, true);
        f.folder(u"Strict"_s, true);
        f.file(u"Library/Phone/Heat.1995.mkv"_s); // reachable through both folders
        f.file(u"Strict/Small.Movie.2010.mkv"_s, 25 * MiB);
        f.file(u"Library/Small.Show.2011.mkv"_s, 25 * MiB);
        f.file(u"Strict/IMG_1234.mov"_s);
        f.scan();
        const GroupPtr heat = f.group(u"movie|heat|1995"_s);
        QVERIFY(heat);
        QCOMPARE(heat->files.size(), 1);
        QVERIFY(!heat->files.first().strict); // counted once, and as not strict
        QVERIFY(!f.group(u"movie|small movie|2010"_s)); // under 30 MiB in a strict folder
        QVERIFY(f.group(u"movie|small show|2011"_s)); // the same size elsewhere is a title
        QVERIFY(!f.group(u"movie|img 1234|"_s)); // a phone clip in a strict folder
        QCOMPARE(f.provider->searchesFor(u"Small Show"_s), 1);
    }

    void oneLookupPerTitle()
    {
        LibraryFixture f;
        f.folder(u"TV"_s);
        for (int e = 1; e <= 10; ++e)
            f.file(u"TV/Breaking.Bad.S01E%1.mkv"_s.arg(e, 2, 10, QLatin1Char('0')));
        f.provider->titles[u"Breaking Bad"_s] = title(u"tt0903747"_s, u"Breaking Bad"_s, 2008, MediaKind::series);
        QSignalSpy changed(f.library.get(), &Library::changed);
        f.scan();
        QCOMPARE(f.keys(), QStringList{u"series|breaking bad|"_s});
        QCOMPARE(f.group(u"series|breaking bad|"_s)->files.size(), 10);
        QCOMPARE(f.provider->searches, QStringList{u"Breaking Bad"_s});
        QCOMPARE(f.library->done(), 1);
        QCOMPARE(f.library->total(), 1);
        QVERIFY(!f.library->scanning());
        QVERIFY(!f.library->message());
        QVERIFY(changed.size() >= 3); // listing, queue, lookup, end
        // Recorded in the store and saved.
        QCOMPARE(f.store->library().matches.value(u"series|breaking bad|"_s)->id, u"tt0903747"_s);
        QVERIFY(f.store->library().scores.contains(u"series|breaking bad|"_s));
        QVERIFY(QFile::exists(f.store->libraryFile()));
    }

    void savesEveryTenLookupsWithoutWaiting()
    {
        LibraryFixture f;
        f.folder(u"Movies"_s);
        for (int i = 0; i < 24; ++i)
            f.file(u"Movies/Film Number %1 (1999).mkv"_s.arg(i), MiB);
        f.provider->delayMs = 30;
        auto scanning = f.library->scan();
        // Written while the scan still identifies: after the first ten lookups.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(f.store->libraryFile()), 20000);
        QVERIFY(f.library->scanning());
        QVERIFY(f.library->done() >= 10);
        blockingWait(std::move(scanning));
        QCOMPARE(f.library->done(), 24);
    }

    void rescanReusesWhatIsKnown()
    {
        LibraryFixture f;
        f.folder(u"Movies"_s);
        f.file(u"Movies/Found.Movie.1999.mkv"_s);
        f.file(u"Movies/Nothing.Here.2001.mkv"_s);
        f.file(u"Movies/Broken.Title.2002.mkv"_s);
        f.provider->titles[u"Found Movie"_s] = title(u"tt1"_s, u"Found Movie"_s, 1999);
        f.provider->failing << u"Broken Title"_s;
        f.scan();
        QCOMPARE(f.group(u"movie|found movie|1999"_s)->status, ItemStatus::matched);
        QCOMPARE(f.group(u"movie|nothing here|2001"_s)->status, ItemStatus::unmatched);
        const GroupPtr broken = f.group(u"movie|broken title|2002"_s);
        QCOMPARE(broken->status, ItemStatus::error);
        QCOMPARE(broken->error, std::optional<QString>(u"HTTP 503 for the search of Broken Title"_s));
        QVERIFY(!f.store->library().scores.contains(u"movie|broken title|2002"_s)); // a failure records nothing

        f.provider->searches.clear();
        f.scan();
        // Only the failed title is asked again (all four of its queries).
        QCOMPARE(f.provider->searchesFor(u"Broken Title"_s), 1);
        QCOMPARE(f.provider->searchesFor(u"Found Movie"_s), 0);
        QCOMPARE(f.provider->searchesFor(u"Nothing Here"_s), 0);
        QCOMPARE(f.group(u"movie|nothing here|2001"_s)->status, ItemStatus::unmatched);
        QCOMPARE(
            f.group(u"movie|found movie|1999"_s)->score, f.store->library().scores.value(u"movie|found movie|1999"_s));

        // A refresh looks everything up again.
        f.provider->searches.clear();
        f.scan(true);
        QCOMPARE(f.provider->searchesFor(u"Found Movie"_s), 1);
        QCOMPARE(f.provider->searchesFor(u"Nothing Here"_s), 1);
    }

    void afterARestart()
    {
        LibraryFixture f;
        f.folder(u"Normal"_s);
        f.folder(u"Strict"_s, true);
        f.file(u"Normal/Lost.Cause.2003.mkv"_s);
        f.file(u"Strict/Hidden.Gem.2004.mkv"_s);
        f.scan();
        // Unrecognised, the strict folder's title is not shown; its score is kept.
        QCOMPARE(f.keys(), QStringList{u"movie|lost cause|2003"_s});
        QVERIFY(f.store->library().scores.contains(u"movie|hidden gem|2004"_s));
        f.library = f.makeLibrary();
        f.provider->searches.clear();
        f.scan();
        QCOMPARE(f.provider->searchesFor(u"Lost Cause"_s), 1); // has files outside strict folders
        QCOMPARE(f.provider->searchesFor(u"Hidden Gem"_s), 0);
        QCOMPARE(f.keys(), QStringList{u"movie|lost cause|2003"_s});
    }

    void storedScoresAndPinsInStrictFolders_data()
    {
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("shown");
        QTest::newRow("low stored score hides") << false << false;
        QTest::newRow("pinned shows") << true << true;
    }

    void storedScoresAndPinsInStrictFolders()
    {
        QFETCH(bool, pinned);
        QFETCH(bool, shown);
        LibraryFixture f;
        f.folder(u"Strict"_s, true);
        f.file(u"Strict/Some Title.mkv"_s);
        const QString key = u"movie|some title|"_s;
        f.store->setMatch(key, std::make_shared<const MediaInfo>(title(u"tt9"_s, u"Some Title"_s)));
        f.store->setScore(key, 30);
        if (pinned)
            f.store->pin(key);
        f.scan();
        QCOMPARE(bool(f.group(key)), shown);
        QVERIFY(f.provider->searches.isEmpty());
    }

    void noFoldersEmptiesAndSaves()
    {
        LibraryFixture f;
        f.folder(u"Movies"_s);
        f.file(u"Movies/Heat.1995.mkv"_s);
        f.scan();
        QCOMPARE(f.library->groups().size(), 1);
        f.store->setFolders({});
        QFile::remove(f.store->libraryFile());
        f.scan();
        QVERIFY(f.library->groups().isEmpty());
        QVERIFY(QFile::exists(f.store->libraryFile()));
        QVERIFY(!f.library->scanning());
    }

    void aNewerScanTakesOver()
    {
        LibraryFixture f;
        f.folder(u"Movies"_s);
        for (int i = 0; i < 12; ++i)
            f.file(u"Movies/Title Number %1 (1999).mkv"_s.arg(i));
        f.provider->delayMs = 40;
        auto first = f.library->scan();
        // Let the first scan reach its lookups, then start the second.
        QTRY_COMPARE_WITH_TIMEOUT(f.library->message().value_or(QString()), u"Identifying titles…"_s, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.provider->searches.isEmpty(), 10000);
        const int firstSearches = static_cast<int>(f.provider->searches.size());
        QVERIFY(firstSearches <= 4);
        auto second = f.library->scan();
        blockingWait(std::move(first));
        QVERIFY(f.library->scanning()); // the older scan leaves the newer one's fields alone
        blockingWait(std::move(second));
        QVERIFY(!f.library->scanning());
        QCOMPARE(f.library->done(), f.library->total());
        // What the first scan looked up stayed in the store and was not looked up again.
        QVERIFY(f.library->total() <= 12 - firstSearches + 4);
        QCOMPARE(f.library->groups().size(), 12);
    }

    void survivesItsFolderListChanging()
    {
        LibraryFixture f;
        f.folder(u"A"_s);
        f.folder(u"B"_s);
        f.file(u"A/Heat.1995.mkv"_s);
        f.file(u"B/Ran.1985.mkv"_s);
        auto scanning = f.library->scan(); // now listing the first folder
        f.store->setFolders({}); // as an edit would, before it starts its own scan
        blockingWait(std::move(scanning));
        QCOMPARE(f.library->groups().size(), 2); // the scan worked on the list it started with
        QVERIFY(!f.library->scanning());
    }

    void failingFinalSaveStillEndsTheScan()
    {
        LibraryFixture f;
        f.folder(u"Movies"_s);
        f.file(u"Movies/Heat.1995.mkv"_s);
        // A folder in the file's place: the rename over it fails.
        QVERIFY(QDir().mkpath(f.store->libraryFile() + u"/blocker"_s));
        QSignalSpy changed(f.library.get(), &Library::changed);
        bool failed = false;
        try {
            f.scan();
        } catch (const FileSystemError &) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!f.library->scanning());
        QVERIFY(!f.library->message());
        QVERIFY(!changed.isEmpty());
    }

    void providerFollowsTheKey()
    {
        LibraryFixture f;
        Library library(f.store); // the real providers, read anew at every use
        QVERIFY(dynamic_cast<KeylessProvider *>(library.provider().get()));
        f.store->setTmdbKey(u"0123456789abcdef0123456789abcdef"_s);
        QVERIFY(dynamic_cast<TmdbProvider *>(library.provider().get()));
    }

    void identifyCached_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<double>("storedScore"); // -1: none
        QTest::addColumn<double>("score");
        QTest::addColumn<bool>("online");
        QTest::newRow("pinned match") << true << true << 20.0 << 100.0 << false;
        QTest::newRow("stored score") << true << false << 40.0 << 40.0 << false;
        QTest::newRow("score without match") << false << false << 12.5 << 12.5 << false;
        QTest::newRow("match without score") << true << false << -1.0 << 100.0 << false;
        QTest::newRow("nothing known") << false << false << -1.0 << 95.0 << true;
    }

    void identifyCached()
    {
        QFETCH(bool, stored);
        QFETCH(bool, pinned);
        QFETCH(double, storedScore);
        QFETCH(double, score);
        QFETCH(bool, online);
        LibraryFixture f;
        ParsedName name;
        name.title = u"The Matrix"_s;
        name.year = 1999;
        const QString key = name.queryKey();
        if (stored)
            f.store->setMatch(key, std::make_shared<const MediaInfo>(title(u"tt0133093"_s, u"The Matrix"_s, 1999)));
        if (pinned)
            f.store->pin(key);
        if (storedScore >= 0)
            f.store->setScore(key, storedScore);
        f.provider->titles[u"The Matrix"_s] = title(u"tt0133093"_s, u"The Matrix"_s, 1999);
        Matcher matcher(f.provider);
        const Identification found = blockingWait(f.library->identifyCached(name, matcher));
        QCOMPARE(found.score, score);
        QCOMPARE(f.provider->searches.isEmpty(), !online);
        if (online)
            QCOMPARE(f.store->library().scores.value(key), 95.0);
    }
};

VIDARIUM_TEST_MAIN(TestLibraryScan)
#include "tst_library_scan.moc"
