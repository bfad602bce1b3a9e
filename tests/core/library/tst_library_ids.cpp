// (Addresses in the fixture documents are written with JSON's "\/" escape: moc reads a double
// slash inside a raw string as the start of a comment.)
// The ids written beside the files, through the real Library and providers against a local server
// that plays IMDb's suggestions, Cinemeta and TVmaze.
#include "filename_parser/filename_parser.h"
#include "library_fixture.h"
#include "support/local_http_server.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Served by init() at the Cinemeta path of tt0133093. The rows below recognise the title by that
// id and not by its name: Pelican.2001 with this id beside it must end as tt0133093.
const QByteArray matrixMeta = R"({"meta":{"name":"The Matrix","imdbRating":"8.7","description":"A hacker learns.",)"
                              R"("poster":"https:\/\/images.example\/matrix.jpg","year":"1999"}})";
const QByteArray heatMeta = R"({"meta":{"name":"Heat","imdbRating":"8.3","description":"A heist.",)"
                            R"("poster":"https:\/\/images.example\/heat.jpg","year":"1995"}})";
const QByteArray badMeta = R"({"meta":{"name":"Breaking Bad","imdbRating":"9.5","description":"A teacher turns.",)"
                           R"("poster":"https:\/\/images.example\/bb.jpg","year":"2008-2013"}})";
// The TVmaze answer links the services: its externals carry the IMDb id tt0903747. That is how a
// row that starts from TVmaze number 169 or TVDB number 81189 can expect tt0903747 as its result.
const QByteArray badShow = R"({"id":169,"name":"Breaking Bad","premiered":"2008-01-20","rating":{"average":9.2},)"
                           R"("externals":{"thetvdb":81189,"imdb":"tt0903747"}})";
// Routed under a path without the year. The hit has the year 1999, which agrees with
// The.Matrix.1999.mkv in the one row that searches for this title.
const QByteArray matrixSuggestions = R"({"d":[{"id":"tt0133093","l":"The Matrix","qid":"movie","rank":1,"y":1999}]})";

// Two ids of different services for one film, with the IMDb one marked as default. The rows using
// it expect one request, for tt0133093, and no conflict, so the TMDB number beside it must not
// count as a disagreement.
const QByteArray uniqueIdNfo = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<movie><title>The Matrix</title><uniqueid type="tmdb">603</uniqueid>
<uniqueid type="imdb" default="true">tt0133093</uniqueid></movie>)";

// A file to make: its path below the library folder and, for an .nfo, its bytes (a video when empty).
using Files = QList<QPair<QString, QByteArray>>;

// Expected counters of the library's SkippedNames. They default to 0, so a row names just the ones
// it expects to differ, as in Report{.used = 1}, and checkReport() still compares the other three
// against 0.
struct Report {
    int used = 0;
    int conflicts = 0;
    int badNfos = 0;
    int searched = 0;
};

} // namespace

// QTest::addColumn and QFETCH carry values in a QVariant, which needs the type declared. The macro
// has to stand outside the unnamed namespace, and the alias Files keeps the comma of QPair out of
// the macro's argument.
Q_DECLARE_METATYPE(Files)
Q_DECLARE_METATYPE(Report)

