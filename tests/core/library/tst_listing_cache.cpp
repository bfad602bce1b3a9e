// The listing kept between runs: the wall shown from it at start, the scan's listing replacing it
// with named changes, and every file that cannot be trusted left unused.
#include "filename_parser/filename_parser.h"
#include "library/listing_cache.h"
#include "library_fixture.h"
#include "support/test_main.h"

#include <QAtomicInt>
#include <QDir>
#include <QScopeGuard>
#include <QSemaphore>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString movies = u"/library/Movies"_s;
const QString series = u"/library/Series"_s;

MediaFile video(const QString &path, qint64 size = 700 * MiB, qint64 modifiedMs = 1'700'000'000'000)
{
    return MediaFile{path, size, QDateTime::fromMSecsSinceEpoch(modifiedMs, Qt::UTC), parseFileName(path), false};
}

// The disk as a listing sees it, folder by folder; each listing waits at the gate until the test
// lets it through, so the test sees what is shown before the disk has been listed.
struct Disk {
    QHash<QString, QList<MediaFile>> folders;
    QSemaphore gate;
    QAtomicInt listings; // listings begun
};

Library::Lister listerOf(std::shared_ptr<Disk> disk)
{
    return [disk](const QString &folder, bool strict, std::shared_ptr<ListingMemo>) {
        disk->listings.fetchAndAddOrdered(1);
        disk->gate.acquire();
        QList<MediaFile> files = disk->folders.value(folder);
        for (MediaFile &file : files)
            file.strict = strict;
        return files;
    };
}

struct CacheFixture {
    LibraryFixture f;
    QTemporaryDir cacheFolder;
    QString cacheFile = cacheFolder.filePath(QStringView(listingCacheName).toString());
    std::shared_ptr<Disk> disk = std::make_shared<Disk>();
    // No listing stays blocked when a check fails: the pool would never finish.
    QScopeGuard<std::function<void()>> opened{[disk = disk] { disk->gate.release(1000); }};

    CacheFixture() { f.store->setFolders({movies}); }

    // A Library as a new start makes it, on the same store and cache.
    std::unique_ptr<Library> start()
    {
        auto library = f.makeLibrary();
        library->setListingCache(cacheFile);
        library->setLister(listerOf(disk));
        return library;
    }

    // A whole scan with the gate open.
    void scanOnce()
    {
        auto library = start();
        disk->gate.release(1000);
        blockingWait(library->scan());
        disk->gate.acquire(disk->gate.available());
    }

    void match(const QString &path, const QString &id)
    {
        const ParsedName parsed = parseFileName(path);
        f.store->setMatch(parsed.queryKey(), std::make_shared<const MediaInfo>(title(id, parsed.title, parsed.year)));
        f.store->setScore(parsed.queryKey(), 90);
    }
};

