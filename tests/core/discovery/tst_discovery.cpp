// Discovery on trees made by the test below its temporary home, with a scripted provider.
#include "../library/library_fixture.h"
#include "clock/clock.h"
#include "discovery/discovery.h"
#include "support/raw_names.h"
#include "support/test_main.h"

#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Tests folder discovery at three levels: the search for video files on real trees below the home
// folder, the choice of folders from a hand-made list, and whole runs over a library fixture. The
// helpers build and look up paths relative to the home folder, so no expectation depends on where
// it lies. A whole run is given its starting folders first and is then started and waited for. Its
// result, progress, the provider's recorded searches and the saved library file are checked after
// that.
QString home()
{
    // cleanPath drops a trailing slash. The tests join with '/' and compare paths as plain text,
    // so a doubled slash would make equal paths differ.
    return QDir::cleanPath(qEnvironmentVariable("HOME"));
}

FoundVideo video(const QString &path, bool recognised, const QString &title = {})
{
    FoundVideo found{home() + u'/' + path, home(), 50 * MiB, recognised, std::nullopt};
    // A title passed for an unrecognised video is dropped, so the list never holds an unrecognised
    // entry with a title.
    if (recognised)
        found.title = title;
    return found;
}

// The pointer leads into the caller's list and is valid only while that list lives unchanged. The
// comparison is exact, so a parent or a subfolder of the wanted path does not count as a hit.
const DiscoveredFolder *proposal(const QList<DiscoveredFolder> &folders, const QString &relative)
{
    for (const DiscoveredFolder &folder : folders) {
        if (folder.path == home() + u'/' + relative)
            return &folder;
    }
    return nullptr;
}

} // namespace

class TestDiscovery : public QObject {
    Q_OBJECT

    std::optional<clock::ScopedYear> m_year;

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, also after a
    // failed check, so the pinned year never outlasts the test it was set for.
    void init() { m_year.emplace(2025); }
    void cleanup() { m_year.reset(); }

    void searchRules()
    {
        LibraryFixture f;
        QString deep = u"d1/d2/d3/d4/d5/d6/d7/d8"_s;
        const QString base = home() + u"/search/"_s;
        // Every file gets the same size, so in this test size can never be the reason why one is
        // found and another is not. Missing parent folders are made first, as opening a file does
        // not create them.
        const auto make = [&](const QString &relative) {
            const QString full = base + relative;
            QDir().mkpath(QFileInfo(full).absolutePath());
            QFile file(full);
            file.open(QIODevice::WriteOnly);
            file.resize(40 * MiB);
        };
        make(deep + u"/Deep.Found.2001.mkv"_s); // depth 8
        make(deep + u"/d9/Too.Deep.2002.mkv"_s);
        // Each of these folders holds a file whose name would do anywhere else, so only the
        // folder's own name can keep it out of the result.
        for (const QString &skipped : {u"node_modules"_s, u"AppData"_s, u"Program Files (x86)"_s, u".hidden"_s,
                 u"Clips.app"_s, u"Notes.DTBASE2"_s, u"qt"_s})
            make(skipped + u"/Skipped.Movie.2003.mkv"_s);
        make(u"Movies/.Hidden.File.2004.mkv"_s);
        make(u"Movies/Seen.Movie.2005.mkv"_s);
        make(u"Phone/.nomedia"_s); // marked: left out with all below it
        make(u"Phone/Marked.Movie.2006.mkv"_s);
        make(u"Phone/DCIM/Below.Marked.2007.mkv"_s);
        // The second starting folder lies inside the first, so Movies can be reached twice, yet
        // Seen.Movie may appear only once.
        const Discovery::VideoSearch search = Discovery::searchVideos(
            {base, base + u"Movies"_s}, std::make_shared<std::atomic<bool>>(false), [](int, int) {});
        // One, although DCIM below the marked folder holds a film too: the count is of marked
        // folders, not of what they hide. The path reported is the folder's, not the marker
        // file's.
        QCOMPARE(search.skipped.marked, 1);
        QCOMPARE(search.skipped.firstMarked, base + u"Phone"_s);
        const QList<FoundVideo> &found = search.videos;
        QStringList names;
        for (const FoundVideo &v : found)
            names << QFileInfo(v.path).fileName();
        // The order in which the search meets folders is not part of what is tested.
        names.sort();
        QCOMPARE(names, (QStringList{u"Deep.Found.2001.mkv"_s, u"Seen.Movie.2005.mkv"_s}));
        for (const FoundVideo &v : found)
            QCOMPARE(v.root, base); // recorded once, under the first starting folder
    }

