// The item list and the user's edits, on folders made by the test and a scripted provider.
#include "clock/clock.h"
#include "filename_parser/path_rules.h"
#include "library_fixture.h"
#include "providers/keyless/keyless_provider.h"
#include "providers/tmdb/tmdb_provider.h"
#include "support/local_http_server.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Turns a title into the hit a user would pick for fixMatch(). Just the id, title, year and kind
// are copied, and the other fields of Candidate keep their defaults.
Candidate candidateFor(const MediaInfo &info)
{
    Candidate candidate;
    candidate.id = info.id;
    candidate.title = info.title;
    candidate.year = info.year;
    candidate.kind = info.kind;
    return candidate;
}

// Keeps the order of item.files, so a comparison also checks the sorting, and drops the temporary
// folder from the paths.
QStringList fileNames(const LibraryItem &item)
{
    QStringList names;
    for (const MediaFile &file : item.files)
        names << QFileInfo(file.path).fileName();
    return names;
}

} // namespace

// Tests of the item list, the match dialog, ratings, trash and folder edits. Each test builds its
// own LibraryFixture. Those about lists and scans use its scripted provider, while those about
// search and pasted ids make a second Library on the same store, with the real providers pointed
// at a local server.
class TestLibraryItems : public QObject {
    Q_OBJECT

    std::optional<clock::ScopedYear> m_year;

private slots:
    // The current year is held at 2025 for the length of one test, so the results do not depend on
    // when the tests run. The optional lets init() create the guard and cleanup() end it.
    void init() { m_year.emplace(2025); }
    void cleanup() { m_year.reset(); }