class TestLibraryIds : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;
    // Created after the server and destroyed before it, so the Library inside it does not outlive
    // the server that answers its requests.
    std::unique_ptr<LibraryFixture> m_fixture;
    QString m_folder;

    // Lays the row's files out below lib/. It must run before the scan that is to find them. If an
    // .nfo cannot be opened, the test is marked as failed and the remaining files are not made.
    void make(const Files &files)
    {
        for (const auto &[path, bytes] : files) {
            // Empty bytes choose the fixture's own file(), so a row cannot ask for an empty .nfo
            // this way.
            if (bytes.isEmpty()) {
                m_fixture->file(u"lib/"_s + path);
                continue;
            }
            const QString full = m_fixture->path(u"lib/"_s + path);
            // QFile does not create missing folders, and a row may list an .nfo before the video
            // that shares its folder, as the tvshow.nfo row does.
            QDir().mkpath(QFileInfo(full).absolutePath());
            // Opened without text mode, so the bytes reach the disk unchanged, the lone Latin-1
            // byte included. The QFile closes at the end of each turn of the loop, which puts the
            // content on disk before the scan.
            QFile out(full);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
    }

    // The paths (with their queries) asked for, sorted: the four lookups run side by side.
    QStringList asked() const
    {
        QStringList paths;
        // The raw query is joined on again so that a row can check it: a TVDB lookup shows up as
        // /lookup/shows?thetvdb=81189 and not just as its path.
        for (const RecordedRequest &request : m_server->requests())
            paths << (request.rawQuery.isEmpty() ? request.path
                                                 : request.path + u'?' + QString::fromUtf8(request.rawQuery));
        paths.sort();
        return paths;
    }

    // The saved library.json's match id and score under `key`; empty id when there is none.
    std::pair<QString, double> saved(const QString &key) const
    {
        // Reads the file on disk and not the store in memory, so a match that was set but not
        // saved is caught. An unreadable file gives an empty id and a score of 0.
        QFile in(m_fixture->store->libraryFile());
        if (!in.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject document = QJsonDocument::fromJson(in.readAll()).object();
        // A missing key turns into an empty object and then an empty string, so no check is needed
        // at each level. The score falls back to -1, which cannot be mistaken for a stored 0.
        return {document[u"matches"_s].toObject()[key].toObject()[u"id"_s].toString(),
            document[u"scores"_s].toObject()[key].toDouble(-1)};
    }

    // Compares the four counters first and then the text made from them, so a wrong count is
    // reported as a number before the wording is looked at.
    void checkReport(const Report &expected) const
    {
        const SkippedNames &report = m_fixture->library->skippedNames();
        QCOMPARE(report.idsUsed, expected.used);
        QCOMPARE(report.idConflicts, expected.conflicts);
        QCOMPARE(report.badNfos, expected.badNfos);
        QCOMPARE(report.idsSearched, expected.searched);
        // Whatever happened is told, with the first of its kind.
        const QString message = report.message();
        // Each phrase is checked both ways: it must be there when its counter is above 0 and
        // absent when it is 0. Report{.conflicts = 1} therefore needs "conflict" in the message
        // and none of the other three phrases.
        QCOMPARE(message.contains(u"identified by"_s), expected.used > 0);
        QCOMPARE(message.contains(u"conflict"_s), expected.conflicts > 0);
        QCOMPARE(message.contains(u".nfo file"_s), expected.badNfos > 0);
        QCOMPARE(message.contains(u"searched instead"_s), expected.searched > 0);
    }

private slots:
    // Qt Test runs this before each test function and before each data row, so no request, stored
    // match or file carries over from one row to the next.
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->isListening());
        serveEveryService(*m_server);
        // These routes cover two films and one series. Nothing is routed here for
        // /meta/movie/tt0903747.json, and the row with a series id on a movie's name expects the
        // lookup to go on from there to /meta/series.
        m_server->route(u"/meta/movie/tt0133093.json"_s, {ScriptedResponse::json(matrixMeta)});
        m_server->route(u"/meta/movie/tt0113277.json"_s, {ScriptedResponse::json(heatMeta)});
        m_server->route(u"/meta/series/tt0903747.json"_s, {ScriptedResponse::json(badMeta)});
        m_server->route(u"/shows/169"_s, {ScriptedResponse::json(badShow)});
        // The route is the bare path. Whether the right TVDB number was asked for is checked
        // through asked(), which keeps the query.
        m_server->route(u"/lookup/shows"_s, {ScriptedResponse::json(badShow)});
        m_server->route(u"/suggestion/t/the matrix.json"_s, {ScriptedResponse::json(matrixSuggestions)});
        m_fixture = std::make_unique<LibraryFixture>();
        // Replaces the library the fixture came with. This has to happen before the scan, and
        // checkReport() and fixMatch() later reach the library through the same member.
        m_fixture->library = std::make_unique<Library>(m_fixture->store); // the real providers
        m_folder = m_fixture->folder(u"lib"_s);
    }

    // The library goes first and the server after it, the reverse of init().
    void cleanup()
    {
        m_fixture.reset();
        m_server.reset();
    }

    // A row gives the files, the key of the group to look at, the id and source expected for it,
    // the full set of requests and the counters. The requests are compared exactly, so a row that
    // found the right id but also searched for the title would fail.
    void anIdBesideTheFilesIsLookedUpNotSearched_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id"); // empty: not identified
        QTest::addColumn<QString>("matchedBy");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<Report>("report");

        const QString matrix = u"/meta/movie/tt0133093.json"_s;
        const QString heat = u"/meta/movie/tt0113277.json"_s;
        // What a search for Pelican from 2001 asks: the title with the year and the title alone.
        // Rows that use this list expect no match, so they show that the id was passed over and
        // the title searched.
        const QStringList pelicanSearched{u"/suggestion/p/pelican 2001.json"_s, u"/suggestion/p/pelican.json"_s};
        // Empty bytes, which make() turns into a video.
        const QByteArray video;

        // Other.1990 has no id, so its two searches must still appear beside the single lookup for
        // Pelican. An id on one title does not stop the search for its neighbour.
        QTest::newRow("file name, [imdbid-...]")
            << Files{{u"Pelican.2001 [imdbid-tt0133093].mkv"_s, video}, {u"Other.1990.mkv"_s, video}}
            << u"movie|pelican|2001"_s << u"tt0133093"_s << u"file name"_s
            << QStringList{matrix, u"/suggestion/o/other 1990.json"_s, u"/suggestion/o/other.json"_s}
            << Report{.used = 1};
        // The folder holds one title, so its token speaks for the file. The one request is the
        // lookup of tt0133093, without a suggestion search.
        QTest::newRow("folder name, (imdb=...)")
            << Files{{u"Pelican (2001) (imdb=tt0133093)/Pelican.2001.mkv"_s, video}} << u"movie|pelican|2001"_s
            << u"tt0133093"_s << u"folder name"_s << QStringList{matrix} << Report{.used = 1};
        // In a folder of several titles the folder's token names none of them.
        QTest::newRow("folder of several titles")
            << Files{{u"Stuff [imdbid-tt0133093]/Pelican.2001.mkv"_s, video},
                   {u"Stuff [imdbid-tt0133093]/Other.1990.mkv"_s, video}}
            << u"movie|pelican|2001"_s << QString() << QString()
            << QStringList{pelicanSearched
                   + QStringList{u"/suggestion/o/other 1990.json"_s, u"/suggestion/o/other.json"_s}}
            << Report{};
        // The ids differ but stand in different places, so this is a matter of precedence and not
        // a conflict: tt0113277 from the file name is looked up, tt0133093 is not asked for, and
        // the conflict counter stays at 0.
        QTest::newRow("file name beats folder name")
            << Files{{u"Pelican (2001) [imdbid-tt0133093]/Pelican.2001 [imdbid-tt0113277].mkv"_s, video}}
            << u"movie|pelican|2001"_s << u"tt0113277"_s << u"file name"_s << QStringList{heat} << Report{.used = 1};
        // With two different IMDb ids in the same name there is no rule to prefer one, so neither
        // is looked up. The title is searched and the conflict is counted.
        QTest::newRow("two ids of one service in a name")
            << Files{{u"Pelican.2001 [imdbid-tt0133093] [imdbid-tt0113277].mkv"_s, video}} << u"movie|pelican|2001"_s
            << QString() << QString() << pelicanSearched << Report{.conflicts = 1};
        // The episode's token names the episode; the series folder above "Season 1" names the show.
        QTest::newRow("series folder, episode token")
            << Files{{u"Breaking Bad [tvdbid-81189]/Season 1/Breaking.Bad.S01E01 [imdbid-tt0959621].mkv"_s, video},
                   {u"Breaking Bad [tvdbid-81189]/Season 1/Breaking.Bad.S01E02.mkv"_s, video}}
            << u"series|breaking bad|"_s << u"tt0903747"_s << u"folder name"_s
            << QStringList{u"/lookup/shows?thetvdb=81189"_s, u"/meta/series/tt0903747.json"_s} << Report{.used = 1};
        // The path of the id is 169 at /shows/169, then externals.imdb, then
        // /meta/series/tt0903747.json. The episode's tt0959621 would show up as a further request
        // if its .nfo were read for the show.
        QTest::newRow("tvshow.nfo, an episode's .nfo ignored")
            << Files{{u"Breaking Bad/tvshow.nfo"_s,
                         R"(<tvshow><uniqueid type="tvmaze" default="true">169</uniqueid></tvshow>)"},
                   {u"Breaking Bad/Season 1/Breaking.Bad.S01E01.mkv"_s, video},
                   {u"Breaking Bad/Season 1/Breaking.Bad.S01E01.nfo"_s,
                       R"(<episodedetails><uniqueid type="imdb">tt0959621</uniqueid></episodedetails>)"}}
            << u"series|breaking bad|"_s << u"tt0903747"_s << u"tvshow.nfo"_s
            << QStringList{u"/meta/series/tt0903747.json"_s, u"/shows/169"_s} << Report{.used = 1};
        // The file name has no id here, so the match can come from movie.nfo alone.
        QTest::newRow("movie.nfo, default uniqueid")
            << Files{{u"Pelican/Pelican.2001.mkv"_s, video}, {u"Pelican/movie.nfo"_s, uniqueIdNfo}}
            << u"movie|pelican|2001"_s << u"tt0133093"_s << u"movie.nfo"_s << QStringList{matrix} << Report{.used = 1};
        // The file name says tt0113277 and movie.nfo says tt0133093. The .nfo wins without a
        // conflict being counted, and the id in the name is not looked up.
        QTest::newRow(".nfo beats the file name")
            << Files{{u"Pelican/Pelican.2001 [imdbid-tt0113277].mkv"_s, video}, {u"Pelican/movie.nfo"_s, uniqueIdNfo}}
            << u"movie|pelican|2001"_s << u"tt0133093"_s << u"movie.nfo"_s << QStringList{matrix} << Report{.used = 1};
        // An <id> without a type is taken as an IMDb id because of its tt form. The row with
        // <id>603</id> shows the opposite case.
        QTest::newRow("plain <id>") << Files{{u"Pelican/Pelican.2001.mkv"_s, video},
            {u"Pelican/movie.nfo"_s, "<movie><id>tt0113277</id></movie>"}}
                                    << u"movie|pelican|2001"_s << u"tt0113277"_s << u"movie.nfo"_s << QStringList{heat}
                                    << Report{.used = 1};
        // There is no XML in this file at all, so the id has to be picked out of the address,
        // without the slash and line break that follow it.
        QTest::newRow("URL only") << Files{{u"Pelican/Pelican.2001.mkv"_s, video},
            {u"Pelican/movie.nfo"_s, "https:/\\/www.imdb.com/title/tt0133093/\n"}}
                                  << u"movie|pelican|2001"_s << u"tt0133093"_s << u"movie.nfo"_s << QStringList{matrix}
                                  << Report{.used = 1};
        // The XML names a title but no id, so the address after the root element decides. The
        // title inside the .nfo is not searched for: the lookup of tt0113277 is the one request.
        QTest::newRow("XML and a URL") << Files{{u"Pelican/Pelican.2001.mkv"_s, video},
            {u"Pelican/movie.nfo"_s, "<movie><title>Heat</title></movie>\nhttp:/\\/www.imdb.com/title/tt0113277"}}
                                       << u"movie|pelican|2001"_s << u"tt0113277"_s << u"movie.nfo"_s
                                       << QStringList{heat} << Report{.used = 1};
        // A bare & and text after the root both break well-formed XML. The id must still be read
        // and the .nfo must not be counted as bad, since files like this are expected input.
        QTest::newRow("bare ampersand, text after the root")
            << Files{{u"Pelican/Pelican.2001.mkv"_s, video},
                   {u"Pelican/movie.nfo"_s,
                       "<movie><title>Tom & Jerry</title><uniqueid type=\"imdb\">tt0133093</uniqueid>"
                       "</movie>\nripped by someone\n"}}
            << u"movie|pelican|2001"_s << u"tt0133093"_s << u"movie.nfo"_s << QStringList{matrix} << Report{.used = 1};
        // The byte E9 on its own is not valid UTF-8 and the file declares no encoding, yet the id
        // behind it has to be found. The escape ends by itself because the next letter, l, is not
        // a hex digit.
        QTest::newRow("Latin-1") << Files{{u"Pelican/Pelican.2001.mkv"_s, video},
            {u"Pelican/movie.nfo"_s,
                "<movie><title>Am\xE9lie</title><uniqueid "
                "type=\"imdb\">tt0113277</uniqueid></movie>"}}
                                 << u"movie|pelican|2001"_s << u"tt0113277"_s << u"movie.nfo"_s << QStringList{heat}
                                 << Report{.used = 1};
        // Not an id any service is known by: the .nfo is told as giving nothing, the title searched.
        QTest::newRow("a TMDB number in <id>")
            << Files{{u"Pelican/Pelican.2001.mkv"_s, video}, {u"Pelican/movie.nfo"_s, "<movie><id>603</id></movie>"}}
            << u"movie|pelican|2001"_s << QString() << QString() << pelicanSearched << Report{.badNfos = 1};
        // A valid id stands at the very start, before 2 * 1024 * 1024 = 2097152 spaces. The row
        // still expects a bad .nfo and a search, so it is the size that rules the file out and not
        // its content.
        QTest::newRow("2 MiB .nfo") << Files{{u"Pelican/Pelican.2001.mkv"_s, video},
            {u"Pelican/movie.nfo"_s, "<movie><id>tt0133093</id>" + QByteArray(2 * 1024 * 1024, ' ') + "</movie>"}}
                                    << u"movie|pelican|2001"_s << QString() << QString() << pelicanSearched
                                    << Report{.badNfos = 1};
        // movie.nfo speaks only for a folder of one title: the stacked file's own .nfo does here.
        QTest::newRow("<stem>.nfo of a stacked file")
            << Files{{u"Stuff/Pelican.2001-cd1.mkv"_s, video}, {u"Stuff/Pelican.2001-cd2.mkv"_s, video},
                   {u"Stuff/Other.1990.mkv"_s, video}, {u"Stuff/movie.nfo"_s, "<movie><id>tt0113277</id></movie>"},
                   {u"Stuff/Pelican.2001.nfo"_s, "<movie><id>tt0133093</id></movie>"}}
            << u"movie|pelican|2001"_s << u"tt0133093"_s << u"Pelican.2001.nfo"_s
            << QStringList{matrix, u"/suggestion/o/other 1990.json"_s, u"/suggestion/o/other.json"_s}
            << Report{.used = 1};
        // VTS_01_1.VOB carries no title, so the key comes from the folder Pelican (2001). Both
        // .nfo files name an id. The one beside the video files wins over movie.nfo one level up,
        // and no conflict is counted.
        QTest::newRow("VIDEO_TS.nfo first") << Files{{u"Pelican (2001)/VIDEO_TS/VTS_01_1.VOB"_s, video},
            {u"Pelican (2001)/VIDEO_TS/VIDEO_TS.nfo"_s, "<movie><id>tt0133093</id></movie>"},
            {u"Pelican (2001)/movie.nfo"_s, "<movie><id>tt0113277</id></movie>"}}
                                            << u"movie|pelican|2001"_s << u"tt0133093"_s << u"VIDEO_TS.nfo"_s
                                            << QStringList{matrix} << Report{.used = 1};
        // The id wins over the kind the name suggests, and the disagreement is told.
        QTest::newRow("an id of a series on a movie's name")
            << Files{{u"Pelican.2001 [imdbid-tt0903747].mkv"_s, video}} << u"movie|pelican|2001"_s << u"tt0903747"_s
            << u"file name"_s << QStringList{u"/meta/movie/tt0903747.json"_s, u"/meta/series/tt0903747.json"_s}
            << Report{.used = 1, .conflicts = 1};
        // Without a TMDB key the number 603 cannot be looked up, so the title is searched and the
        // report counts it under searched, not under used. The first suggestion answer already
        // fits, which is why one search is expected here and two for Pelican.
        QTest::newRow("TMDB id without a key")
            << Files{{u"The Matrix (1999) {tmdb-603}/The.Matrix.1999.mkv"_s, video}} << u"movie|the matrix|1999"_s
            << u"tt0133093"_s << u"search"_s << QStringList{u"/suggestion/t/the matrix.json"_s, matrix}
            << Report{.searched = 1};
    }

    // Runs one real scan over the row's files, then compares the outside first (requests), then
    // the group in memory, then the report and at last what was written to disk.
    void anIdBesideTheFilesIsLookedUpNotSearched()
    {
        QFETCH(Files, files);
        QFETCH(QString, key);
        QFETCH(QString, id);
        QFETCH(QString, matchedBy);
        QFETCH(QStringList, requests);
        QFETCH(Report, report);
        make(files);
        // asked() returns a sorted list, so the expected one is sorted too. Rows can then list
        // their requests in whatever order reads best.
        requests.sort();

        m_fixture->scan();
        QCOMPARE(asked(), requests);
        const GroupPtr group = m_fixture->group(key);
        // Stops here when the key is wrong, before the pointer is used, and prints the keys the
        // scan did produce.
        QVERIFY2(group, qPrintable(m_fixture->keys().join(u", ")));
        // A group without a title has no info, so it is compared as an empty id. That matches the
        // rows that expect no identification.
        QCOMPARE(group->info ? group->info->id : QString(), id);
        QCOMPARE(group->item.matchedBy, matchedBy);
        checkReport(report);
        // For rows without an id the test ends here. The checks that follow describe an identified
        // title: a saved score of 100 for an id found on disk and 95 for the row that was
        // searched.
        if (id.isEmpty())
            return;
        // Stored as an identification of that key would be.
        QCOMPARE(saved(key), (std::pair<QString, double>{id, matchedBy == u"search" ? 95.0 : 100.0}));
        // For a match by id the sentence must start with "Identified by the " and end with its
        // source, such as "file name". For the searched row both must be untrue.
        const bool byId = matchedBy != u"search";
        QCOMPARE(group->item.identifiedBy.startsWith(u"Identified by the "_s), byId);
        QCOMPARE(group->item.identifiedBy.endsWith(matchedBy), byId);
    }

    // Rows combine what the store already holds for the key with the kind of scan and the number
    // of scans. The requests are those of the last scan, so an empty list means that scan got by
    // with what was stored.
    void theIdOnDiskAgainstWhatIsStored_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("stored"); // the id of the stored match; empty: none
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<int>("scans");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("matchedBy");
        QTest::addColumn<QStringList>("requests"); // of the last scan

        // The name carries tt0133093. Rows that store tt0113277 set up a disagreement with the
        // disk, and rows that store tt0133093 set up an agreement.
        const QString movie = u"Pelican.2001 [imdbid-tt0133093].mkv"_s;
        const QString matrix = u"/meta/movie/tt0133093.json"_s;
        // The stored id differs from the one in the name and is not pinned, so one plain scan
        // looks up the new id and replaces the match.
        QTest::newRow("a stale match gives way at a normal scan")
            << movie << u"tt0113277"_s << false << false << 1 << u"tt0133093"_s << u"file name"_s
            << QStringList{matrix};
        // Ids agree, so there is no request. The source is still given as the file name, although
        // the match was put in the store by the test.
        QTest::newRow("a match of the id is kept")
            << movie << u"tt0133093"_s << false << false << 1 << u"tt0133093"_s << u"file name"_s << QStringList{};
        // The same agreement as in the row above, but refreshing asks for the details again. This
        // is the one row where an agreeing id costs a request.
        QTest::newRow("a refreshing scan looks the id up again")
            << movie << u"tt0133093"_s << false << true << 1 << u"tt0133093"_s << u"file name"_s << QStringList{matrix};
        // Same disagreement as in the first row. The pin alone turns the result round: no lookup,
        // and the stored id stays.
        QTest::newRow("a pinned match stays")
            << movie << u"tt0113277"_s << true << false << 1 << u"tt0113277"_s << u"pinned"_s << QStringList{};
        QTest::newRow("a pinned match stays when refreshing")
            << movie << u"tt0113277"_s << true << true << 1 << u"tt0113277"_s << u"pinned"_s << QStringList{};
        // Nothing is stored at first, so the first scan must do the lookup. The second has to find
        // its result and ask nothing.
        QTest::newRow("an IMDb id is looked up once")
            << movie << QString() << false << false << 2 << u"tt0133093"_s << u"file name"_s << QStringList{};
        // A match keeps no TVDB id: the Library remembers which title the id gave.
        QTest::newRow("a TVDB id is looked up once")
            << u"Breaking Bad [tvdbid-81189]/Season 1/Breaking.Bad.S01E01.mkv"_s << QString() << false << false << 2
            << u"tt0903747"_s << u"folder name"_s << QStringList{};
        // The id belongs to a series while the name reads as a film. The mismatch must not make
        // the second scan think the match is wrong and look it up again.
        QTest::newRow("a match of another kind is kept")
            << u"Pelican.2001 [imdbid-tt0903747].mkv"_s << QString() << false << false << 2 << u"tt0903747"_s
            << u"file name"_s << QStringList{};
    }

    // Puts the stored state in place before the first scan, runs the scans, and then checks the
    // last scan's requests, the group and the saved file.
    void theIdOnDiskAgainstWhatIsStored()
    {
        QFETCH(QString, file);
        QFETCH(QString, stored);
        QFETCH(bool, pinned);
        QFETCH(bool, refresh);
        QFETCH(int, scans);
        QFETCH(QString, id);
        QFETCH(QString, matchedBy);
        QFETCH(QStringList, requests);
        make({{file, {}}});
        // The key comes from the same parser the library is tested with, run on the full path,
        // because the folder names matter for the series row.
        const QString key = parseFileName(m_fixture->path(u"lib/"_s + file)).queryKey();
        if (!stored.isEmpty()) {
            m_fixture->store->setMatch(key, std::make_shared<const MediaInfo>(test::title(stored, u"Stored"_s, 2001)));
            // 80 is neither the 100 of an id nor the 95 of a search, so a match that was rewritten
            // can be told from one that was left alone.
            m_fixture->store->setScore(key, 80);
            if (pinned)
                m_fixture->store->pin(key);
        }

        for (int scan = 0; scan < scans; ++scan) {
            // Cleared before each scan, so after the loop asked() reports the last one and not the
            // sum of them.
            m_server->clearRequests();
            m_fixture->scan(refresh);
        }
        QCOMPARE(asked(), requests);
        const GroupPtr group = m_fixture->group(key);
        // Both pointers are used right after this, so the test must stop here if either is null.
        QVERIFY(group && group->info);
        QCOMPARE(group->info->id, id);
        QCOMPARE(group->item.matchedBy, matchedBy);
        // A stored match that stands keeps its score; an id's title is stored at 100.
        const double score = !stored.isEmpty() && requests.isEmpty() ? 80 : 100;
        // For example, the stale match had an id stored and one request, so it must now hold 100.
        // The agreeing match had none and keeps 80. Rows that began with an empty store expect
        // 100, even though their last scan asked nothing.
        QCOMPARE(saved(key), (std::pair<QString, double>{id, score}));
    }

    // The user's correction outranks any id on disk, from the moment it is made.
    void aMatchFixedByHandWinsOverTheId()
    {
        make({{u"Pelican (2001)/movie.nfo"_s, uniqueIdNfo}, {u"Pelican (2001)/Pelican.2001.mkv"_s, {}}});
        // The title must first be identified through movie.nfo. Otherwise the correction below
        // would have no id on disk to overrule.
        m_fixture->scan();
        const QString key = u"movie|pelican|2001"_s;
        QCOMPARE(m_fixture->group(key)->item.matchedBy, u"movie.nfo"_s);

        // Filled in as a search hit would be, with an id different from the tt0133093 in
        // movie.nfo.
        Candidate heat;
        heat.id = u"tt0113277"_s;
        heat.imdbId = heat.id;
        heat.title = u"Heat"_s;
        heat.year = 1995;
        blockingWait(m_fixture->library->fixMatch(m_fixture->group(key)->item, heat));
        // The first turn checks the state straight after the fix, before a scan has run, and then
        // does a normal scan. The second turn checks what that scan left and then does a
        // refreshing one. Neither scan may ask the server anything.
        for (int scan = 0; scan < 2; ++scan) {
            const GroupPtr group = m_fixture->group(key);
            QCOMPARE(group->info->id, u"tt0113277"_s);
            QCOMPARE(group->item.matchedBy, u"pinned"_s);
            // The sentence about the id on disk must go too, since the match no longer comes from
            // there.
            QVERIFY(group->item.identifiedBy.isEmpty());
            m_server->clearRequests();
            m_fixture->scan(scan == 1);
            QCOMPARE(asked(), QStringList());
        }
        // Read after the refreshing scan, so this shows that the correction is still what is on
        // disk.
        QCOMPARE(saved(key).first, u"tt0113277"_s);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the class, for the test to link.
VIDARIUM_TEST_MAIN(TestLibraryIds)
#include "tst_library_ids.moc"