    void searchKeepsNamesAndMeetsAFileOnce()
    {
        const QString base = home() + u"/names"_s;
        QDir().mkpath(base + u"/Films"_s);
        // The name starts with U+FEFF, which must survive into the reported path. A search that
        // dropped it would report a file that does not exist.
        QFile marked(base + u"/Films/\uFEFFAlien.1979.mkv"_s);
        QVERIFY(marked.open(QIODevice::WriteOnly));
        // The file stays empty and is still expected in the result, so the search itself does not
        // leave files out for their size.
        marked.close();
        const QByteArray native = QFile::encodeName(base);
        RawNames raw;
        // A lone byte E9 or FF is not valid UTF-8, so these names cannot be made through a QString
        // and are written as bytes.
        QVERIFY(raw.file(native + "/Films/Caf\xE9.Society.2016.mkv"));
        QVERIFY(raw.file(native + "/Old\xFF/Film.2002.mkv"));
        // A second starting folder that is a link to the first one's films, and a loop inside.
        QVERIFY(QFile::link(base + u"/Films"_s, home() + u"/names-link"_s));
        // Following this link leads back to the base folder, so a search that did not remember
        // where it had been would go on through Films/Loop/Films/Loop.
        QVERIFY(QFile::link(base, base + u"/Films/Loop"_s));
        const Discovery::VideoSearch search = Discovery::searchVideos(
            {base, home() + u"/names-link"_s}, std::make_shared<std::atomic<bool>>(false), [](int, int) {});
        QCOMPARE(search.videos.size(), 1);
        QCOMPARE(search.videos.first().path, marked.fileName());
        QCOMPARE(search.skipped.count, 2); // the same bad file through the link is not counted again
        // Directory order is not fixed, so either bad name may come first. The unreadable byte is
        // shown as text, a backslash followed by xE9 or xFF.
        QVERIFY2(search.skipped.first == base + u"/Films/Caf\\xE9.Society.2016.mkv"_s
                || search.skipped.first == base + u"/Old\\xFF/Film.2002.mkv"_s,
            qPrintable(search.skipped.first));
    }

    void checkRules()
    {
        LibraryFixture f;
        const QString shows = home() + u"/check"_s;
        QDir().mkpath(shows);
        const auto make = [&](const QString &name, qint64 size) {
            QFile file(shows + u'/' + name);
            file.open(QIODevice::WriteOnly);
            file.resize(size);
        };
        for (int e = 1; e <= 10; ++e)
            make(u"Breaking.Bad.S01E%1.mkv"_s.arg(e, 2, 10, QLatin1Char('0')), 300 * MiB);
        make(u"Small.Show.S01E01.mkv"_s, 20 * MiB);
        f.provider->titles[u"Breaking Bad"_s] = title(u"tt0903747"_s, u"Breaking Bad"_s, 2008, MediaKind::series);
        // The provider could answer for this title as well, so its absence from the searches below
        // shows that it was not asked.
        f.provider->titles[u"Small Show"_s] = title(u"tt2"_s, u"Small Show"_s, 2010, MediaKind::series);

        Discovery discovery(*f.library);
        discovery.setRoots({shows});
        const QList<DiscoveredFolder> folders = blockingWait(discovery.run());
        QCOMPARE(f.provider->searches, QStringList{u"Breaking Bad"_s}); // one lookup for the series
        QCOMPARE(folders.size(), 1);
        QCOMPARE(folders.first().path, shows);
        QCOMPARE(folders.first().mediaCount, 10); // each file judged by its own name
        QCOMPARE(folders.first().otherCount, 1); // the small file, never looked up
        QVERIFY(folders.first().strict); // recognised files directly in it, and others
        QCOMPARE(discovery.progress().phase, u"Checking titles…"_s);
        // Progress counts titles here, not files: ten episodes make one title. The videos found
        // are 10 + 1 = 11, with the small file included.
        QCOMPARE(discovery.progress().titlesChecked, 1);
        QCOMPARE(discovery.progress().videosFound, 11);
        QVERIFY(QFile::exists(f.store->libraryFile())); // what was learned is saved
    }