    // Seven files become three items: a film of two files, a show of four and one unidentified
    // title. Files with different keys end in one item when their titles share an id.
    void itemsMergeByIdAndOrderEpisodes()
    {
        LibraryFixture f;
        f.folder(u"Media"_s);
        f.file(u"Media/Heat.1995.mkv"_s);
        // The year differs from the file above, so this makes a second key, movie|heat|1996. The
        // provider answers both with tt0113277, which is what brings them together.
        f.file(u"Media/Heat (1996).avi"_s);
        // Written out of order on purpose, with S02E01 first and S01E10 before S01E02. Sorting by
        // text or by order of creation would not be enough to explain the expected result.
        for (const QString &name :
            {u"Show.S02E01.mkv"_s, u"Show.S01E10.mkv"_s, u"Show.S01E02.mkv"_s, u"Show.S01E01.mkv"_s})
            f.file(u"Media/Show/"_s + name);
        f.file(u"Media/Unknown Thing.mkv"_s);
        const MediaInfo heat = title(u"tt0113277"_s, u"Heat"_s, 1995);
        f.provider->titles[u"Heat"_s] = heat;
        f.provider->titles[u"Show"_s] = title(u"tt1"_s, u"Show"_s, std::nullopt, MediaKind::series);
        f.scan();

        const QList<LibraryItem> items = f.library->items();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].status, ItemStatus::unmatched); // unidentified first
        QCOMPARE(items[0].title(), u"Unknown Thing"_s);
        // The test does not fix which of the two identified items comes first, so they are told
        // apart by id. The references point into the local list, which stays unchanged.
        const LibraryItem &film = items[1].info->id == heat.id ? items[1] : items[2];
        const LibraryItem &show = items[1].info->id == heat.id ? items[2] : items[1];
        // A merged item keeps both keys. fixMatch() depends on this, as it has to pin each of
        // them.
        QCOMPARE(film.keys, (QStringList{u"movie|heat|1995"_s, u"movie|heat|1996"_s}));
        QCOMPARE(film.files.size(), 2);
        QCOMPARE(fileNames(show),
            (QStringList{u"Show.S01E01.mkv"_s, u"Show.S01E02.mkv"_s, u"Show.S01E10.mkv"_s, u"Show.S02E01.mkv"_s}));
        // Compares the address of the data and not its content. A list built anew would be equal
        // but have another buffer, so this shows that repeated calls share one list.
        QCOMPARE(f.library->items().constData(), items.constData()); // the same list until a change
    }

    // -1 stands for a number the file name does not give. The test leaves the field unset for it.
    void episodeOrder_data()
    {
        QTest::addColumn<int>("seasonA");
        QTest::addColumn<int>("episodeA");
        QTest::addColumn<int>("seasonB");
        QTest::addColumn<int>("episodeB");
        QTest::addColumn<bool>("before");
        // S01E10 comes before S02E01: the season decides although the episode number is higher.
        QTest::newRow("season first") << 1 << 10 << 2 << 1 << true;
        // Within a season episode 2 comes before 10, so the numbers are compared as numbers.
        QTest::newRow("then episode") << 1 << 2 << 1 << 10 << true;
        QTest::newRow("no episode before numbered") << 1 << -1 << 1 << 1 << true;
        // Without a season the file is ordered as season 0, which is before season 1.
        QTest::newRow("no season counts as 0") << -1 << -1 << 1 << 1 << true;
        // With both numbers equal, /a/1.mkv comes before /a/2.mkv. The path keeps the order fixed
        // when a title has two copies of an episode.
        QTest::newRow("equal numbers: path decides") << 1 << 1 << 1 << 1 << true;
    }

    void episodeOrder()
    {
        QFETCH(int, seasonA);
        QFETCH(int, episodeA);
        QFETCH(int, seasonB);
        QFETCH(int, episodeB);
        QFETCH(bool, before);
        // Sets the season and episode only when they are not negative, so the order is tested on
        // really absent values and not on -1.
        const auto file = [](const QString &path, int season, int episode) {
            MediaFile made;
            made.path = path;
            if (season >= 0)
                made.parsed.season = season;
            if (episode >= 0)
                made.parsed.episode = episode;
            return made;
        };
        const MediaFile a = file(u"/a/1.mkv"_s, seasonA, episodeA);
        const MediaFile b = file(u"/a/2.mkv"_s, seasonB, episodeB);
        QCOMPARE(Library::episodeOrder(a, b), before);
        // The swapped call must give the opposite answer. A sort needs this, because an order that
        // says yes both ways has no defined result.
        QCOMPARE(Library::episodeOrder(b, a), !before);
    }

    // Looks at the item list twice, once while the lookup is on its way and once after it. In
    // between, the title counts in total() but is not among the items.
    void pendingStrictTitlesStayHidden()
    {
        LibraryFixture f;
        // The second argument marks the folder as strict, which the test depends on.
        f.folder(u"Strict"_s, true);
        f.file(u"Strict/The.Matrix.1999.1080p.mkv"_s);
        f.provider->titles[u"The Matrix"_s] = title(u"tt0133093"_s, u"The Matrix"_s, 1999);
        f.provider->delayMs = 800; // long enough to look while the lookup is in flight
        // The scan is started without waiting for it. The returned handle is kept so that the test
        // can wait for its end later.
        auto scanning = f.library->scan();
        // Lets events run until the file has been found. Without this, the empty list in the next
        // check could just mean that the scan had not got that far.
        QTRY_COMPARE_WITH_TIMEOUT(f.library->total(), 1, 10000);
        QVERIFY(f.library->items().isEmpty()); // pending, strict only
        blockingWait(std::move(scanning));
        QCOMPARE(f.library->items().size(), 1); // identified with a confident score
    }

    // Two unidentified files are fixed one after the other to the same film. They must become one
    // item whose two keys are both pinned, scored 100 and saved.
    void fixMatchPinsEveryKey()
    {
        LibraryFixture f;
        f.folder(u"Media"_s);
        f.file(u"Media/Heat.1995.mkv"_s);
        f.file(u"Media/Heat (1996).avi"_s);
        f.scan(); // nothing found: two unidentified items
        QCOMPARE(f.library->items().size(), 2);
        const MediaInfo heat = title(u"tt0113277"_s, u"Heat"_s, 1995);
        // Added after the scan, so the scan itself could not identify either file and it is
        // fixMatch() that makes the match.
        f.provider->titles[u"Heat"_s] = heat;
        // Fix one, then the other: the second joins the first item.
        blockingWait(f.library->fixMatch(f.library->items()[0], candidateFor(heat)));
        // Index 0 is a different item this time. Unidentified items come first in the list, so
        // after the first fix the one that is left has taken its place.
        blockingWait(f.library->fixMatch(f.library->items()[0], candidateFor(heat)));
        QCOMPARE(f.library->items().size(), 1);
        const LibraryItem item = f.library->items().first();
        QCOMPARE(item.keys.size(), 2);
        for (const QString &key : item.keys) {
            QVERIFY(f.store->library().pinned.contains(key));
            QCOMPARE(f.store->library().scores.value(key), 100.0);
        }
        // A second store opened on the same folder sees just what was written to disk, which
        // proves the pins were saved and not merely held in memory.
        const auto reloaded = blockingWait(Store::at(f.data.path(), std::make_shared<MemoryVault>()));
        QCOMPARE(reloaded->library().pinned.size(), 2); // saved

        // The earlier calls left their searches in this list, so it is emptied before the scan
        // under test. That scan is a refreshing one, the kind that looks matches up again unless
        // they are pinned.
        f.provider->searches.clear();
        f.scan(true);
        QVERIFY(f.provider->searches.isEmpty()); // pinned titles are never looked up
    }

    // The dialog's search and fix through each real provider, against a local server that answers
    // late: the provider the library makes for a call must live until the call ends (the sanitizer
    // build reports it otherwise).
    void searchAndFixThroughTheRealProviders_data()
    {
        // The key decides the provider: empty gives the keyless one and any other value gives
        // TMDB. The two name the same hit differently, by IMDb id or as tmdb:movie:603.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("hitId");
        QTest::newRow("keyless") << QString() << u"tt0133093"_s;
        QTest::newRow("TMDB") << u"0123456789abcdef0123456789abcdef"_s << u"tmdb:movie:603"_s;
    }

    // Goes the way of the dialog: set the key, search, take the hit and fix an item with it. Both
    // rows must end with the same stored match, tt0133093, whatever id the hit had.
    void searchAndFixThroughTheRealProviders()
    {
        QFETCH(QString, key);
        QFETCH(QString, hitId);
        LocalHttpServer server;
        QVERIFY(server.isListening());
        // The five addresses are set for both rows, so a provider that should not be asked would
        // still reach this server, where the last check can see the request.
        for (const char *variable : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL",
                 "VIDARIUM_TMDB_API_URL", "VIDARIUM_TMDB_IMAGE_URL"})
            qputenv(variable, server.baseUrl().toEncoded());
        // The 50 ms make the answer arrive after the call has returned its handle, so the provider
        // is really needed while nothing in the test holds on to it.
        const auto late = [](QByteArray body) {
            ScriptedResponse response = ScriptedResponse::json(std::move(body));
            response.delayMs = 50;
            return response;
        };
        server.route(u"/suggestion/t/the matrix.json"_s,
            {late(R"({"d":[{"id":"tt0133093","l":"The Matrix","qid":"movie","rank":1,"y":1999}]})")});
        // TMDB's first search finds no film and goes on to the series, a request made after a wait.
        server.route(u"/3/search/movie"_s,
            {late(R"({"results":[]})"),
                late(R"({"results":[{"id":603,"title":"The Matrix","release_date":"1999-03-30"}]})")});
        // Has no hits, so the search for "Nothing" ends empty after having asked for films and
        // then for series.
        server.route(u"/3/search/tv"_s, {late(R"({"results":[]})")});
        // The details add the imdb_id that the search answer lacks. It leads from tmdb:movie:603
        // to tt0133093, the id the match is stored under.
        server.route(u"/3/movie/603"_s,
            {late(R"({"id":603,"imdb_id":"tt0133093","title":"The Matrix","release_date":"1999-03-30"})")});
        server.route(u"/meta/movie/tt0133093.json"_s, {late(R"({"meta":{"name":"The Matrix","year":"1999"}})")});

        LibraryFixture f;
        // Shares the fixture's store but not its scripted provider, so keys and matches set
        // through it can be read back from f.store.
        Library library(f.store); // the real providers, chosen by the key
        if (!key.isEmpty()) {
            blockingWait(library.setTmdbKey(key));
            // This search has to come before the one for The Matrix: the film route holds two
            // answers in order, and this call takes the empty first one.
            QVERIFY(blockingWait(library.search(u"Nothing"_s)).isEmpty());
            // Shows that the series request, the one made after a wait, was sent within that
            // search.
            QCOMPARE(server.requestsTo(u"/3/search/tv"_s).size(), 1);
        }
        const QList<Candidate> hits = blockingWait(library.search(u"The Matrix"_s));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().id, hitId);

        // An item made by hand is enough: no scan has run, and the match is stored under the key
        // given here.
        LibraryItem item;
        item.keys = {u"movie|matrix|1999"_s};
        blockingWait(library.fixMatch(item, hits.first()));
        // find() gives a pointer, so a key that was not stored is caught by the check below before
        // anything is read through it.
        const MediaInfoPtr *stored = f.store->library().matches.find(u"movie|matrix|1999"_s);
        QVERIFY(stored);
        QCOMPARE((*stored)->id, u"tt0133093"_s);
        QCOMPARE((*stored)->title, u"The Matrix"_s);
        QVERIFY(f.store->library().pinned.contains(u"movie|matrix|1999"_s));
        // The row with a key must not have asked IMDb's suggestions, and the row without one must
        // not have asked TMDB's film search.
        QCOMPARE(
            server.requestsTo(key.isEmpty() ? u"/3/search/movie"_s : u"/suggestion/t/the matrix.json"_s).size(), 0);
    }

    // A pasted id or title-page link is looked up by its id with either provider, never searched,
    // and the title it names is pinned as a picked hit is; an id that names nothing, or a TMDB
    // link without a key, says so and changes nothing.
    void aPastedIdIsLookedUpNotSearched_data()
    {
        // A row fills in either the id or the failure and leaves the other empty. The lookups are
        // listed in the order they must be made, since each step depends on the answer before it.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("lookups"); // the paths asked, in order
        QTest::addColumn<QString>("id"); // what is pinned
        QTest::addColumn<QString>("failure"); // instead
        const QString key = u"0123456789abcdef0123456789abcdef"_s;
        const QStringList cinemeta{u"/meta/movie/tt0133093.json"_s};
        QTest::newRow("IMDb id") << QString() << u"tt0133093"_s << cinemeta << u"tt0133093"_s << QString();
        // The spaces around the link, the mobile host and the trailing parts must not matter.
        // Although a TMDB key is set, the IMDb id goes straight to Cinemeta.
        QTest::newRow("IMDb link, TMDB in use") << key << u" https://m.imdb.com/title/tt0133093/reference?ref_=tt "_s
                                                << cinemeta << u"tt0133093"_s << QString();
        // TMDB is asked first for the film's IMDb id, then Cinemeta with that id, and the title is
        // kept under tt0133093 and not under its TMDB number.
        QTest::newRow("TMDB link") << key << u"https://www.themoviedb.org/movie/603-the-matrix"_s
                                   << QStringList{u"/3/movie/603"_s, u"/meta/movie/tt0133093.json"_s} << u"tt0133093"_s
                                   << QString();
        // This show has no IMDb id, so there is nothing to ask Cinemeta with. One lookup is enough
        // and the title keeps an id made from its TVmaze number.
        QTest::newRow("TVmaze link") << QString() << u"https://www.tvmaze.com/shows/4242/local-news"_s
                                     << QStringList{u"/shows/4242"_s} << u"tvmaze:4242"_s << QString();
        // An IMDb id does not tell its kind, so it is tried as a film, then as a series, and then
        // at TVmaze. Only after the third miss is it reported as unknown.
        QTest::newRow("unknown IMDb id") << QString() << u"tt7777777"_s
                                         << QStringList{u"/meta/movie/tt7777777.json"_s,
                                                u"/meta/series/tt7777777.json"_s, u"/lookup/shows"_s}
                                         << QString() << u"No title has the IMDb id tt7777777"_s;
        // The link names a film: TMDB's series of that number is another title.
        QTest::newRow("TMDB link of no film")
            << key << u"https://www.themoviedb.org/movie/1399"_s << QStringList{u"/3/movie/1399"_s} << QString()
            << u"No title has the TMDB id 1399"_s;
        // Answers of another shape are failures of the service, not titles that do not exist.
        QTest::newRow("Cinemeta answers otherwise")
            << QString() << u"tt0000666"_s << QStringList{u"/meta/movie/tt0000666.json"_s} << QString()
            << u"Unexpected answer from Cinemeta: \"meta\" is not an object"_s;
        // The answer for show 13 has a name but no id, and that is what makes it not a show.
        QTest::newRow("TVmaze answers otherwise")
            << QString() << u"https://www.tvmaze.com/shows/13"_s << QStringList{u"/shows/13"_s} << QString()
            << u"Unexpected answer from TVmaze: not a show"_s;
        // The expected list is empty: the message must come without a request to the server, since
        // nothing could be looked up.
        QTest::newRow("TMDB link without a key")
            << QString() << u"https://www.themoviedb.org/movie/603-the-matrix"_s << QStringList() << QString()
            << u"A TMDB link needs a TMDB key. Paste the title's IMDb link instead, or add a TMDB key."_s;
    }

    // Pastes the row's text into findTitles(). A failure must carry the expected message and leave
    // no library file. A success is pinned with fixMatch() and read back from disk.
    void aPastedIdIsLookedUpNotSearched()
    {
        QFETCH(QString, key);
        QFETCH(QString, pasted);
        QFETCH(QStringList, lookups);
        QFETCH(QString, id);
        QFETCH(QString, failure);
        LocalHttpServer server;
        QVERIFY(server.isListening());
        for (const char *variable : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL",
                 "VIDARIUM_TMDB_API_URL", "VIDARIUM_TMDB_IMAGE_URL"})
            qputenv(variable, server.baseUrl().toEncoded());
        server.route(u"/meta/movie/tt0133093.json"_s,
            {ScriptedResponse::json(R"({"meta":{"name":"The Matrix","year":"1999","imdbRating":"8.7"}})")});
        server.route(u"/3/movie/603"_s,
            {ScriptedResponse::json(R"({"id":603,"imdb_id":"tt0133093","title":"The Matrix","vote_average":8.2})")});
        // An array stands where an object is expected. The lookup must stop there and not go on to
        // the series, as it would for an unknown id.
        server.route(u"/meta/movie/tt0000666.json"_s, {ScriptedResponse::json(R"({"meta":[]})")});
        server.route(u"/shows/13"_s, {ScriptedResponse::json(R"({"name":"Not a show"})")});
        // Routed so that a wrong turn would succeed: if a film link fell back to the series of the
        // same number, the row for film 1399 would find a title and fail.
        server.route(u"/3/tv/1399"_s, {ScriptedResponse::json(R"({"id":1399,"name":"Game of Thrones"})")});
        server.route(u"/shows/4242"_s,
            {ScriptedResponse::json(R"({"id":4242,"name":"Local News","premiered":"2015-05-01",)"
                                    R"("rating":{"average":6.5},"externals":{"imdb":null}})")});

        LibraryFixture f;
        Library library(f.store); // the real providers, chosen by the key
        if (!key.isEmpty())
            blockingWait(library.setTmdbKey(key));
        LibraryItem item;
        // Two keys, so that the checks at the end can tell a fix of the whole item from a fix of
        // its first key.
        item.keys = {u"movie|matrix|1999"_s, u"movie|the matrix|1999"_s};
        item.parsed.title = u"Matrix"_s;
        // Placed after the key is set, so the list compared below holds the requests of
        // findTitles() and nothing from before.
        server.clearRequests();

        Library::FoundTitles found;
        // blockingWait() passes the failure on as an exception. A row that expects one but gets a
        // title fails at the check inside the try block.
        try {
            found = blockingWait(library.findTitles(pasted));
            QVERIFY2(failure.isEmpty(), "found a title");
        } catch (const std::exception &error) {
            // A row that expects success has an empty failure text, so an unexpected exception
            // fails here and shows its message.
            QCOMPARE(QString::fromUtf8(error.what()), failure);
        }
        // Kept in the order of arrival and without queries, unlike the sorted list in the test of
        // ids on disk, because these lookups follow one another.
        QStringList asked;
        for (const RecordedRequest &request : server.requests())
            asked << request.path;
        QCOMPARE(asked, lookups);
        if (!failure.isEmpty()) {
            // The fixture starts without this file, so its absence shows that a failed lookup
            // saved nothing.
            QVERIFY(!QFile::exists(f.data.filePath(u"library.json"_s)));
            return;
        }
        QVERIFY(found.named);
        // The title has its final id before anything is fixed, so what the dialog shows is what
        // will be pinned.
        QCOMPARE(found.named->id, id);
        QCOMPARE(found.hits.size(), 1); // the same row as a search hit
        QCOMPARE(found.hits.first().id, id);
        QCOMPARE(found.hits.first().title, found.named->title);

        // The title itself is handed over and not a Candidate. The unchanged request count after
        // it shows that no second lookup takes place.
        blockingWait(library.fixMatch(item, found.named));
        QCOMPARE(server.requests().size(), lookups.size()); // its details came with it
        QFile saved(f.data.filePath(u"library.json"_s));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Checks the saved JSON directly, so the names matches, scores and pinned are tested as
        // part of the file format.
        const QJsonObject written = QJsonDocument::fromJson(saved.readAll()).object();
        for (const QString &itemKey : item.keys) {
            QCOMPARE(written.value(u"matches"_s).toObject().value(itemKey).toObject().value(u"id"_s).toString(), id);
            QCOMPARE(written.value(u"scores"_s).toObject().value(itemKey).toDouble(), 100.0);
            QVERIFY(written.value(u"pinned"_s).toArray().contains(itemKey));
        }
    }

    // Any other text, links of other sites and pages included, is searched as it is.
    void otherTextsAreSearched_data()
    {
        // An empty list of titles means that the search was made and found nothing, not that no
        // search was made.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("a title") << u"The Matrix"_s << QStringList{u"The Matrix"_s, u"The Matrix Reloaded"_s};
        // The prefix of an IMDb id without its digits is ordinary text.
        QTest::newRow("tt alone") << u"tt"_s << QStringList();
        // The host only begins like IMDb's, so the id in the path must not be looked up even
        // though it is a known one.
        QTest::newRow("a look-alike link") << u"https://imdb.com.evil.example/title/tt0133093/"_s << QStringList();
        // The right host but the wrong kind of page: the id starts with nm and names no title.
        QTest::newRow("a person's page") << u"https://www.imdb.com/name/nm0000206/"_s << QStringList();
    }

    // The counterpart of the pasted ids: no title is named, and a single request goes to the
    // suggestions.
    void otherTextsAreSearched()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        LocalHttpServer server;
        QVERIFY(server.isListening());
        for (const char *variable : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL"})
            qputenv(variable, server.baseUrl().toEncoded());
        server.route(u"/suggestion/t/the matrix.json"_s,
            {ScriptedResponse::json(R"({"d":[{"id":"tt0133093","l":"The Matrix","qid":"movie","y":1999},)"
                                    R"({"id":"tt0234215","l":"The Matrix Reloaded","qid":"movie","y":2003}]})")});
        LibraryFixture f;
        Library library(f.store);
        const Library::FoundTitles found = blockingWait(library.findTitles(text));
        QVERIFY(!found.named);
        QStringList shown;
        for (const Candidate &hit : found.hits)
            shown << hit.title;
        QCOMPARE(shown, titles);
        // The count and the path belong together. One request rules out an id lookup tried before
        // or after the search, and the path shows that it was the search.
        QCOMPARE(server.requests().size(), 1);
        QVERIFY2(
            server.requests().first().path.startsWith(u"/suggestion/"_s), qPrintable(server.requests().first().path));
    }

    // A scan has queued a lookup for a title when the user fixes that title by hand. The answer of
    // the queued lookup must not replace the user's choice.
    void aHandMadeMatchSurvivesTheQueuedLookup()
    {
        LibraryFixture f;
        f.folder(u"Media"_s);
        for (int i = 0; i < 8; ++i)
            f.file(u"Media/Title Number %1 (1999).mkv"_s.arg(i));
        // Eight titles at 60 ms each leave time for the fix to be made while the scan is still at
        // work.
        f.provider->delayMs = 60;
        auto scanning = f.library->scan();
        QTRY_COMPARE_WITH_TIMEOUT(f.library->total(), 8, 10000);
        // The last title still waits in the queue; the user fixes it by hand.
        const LibraryItem waiting = [&] {
            // Waits for no particular place in the list and searches by key. The files are
            // numbered from 0, so number 7 is the eighth and last.
            for (const LibraryItem &item : f.library->items()) {
                if (item.keys.first() == u"movie|title number 7|1999")
                    return item;
            }
            // An item without keys stands for not found and is caught by the check right after.
            return LibraryItem();
        }();
        QVERIFY(!waiting.keys.isEmpty());
        const MediaInfo picked = title(u"tt7"_s, u"The Right One"_s, 1999);
        // The provider knows just the title the user picks, so a match of title 7 can come from
        // the fix and not from its own lookup.
        f.provider->titles[u"The Right One"_s] = picked;
        blockingWait(f.library->fixMatch(waiting, candidateFor(picked)));
        // Waits until the queue is empty. Checking earlier would miss a late answer that
        // overwrites the match.
        blockingWait(std::move(scanning));
        const QString key = u"movie|title number 7|1999"_s;
        // The store and the group are checked separately, because a late answer could change the
        // one that is saved or the one that is shown.
        QCOMPARE(f.store->library().matches.value(key)->id, u"tt7"_s);
        QCOMPARE(f.store->library().scores.value(key), 100.0);
        QCOMPARE(f.group(key)->info->id, u"tt7"_s);
        QCOMPARE(f.group(key)->status, ItemStatus::matched);
    }

    // Ratings belong to a title's id and need no scan and no file. The test sets one, reopens the
    // store to see that it was saved, and then takes it away in two ways.
    void personalRatings()
    {
        LibraryFixture f;
        QSignalSpy changed(f.library.get(), &Library::changed);
        blockingWait(f.library->setMyRating(u"tt1"_s, 7));
        QCOMPARE(f.library->myRating(u"tt1"_s), 7);
        QCOMPARE(changed.size(), 1);
        const auto restarted = blockingWait(Store::at(f.data.path(), std::make_shared<MemoryVault>()));
        QCOMPARE(restarted->library().myRatings.value(u"tt1"_s), 7);
        // 0 removes the rating just as std::nullopt does below, so myRating() has nothing to
        // return and does not give 0.
        blockingWait(f.library->setMyRating(u"tt1"_s, 0));
        QVERIFY(!f.library->myRating(u"tt1"_s));
        blockingWait(f.library->setMyRating(u"tt2"_s, 3));
        blockingWait(f.library->setMyRating(u"tt2"_s, std::nullopt));
        QVERIFY(!f.library->myRating(u"tt2"_s));
    }

    // Moves three files to the trash, of which the middle one is already gone. One failure must
    // not stop the files after it, and the library must drop exactly the ones that were moved.
    void trashFilesOneByOne()
    {
        LibraryFixture f;
        f.folder(u"Media"_s);
        const QString first = f.file(u"Media/Heat.1995.mkv"_s, MiB);
        const QString second = f.file(u"Media/Ran.1985.mkv"_s, MiB);
        const QString third = f.file(u"Media/Up.2009.mkv"_s, MiB);
        f.scan();
        QList<MediaFile> files;
        // The order is fixed by this list of keys, so files[1] is Ran, the one that cannot be
        // moved.
        for (const QString &key : {u"movie|heat|1995"_s, u"movie|ran|1985"_s, u"movie|up|2009"_s})
            files << f.group(key)->files.first();
        QVERIFY(QFile::remove(second)); // it cannot be moved any more
        QSignalSpy changed(f.library.get(), &Library::changed);
        const OrderedMap<QString> failures = blockingWait(f.library->trashFiles(files));
        // Failures are listed under the path of their file. The two that were moved do not appear.
        QCOMPARE(failures.keys(), QStringList{second});
        QVERIFY(failures.value(second).contains(second));
        // One signal for the whole call and not one for each file.
        QCOMPARE(changed.size(), 1);
        // The file that failed stays in the library although it is gone from disk: a failed move
        // takes nothing off the list.
        QCOMPARE(f.keys(), QStringList{u"movie|ran|1985"_s});
        QVERIFY(!QFile::exists(first) && !QFile::exists(third));
        // The desktop trash on Linux keeps moved files below Trash/files in the data folder, so
        // this tells a move to the trash from a plain deletion.
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash/files/"_s;
        QVERIFY(QFile::exists(trash + u"Heat.1995.mkv"_s) && QFile::exists(trash + u"Up.2009.mkv"_s));

        // When every file fails, nothing changes and nobody is told.
        changed.clear();
        const OrderedMap<QString> all = blockingWait(f.library->trashFiles({files[1]}));
        QCOMPARE(all.size(), 1);
        QVERIFY(changed.isEmpty());
        QCOMPARE(f.keys(), QStringList{u"movie|ran|1985"_s});
    }

    // Follows one settings store through adding, adding again, replacing nested folders, marking
    // as strict and removing. Each part starts from the state the one before has left, so their
    // order matters.
    void folderEdits()
    {
        LibraryFixture f;
        const QString media = f.path(u"Media"_s);
        QDir().mkpath(media + u"/Films"_s);
        QDir().mkpath(media + u"/TV"_s);
        f.file(u"Media/Films/Heat.1995.mkv"_s);
        QSignalSpy changed(f.library.get(), &Library::changed);

        blockingWait(f.library->addFolder(media + u"/Films"_s));
        QCOMPARE(f.store->settings().folders, QStringList{media + u"/Films"_s});
        QCOMPARE(f.keys(), QStringList{u"movie|heat|1995"_s}); // scanned
        QVERIFY(QFile::exists(f.store->settingsFile()));

        // The same folder again: no save, no scan.
        QFile::remove(f.store->settingsFile());
        // The settings file was removed just before this. If adding a known folder saved anything,
        // the file would be there again, and a scan would show up in the cleared spy.
        changed.clear();
        blockingWait(f.library->addFolder(media + u"/Films"_s));
        QVERIFY(changed.isEmpty());
        QVERIFY(!QFile::exists(f.store->settingsFile()));

        // Sets up two folders below Media directly in the store, one of them strict, so that
        // adding Media has both a folder and a flag to replace.
        f.store->setFolders(f.store->settings().folders + QStringList{media + u"/TV"_s});
        f.store->setFolderStrict(media + u"/TV"_s, true);
        f.store->setBookmark(media, u"bookmark"_s);
        blockingWait(f.library->addFolders({{media, false}}));
        QCOMPARE(f.store->settings().folders, QStringList{media}); // the folders inside it are replaced
        // The strict mark of Media/TV must go together with the folder, or it would be left behind
        // for a path that is no longer listed.
        QVERIFY(f.store->settings().strictFolders.isEmpty());

        blockingWait(f.library->setFolderStrict(media, true));
        QVERIFY(f.store->settings().strictFolders.contains(media));

        // A bookmark stays while a folder below it still needs it.
        f.store->setFolders(f.store->settings().folders + QStringList{media + u"/Films"_s});
        // Media goes while Media/Films is listed beside it. The strict mark of Media is dropped,
        // but its bookmark is kept for the folder below.
        blockingWait(f.library->removeFolder(media));
        QCOMPARE(f.store->settings().folders, QStringList{media + u"/Films"_s});
        QVERIFY(f.store->settings().bookmarks.contains(media));
        QVERIFY(!f.store->settings().strictFolders.contains(media));
        blockingWait(f.library->removeFolder(media + u"/Films"_s));
        QVERIFY(f.store->settings().folders.isEmpty());
        // With no folder left the groups are empty too, so removing a folder also takes its titles
        // out of the library.
        QVERIFY(f.library->groups().isEmpty());
    }

    // Five spellings of one folder. Each has to be stored as the same absolute path without dots
    // or a trailing separator.
    void addFolderCleansThePath_data()
    {
        QTest::addColumn<QString>("given"); // below the media folder; "@" stands for its absolute path
        QTest::newRow("trailing separator") << u"@/Films/"_s;
        QTest::newRow("dot parts") << u"@/./Films/./"_s;
        // The test does not create a TV folder, so the dots have to be resolved in the text of the
        // path and not by walking through the folders.
        QTest::newRow("dot-dot parts") << u"@/TV/../Films"_s;
        QTest::newRow("relative to the working folder") << u"Films"_s;
        QTest::newRow("relative with dots") << u"./TV/../Films/"_s;
    }

    void addFolderCleansThePath()
    {
        QFETCH(QString, given);
        LibraryFixture f;
        const QString films = f.path(u"Films"_s);
        QDir().mkpath(films);
        // The working folder belongs to the whole process. It is remembered here and put back
        // before the last check, so that other tests are not affected.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(f.media.path()));
        blockingWait(f.library->addFolder(QString(given).replace(u'@', f.media.path())));
        blockingWait(f.library->addFolder(films)); // the same folder: not added twice
        QDir::setCurrent(previous);
        // One entry after two calls: the cleaned path is the one that is compared, so the plain
        // spelling is recognised as already added.
        QCOMPARE(f.store->settings().folders, QStringList{films});
    }

    // The last input chooses the path rules, so the Windows cases can be tested on other systems
    // as well.
    void liesInside_data()
    {
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QString>("outer");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<bool>("inside");
        QTest::newRow("below") << u"/m/Media/Films"_s << u"/m/Media"_s << false << true;
        // A folder does not count as lying inside itself.
        QTest::newRow("itself") << u"/m/Media"_s << u"/m/Media"_s << false << false;
        // /m/MediaX begins with the text /m/Media, so comparing the beginnings is not enough. The
        // match has to end at a separator.
        QTest::newRow("a longer name is no child") << u"/m/MediaX"_s << u"/m/Media"_s << false << false;
        QTest::newRow("case counts on POSIX") << u"/m/media/tv"_s << u"/m/Media"_s << false << false;
        QTest::newRow("case and separators do not on Windows") << uR"(d:\media\tv)"_s << u"D:/Media"_s << true << true;
        // The root already ends in a separator. Adding another one before comparing would make
        // D:\Films look as if it were outside it.
        QTest::newRow("drive root") << uR"(D:\Films)"_s << uR"(D:\)"_s << true << true;
    }

    void liesInside()
    {
        QFETCH(QString, inner);
        QFETCH(QString, outer);
        QFETCH(bool, windows);
        QFETCH(bool, inside);
        // The namespace is spelled out because the test function of the same name hides the free
        // function inside this class.
        QCOMPARE(vidarium::liesInside(inner, outer, windows ? PathStyle::windows : PathStyle::posix), inside);
    }

    // Sets a key, finishes the setup and clears the key again, and checks after each change of key
    // which provider the library now uses.
    void keyAndSetup()
    {
        LibraryFixture f;
        Library library(f.store);
        QSignalSpy changed(&library, &Library::changed);
        // The spaces around the key are part of the test, since a pasted key often has them. They
        // must be gone from the stored one.
        blockingWait(library.setTmdbKey(u"  0123456789abcdef0123456789abcdef "_s));
        QCOMPARE(f.store->settings().tmdbKey, u"0123456789abcdef0123456789abcdef"_s);
        // The cast gives null for another type of provider, so this tests which one was made and
        // not just that there is one.
        QVERIFY(dynamic_cast<TmdbProvider *>(library.provider().get()));
        blockingWait(library.completeSetup());
        QCOMPARE(f.store->settings().tmdbKey, u"0123456789abcdef0123456789abcdef"_s); // kept without a new one
        QVERIFY(f.store->settings().setupDone);
        // Spaces alone count as no key. That clears the stored key and brings back the keyless
        // provider, in contrast to completeSetup(), which leaves the key as it was.
        blockingWait(library.setTmdbKey(u"   "_s));
        QVERIFY(f.store->settings().tmdbKey.isEmpty());
        QVERIFY(dynamic_cast<KeylessProvider *>(library.provider().get()));
        // One signal for each of the three calls: the key set, the setup completed and the key
        // cleared.
        QCOMPARE(changed.size(), 3);
        QVERIFY(!library.scanning()); // none of these scans
    }
};

VIDARIUM_TEST_MAIN(TestLibraryItems)
#include "tst_library_items.moc"