QStringList identities(const QList<LibraryItem> &items)
{
    QStringList all;
    for (const LibraryItem &item : items)
        all << item.identity();
    all.sort();
    return all;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestListingCache : public QObject {
    Q_OBJECT

private slots:
    // Every field of a file comes back as it went in, texts in any script and absent numbers too.
    void keepsEveryField()
    {
        CachedListing listing;
        listing.folders = {movies, series};
        listing.strictFolders = {series};
        MediaFile movie = video(movies + u"/Amélie (2001)/Le Fabuleux Destin d'Amélie Poulain.mkv"_s, 4 * 1024 * MiB);
        MediaFile undated = video(movies + u"/千と千尋の神隠し.mkv"_s, 1);
        undated.modified = QDateTime();
        MediaFile episode = video(series + u"/Breaking Bad/Season 02/Breaking.Bad.S02E13.mkv"_s, 0, -5000);
        episode.strict = true;
        QCOMPARE(episode.parsed.kind, MediaKind::series);
        QVERIFY(episode.parsed.season && episode.parsed.episode && !episode.parsed.year);
        listing.listed = {{movie, undated}, {episode}};

        const std::optional<CachedListing> back = decodeListing(encodeListing(listing));
        QVERIFY(back);
        QCOMPARE(back->folders, listing.folders);
        QCOMPARE(back->strictFolders, listing.strictFolders);
        QCOMPARE(back->listed, listing.listed);
        QVERIFY(!back->listed[0][1].modified.isValid());
    }

    // A start with a cache shows the titles, with what the store knows, while the disk is still
    // being listed; the status says the scan runs until the listing has been taken in.
    void showsTheWallBeforeListing()
    {
        CacheFixture c;
        const QString matrix = movies + u"/The.Matrix.1999.mkv"_s;
        const QString heat = movies + u"/Heat.1995.mkv"_s;
        c.disk->folders = {{movies, {video(matrix), video(heat)}}};
        c.match(matrix, u"tt0133093"_s);
        c.match(heat, u"tt0113277"_s);
        c.scanOnce();
        QVERIFY(readListingCache(c.cacheFile));

        auto library = c.start();
        library->startScan();
        QTRY_COMPARE_WITH_TIMEOUT(identities(library->items()), (QStringList{u"tt0113277"_s, u"tt0133093"_s}), 10000);
        QVERIFY(library->scanning());
        QCOMPARE(library->messageText(), u"Looking for video files…"_s);
        QCOMPARE(library->item(u"tt0133093"_s)->files.first().path, matrix);

        c.disk->gate.release(1000);
        QTRY_VERIFY_WITH_TIMEOUT(!library->scanning(), 10000);
        QCOMPARE(identities(library->items()), (QStringList{u"tt0113277"_s, u"tt0133093"_s}));
    }

    // The listing then brings the wall in step with the disk: a file gone goes, a new one comes, a
    // title whose file changed changes, each named; titles as they were are not named.
    void reconcilesWithNamedChanges()
    {
        CacheFixture c;
        const QString gone = movies + u"/Alien.1979.mkv"_s;
        const QString changing = movies + u"/Heat.1995.mkv"_s;
        const QString same = movies + u"/Up.2009.mkv"_s;
        const QString unknown = movies + u"/Some.Home.Video.mkv"_s; // no stored match
        const QString added = movies + u"/Jaws.1975.mkv"_s;
        c.match(gone, u"tt0078748"_s);
        c.match(changing, u"tt0113277"_s);
        c.match(same, u"tt1049413"_s);
        c.match(added, u"tt0073195"_s);
        c.f.provider->titles.clear(); // the unknown title finds nothing, as before
        c.disk->folders = {{movies, {video(gone), video(changing), video(same), video(unknown)}}};
        c.scanOnce();
        const QString unknownKey = parseFileName(unknown).queryKey();

        c.disk->folders = {{movies, {video(changing, 800 * MiB), video(same), video(unknown), video(added)}}};
        auto library = c.start();
        library->startScan();
        QTRY_COMPARE_WITH_TIMEOUT(library->items().size(), 4, 10000);
        QList<LibraryChange> changes;
        connect(library.get(), &Library::changed, this, [&](const LibraryChange &change) { changes << change; });
        c.disk->gate.release(1000);
        QTRY_VERIFY_WITH_TIMEOUT(!library->scanning(), 10000);

        LibraryChange all;
        for (const LibraryChange &change : std::as_const(changes)) {
            QVERIFY(!change.everything);
            all.unite(change);
        }
        for (const QString &named : {u"tt0078748"_s, u"tt0113277"_s, u"tt0073195"_s})
            QVERIFY2(all.items.contains(named), qPrintable(named));
        QVERIFY(!all.items.contains(u"tt1049413"_s));
        QCOMPARE(
            identities(library->items()), (QStringList{unknownKey, u"tt0073195"_s, u"tt0113277"_s, u"tt1049413"_s}));
        QVERIFY(!library->item(u"tt0078748"_s));
        QCOMPARE(library->item(u"tt0113277"_s)->files.first().size, 800 * MiB);
    }

    // A file that cannot be trusted whole shows nothing before the listing, and the scan's
    // listing replaces it.
    void damagedCacheFallsBack_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty with `exists` false: no file
        QTest::addColumn<bool>("exists");
        CachedListing listing;
        listing.folders = {movies};
        listing.listed = {{video(movies + u"/Heat.1995.mkv"_s), video(movies + u"/Up.2009.mkv"_s)}};
        const QByteArray good = encodeListing(listing);
        QByteArray changedByte = good;
        changedByte[good.size() / 2] = char(changedByte[good.size() / 2] ^ 0x20);
        QByteArray otherVersion = good;
        otherVersion[8] = char(otherVersion[8] + 1);
        QByteArray otherFormat = good;
        otherFormat[0] = 'X';
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("cut in its header") << good.left(12) << true;
        QTest::newRow("cut by one byte") << good.chopped(1) << true;
        QTest::newRow("a byte more") << good + '\0' << true;
        QTest::newRow("a byte changed") << changedByte << true;
        QTest::newRow("another version") << otherVersion << true;
        QTest::newRow("another format") << otherFormat << true;
        QTest::newRow("no listing at all") << QByteArray(4096, '\xFF') << true;
    }

    void damagedCacheFallsBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        CacheFixture c;
        c.disk->folders = {{movies, {video(movies + u"/Heat.1995.mkv"_s), video(movies + u"/Up.2009.mkv"_s)}}};
        c.match(movies + u"/Heat.1995.mkv"_s, u"tt0113277"_s);
        c.match(movies + u"/Up.2009.mkv"_s, u"tt1049413"_s);
        if (exists)
            writeBytes(c.cacheFile, bytes);
        QVERIFY(!readListingCache(c.cacheFile));

        auto library = c.start();
        library->startScan();
        QTRY_VERIFY_WITH_TIMEOUT(c.disk->listings.loadAcquire() >= 1, 10000); // past the cache
        QVERIFY(library->items().isEmpty());
        c.disk->gate.release(1000);
        QTRY_VERIFY_WITH_TIMEOUT(!library->scanning(), 10000);
        QCOMPARE(library->items().size(), 2);
        const std::optional<CachedListing> replaced = readListingCache(c.cacheFile);
        QVERIFY(replaced);
        QCOMPARE(replaced->listed, QList<QList<MediaFile>>{c.disk->folders.value(movies)});
    }

    // A listing made for other folders, or other strict flags, is not shown; the scan keeps its own.
    void otherFoldersIgnoreTheCache_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("strict");
        QTest::newRow("a folder added") << QStringList{movies, series, u"/library/More"_s} << QStringList{};
        QTest::newRow("a folder removed") << QStringList{movies} << QStringList{};
        QTest::newRow("in another order") << QStringList{series, movies} << QStringList{};
        QTest::newRow("made strict") << QStringList{movies, series} << QStringList{series};
    }

    void otherFoldersIgnoreTheCache()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, strict);
        CacheFixture c;
        const QString heat = movies + u"/Heat.1995.mkv"_s;
        const QString office = series + u"/The.Office.S01E01.mkv"_s;
        c.disk->folders = {{movies, {video(heat)}}, {series, {video(office, 700 * MiB)}}};
        c.match(heat, u"tt0113277"_s);
        c.match(office, u"tt0386676"_s);
        c.f.store->setFolders({movies, series});
        c.scanOnce();
        QCOMPARE(c.disk->listings.loadAcquire(), 2);

        c.f.store->setFolders(folders);
        for (const QString &folder : strict)
            c.f.store->setFolderStrict(folder, true);
        auto library = c.start();
        library->startScan();
        QTRY_VERIFY_WITH_TIMEOUT(c.disk->listings.loadAcquire() >= 3, 10000);
        QVERIFY(library->items().isEmpty());
        c.disk->gate.release(1000);
        QTRY_VERIFY_WITH_TIMEOUT(!library->scanning(), 10000);
        const std::optional<CachedListing> kept = readListingCache(c.cacheFile);
        QVERIFY(kept);
        QVERIFY(kept->isFor(folders, strict));
    }