    void choosingFolders()
    {
        // No file is made for these entries, since propose() gets the list directly. Each top
        // folder stands for one case, and the lower-case "alien" is there for the sort order
        // checked below.
        const QList<FoundVideo> videos{
            video(u"Films/Alien.mkv"_s, true, u"alien"_s),
            video(u"Films/Zodiac.mkv"_s, true, u"Zodiac"_s),
            video(u"Films/Brazil.mkv"_s, true, u"Brazil"_s),
            video(u"Downloads/Heat.mkv"_s, true, u"Heat"_s),
            video(u"Mixed/Ran.mkv"_s, true, u"Ran"_s),
            video(u"Mixed/Family/party.mp4"_s, false),
            video(u"Nested/clip.mp4"_s, false),
            video(u"Nested/Good/Up.mkv"_s, true, u"Up"_s),
            video(u"Nested/Bad/home.mp4"_s, false),
            video(u"Nested/Bad/Jaws.mkv"_s, true, u"Jaws"_s),
            video(u"Lib/Inside/Solaris.mkv"_s, true, u"Solaris"_s),
        };
        const QList<DiscoveredFolder> folders =
            Discovery::propose({home()}, videos, home(), {home() + u"/Lib"_s, home() + u"/Films/Sub"_s});
        QVERIFY(!proposal(folders, QString())); // the home folder itself is never proposed

        const DiscoveredFolder *films = proposal(folders, u"Films"_s);
        QVERIFY(films);
        QVERIFY(!films->strict); // only recognised files
        // The order is by character code, so capitals come before small letters and "alien" ends
        // up behind "Zodiac".
        QCOMPARE(films->titles, (QStringList{u"Brazil"_s, u"Zodiac"_s, u"alien"_s}));
        QVERIFY(!films->inLibrary); // it contains a configured folder, which does not count
        QVERIFY(proposal(folders, u"Downloads"_s)->strict); // a catch-all folder
        const DiscoveredFolder *mixed = proposal(folders, u"Mixed"_s);
        QVERIFY(mixed && mixed->strict);
        QCOMPARE(mixed->mediaCount, 1);
        QCOMPARE(mixed->otherCount, 1); // the whole subtree
        QVERIFY(!proposal(folders, u"Nested"_s)); // its films lie only in subfolders: judged one by one
        QVERIFY(proposal(folders, u"Nested/Good"_s) && !proposal(folders, u"Nested/Good"_s)->strict);
        // Bad has a film and an unrecognised clip side by side, while Good has only a film. That
        // alone makes one strict and the other not.
        QVERIFY(proposal(folders, u"Nested/Bad"_s)->strict);
        // Lib is proposed itself although its film lies one level down. Unlike Nested, it holds
        // nothing unrecognised.
        QVERIFY(proposal(folders, u"Lib"_s)->inLibrary);
        QCOMPARE(folders.first().path, films->path); // largest first
    }

    void noStartingFolder()
    {
        LibraryFixture f;
        Discovery discovery(*f.library);
        discovery.setRoots({});
        // With nothing to search the run must still finish, with an empty list, and the phase
        // stays at its first text.
        QVERIFY(blockingWait(discovery.run()).isEmpty());
        QCOMPARE(discovery.progress().phase, u"Starting…"_s);
    }

    void cancelling_data()
    {
        QTest::addColumn<bool>("duringCheck");
        QTest::newRow("during the search") << false;
        QTest::newRow("during the check") << true;
    }

    void cancelling()
    {
        QFETCH(bool, duringCheck);
        LibraryFixture f;
        const QString root = home() + u"/cancel"_s;
        for (int i = 0; i < 12; ++i) {
            QDir().mkpath(root + u"/f%1"_s.arg(i));
            // arg() replaces both places of %1, so each film gets its own folder and its own
            // title, which makes twelve separate lookups.
            QFile file(root + u"/f%1/Film Number %1 (1999).mkv"_s.arg(i));
            file.open(QIODevice::WriteOnly);
            file.resize(100 * MiB);
        }
        // The delay leaves time between the first lookup, which the test waits for, and the last,
        // so that the cancel arrives while titles are still unchecked.
        f.provider->delayMs = 50;
        Discovery discovery(*f.library);
        discovery.setRoots({root});
        if (!duringCheck)
            discovery.cancel(); // seen before the first folder is taken
        auto running = discovery.run();
        // Waits until one search is recorded, which proves that the check has begun. Cancelling at
        // once could hit the search for files instead and test the other row again.
        if (duringCheck)
            QTRY_VERIFY_WITH_TIMEOUT(!f.provider->searches.isEmpty(), 10000);
        discovery.cancel();
        // A cancelled run ends normally and gives an empty list, not the folders found so far.
        QVERIFY(blockingWait(std::move(running)).isEmpty());
        if (duringCheck) {
            QVERIFY(discovery.progress().titlesChecked < 12); // stopped early
            QVERIFY(QFile::exists(f.store->libraryFile())); // and still saved
        } else {
            QVERIFY(f.provider->searches.isEmpty());
        }
    }
};

VIDARIUM_TEST_MAIN(TestDiscovery)
#include "tst_discovery.moc"