#ifndef Q_OS_WIN
    // The file is replaced, never written into: the one it replaces stays whole (a link to it
    // still reads the old listing), and no temporary file is left beside it.
    void replacedWhole()
    {
        CacheFixture c;
        c.disk->folders = {{movies, {video(movies + u"/Heat.1995.mkv"_s)}}};
        c.scanOnce();
        const QByteArray before = fileBytes(c.cacheFile);
        QVERIFY(decodeListing(before));
        // A second name of the same file: it reads what is written into the file, not a new one.
        const QString link = c.cacheFolder.filePath(u"old"_s);
        QCOMPARE(::link(QFile::encodeName(c.cacheFile).constData(), QFile::encodeName(link).constData()), 0);

        c.disk->folders[movies].append(video(movies + u"/Up.2009.mkv"_s));
        c.scanOnce();
        QCOMPARE(fileBytes(link), before);
        const std::optional<CachedListing> now = readListingCache(c.cacheFile);
        QVERIFY(now);
        QCOMPARE(now->listed.value(0).size(), 2);
        QCOMPARE(QDir(c.cacheFolder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            (QStringList{QStringView(listingCacheName).toString(), u"old"_s}));
    }
#endif

    // A cache that cannot be written costs the next start its head start, never the scan.
    void anUnwritableCacheLeavesTheScanAlone()
    {
        CacheFixture c;
        writeBytes(c.cacheFolder.filePath(u"in-the-way"_s), "a file, not a folder");
        c.cacheFile = c.cacheFolder.filePath(u"in-the-way/listing.cache"_s);
        c.disk->folders = {{movies, {video(movies + u"/Heat.1995.mkv"_s)}}};
        auto library = c.start();
        c.disk->gate.release(1000);
        blockingWait(library->scan()); // does not throw
        QVERIFY(!library->scanning());
        QCOMPARE(library->items().size(), 1);
        QVERIFY(!readListingCache(c.cacheFile));
    }
};

VIDARIUM_TEST_MAIN(TestListingCache)
#include "tst_listing_cache.moc"
