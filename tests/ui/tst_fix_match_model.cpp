// The fix-match dialog's model against a local server playing IMDb's suggestions, Cinemeta and
// TMDB: what it shows in each state, which answer wins, and what a pick does, also once closed.
#include "core/library/library_fixture.h"
#include "support/local_http_server.h"
#include "support/refused_address.h"
#include "support/test_main.h"
#include "ui/fix_match_dialog/fix_match_model.h"
#include "ui/fix_match_dialog/hit_text.h"
#include "ui/fix_match_dialog/search_failure.h"

#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString apiKey = u"0123456789abcdef0123456789abcdef"_s;
// A valid answer with an empty list, which the model must show as NoHits and not as Failed.
const QByteArray noHits = R"({"d":[]})";
// The two hits differ in what they carry: the first has a year and a cast, the second neither, so
// the same answer exercises both the full sub line and the bare "TV series".
const QByteArray matrixHits = R"({"d":[
 {"id":"tt0133093","l":"The Matrix","qid":"movie","y":1999,"s":"Keanu Reeves, Laurence Fishburne"},
 {"id":"tt0106062","l":"Matrix","qid":"tvSeries"}]})";
// One hit each, under different titles, so that a test of overlapping searches can tell from the
// shown title alone whose answer is on display.
const QByteArray firstHits = R"({"d":[{"id":"tt0000001","l":"First","qid":"movie","y":2001}]})";
const QByteArray secondHits = R"({"d":[{"id":"tt0000002","l":"Second","qid":"movie","y":2002}]})";

// The body counts only with status 200; for any other status it is dropped and the bare status is
// sent. The delay applies to both kinds, so a failure can be made to arrive late as well.
ScriptedResponse answer(const QByteArray &body, int status = 200, int delayMs = 0)
{
    ScriptedResponse response = status == 200 ? ScriptedResponse::json(body) : ScriptedResponse::status(status);
    response.delayMs = delayMs;
    return response;
}

// Where the keyless provider asks for a lower-case query of plain letters.
QString suggestionPath(const QString &query)
{
    // The first letter is a folder of its own: "the matrix" gives /suggestion/t/the matrix.json.
    // The query must not be empty, because its first character is read unchecked.
    return u"/suggestion/%1/%2.json"_s.arg(query.at(0), query);
}

// A library with the real providers, all pointed at the local server.
struct ModelFixture {
    // The order of these members matters. The library is built from the store in `files`, and the
    // model is given a pointer to the library, so each must be declared after what it uses;
    // destruction then runs the other way, model first and server last.
    LocalHttpServer server;
    LibraryFixture files;
    Library library{files.store};
    FixMatchModel model;

    ModelFixture()
    {
        // The environment belongs to the whole process, so each new fixture overwrites the
        // addresses that the previous one left. This comes before the model gets its library, so
        // that no request can go to a real service.
        for (const char *variable : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL",
                 "VIDARIUM_TMDB_API_URL", "VIDARIUM_TMDB_IMAGE_URL"})
            qputenv(variable, server.baseUrl().toEncoded());
        model.setLibrary(&library);
    }

    // The body of the destructor runs before the members are destroyed, so `files` still knows its
    // paths here. Only a test that called breakSaves finds a plain file in place of the folder.
    ~ModelFixture()
    {
        // Undoes breakSaves, so that the temporary folder goes with the test.
        if (QFileInfo(files.data.path()).isFile()) {
            QFile::remove(files.data.path());
            QDir().mkpath(files.data.path());
        }
    }

    // The Matrix's file, pinned to the wrong film; `opening` is what the dialog's own search of
    // "the matrix" gets. Answers the item's identity.
    QString wronglyIdentifiedMatrix(ScriptedResponse opening = answer(matrixHits))
    {
        files.folder(u"Media"_s);
        files.file(u"Media/The.Matrix.1999.1080p.mkv"_s);
        // The answers are used in order: the scan takes the empty one, the dialog's search the
        // next. The last one goes on serving later requests, which is what a reopened dialog gets.
        // The route must stand before the scan starts.
        server.route(suggestionPath(u"the matrix"_s), {answer(noHits), std::move(opening)});
        blockingWait(library.scan());
        Candidate wrong;
        wrong.id = u"tt0234215"_s;
        wrong.imdbId = wrong.id;
        wrong.title = u"The Matrix Reloaded"_s;
        wrong.year = 2003;
        // The folder holds a single file, so the first item is the one to pin. Waiting for the end
        // ensures that the returned identity exists when the caller opens the dialog on it.
        blockingWait(library.fixMatch(library.items().first(), wrong)); // Cinemeta fails: the hit's own facts
        return wrong.id;
    }

    // TMDB as the provider, finding The Matrix; its details answer `details`.
    void useTmdb(ScriptedResponse details)
    {
        // The key is what switches the provider, and the wait makes the switch complete before a
        // test opens the dialog. Films and series are searched at separate paths, so the series
        // search needs an answer of its own, here an empty list.
        blockingWait(library.setTmdbKey(apiKey));
        server.route(u"/3/search/movie"_s,
            {answer(R"({"results":[{"id":603,"title":"The Matrix","release_date":"1999-03-30"}]})")});
        server.route(u"/3/search/tv"_s, {answer(R"({"results":[]})")});
        server.route(u"/3/movie/603"_s, {std::move(details)});
    }

    // The data folder becomes a plain file: every later save fails.
    void breakSaves()
    {
        // The folder has to go first, as a file cannot be created under a name that a folder
        // holds. A failing QVERIFY in this helper leaves only the helper; the calling test carries
        // on.
        QVERIFY(QDir(files.data.path()).removeRecursively());
        QFile blocker(files.data.path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    QStringList titles() const
    {
        QStringList shown;
        for (const QVariant &hit : model.hits())
            shown << hit.toMap().value(u"title"_s).toString();
        return shown;
    }

    // Lets an answer the server has sent reach the model (or fail to change it).
    void settle(const QString &path, int answers)
    {
        // The first step waits until the server has recorded exactly this many requests for the
        // path. Since "nothing changed" gives no signal to wait for, a fixed pause follows; its
        // 400 ms outlast the 300 ms delays in lateAnswersChangeNothing, so a longer delay there
        // needs a longer pause here.
        QTRY_COMPARE(server.requestsTo(path).size(), answers);
        QTest::qWait(400);
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in `_data` supplies the rows for the
// one it is named after. The tests of the model build a fresh ModelFixture per row, so hits, pins
// and requests do not carry over from one row to the next.
class TestFixMatchModel : public QObject {
    Q_OBJECT

private slots:
    // The sub line joins year, kind and hint with " · ". The rows leave out one part after another
    // to show that a missing part takes its separator with it.
    void subLine_data()
    {
        QTest::addColumn<std::optional<int>>("year");
        QTest::addColumn<bool>("series");
        QTest::addColumn<std::optional<QString>>("hint");
        QTest::addColumn<QString>("expected");
        QTest::newRow("film with cast") << std::optional(1999) << false << std::optional(u"Keanu Reeves"_s)
                                        << u"1999 · Movie · Keanu Reeves"_s;
        QTest::newRow("series alone") << std::optional<int>() << true << std::optional<QString>() << u"TV series"_s;
        // The hint is present but empty, which is not the same as no hint at all. Both must end
        // the line after the kind, without a trailing separator.
        QTest::newRow("empty hint left out")
            << std::optional(2008) << true << std::optional(QString()) << u"2008 · TV series"_s;
        QTest::newRow("original title, no year")
            << std::optional<int>() << false << std::optional(u"Le Fabuleux Destin"_s)
            << u"Movie · Le Fabuleux Destin"_s;
    }

    void subLine()
    {
        QFETCH(std::optional<int>, year);
        QFETCH(bool, series);
        QFETCH(std::optional<QString>, hint);
        QFETCH(QString, expected);
        Candidate candidate;
        // None of the expected lines contains this title: it is shown beside the sub line and must
        // not slip into it.
        candidate.title = u"Any"_s;
        candidate.year = year;
        candidate.kind = series ? MediaKind::series : MediaKind::movie;
        candidate.hint = hint;
        QCOMPARE(fix_match_dialog::subLine(candidate), expected);
    }

    // What failed, in words, with the status where the service answered; other failures as they are.
    void failureTexts_data()
    {
        // The kind selects which exception failureTexts builds. `text` is the address for an
        // "http" row and the exception's message for the "network" and "file" rows; the status
        // matters only for "http".
        QTest::addColumn<QString>("kind"); // what is thrown
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString url = u"https://v3.sg.media-imdb.com/suggestion/h/heat.json"_s;
        QTest::newRow("server error") << u"http"_s << 500 << url
                                      << u"The title service is not working right now (HTTP 500)"_s;
        QTest::newRow("bad gateway") << u"http"_s << 502 << url
                                     << u"The title service is not working right now (HTTP 502)"_s;
        QTest::newRow("forbidden") << u"http"_s << 403 << url << u"The title service refused the request (HTTP 403)"_s;
        QTest::newRow("unauthorised") << u"http"_s << 401 << url
                                      << u"The title service refused the request (HTTP 401)"_s;
        QTest::newRow("too many requests")
            << u"http"_s << 429 << url << u"The title service is busy; try again in a moment (HTTP 429)"_s;
        // A status without wording of its own gets the general sentence, unlike 401 and 403, which
        // share one, 429, which has its own, and 500 and 502, which share another.
        QTest::newRow("another status") << u"http"_s << 418 << url
                                        << u"The title service answered with an error (HTTP 418)"_s;
        // The message is set into brackets in mid-sentence, so its first letter becomes small:
        // "Connection refused" turns into "connection refused".
        QTest::newRow("connection refused") << u"network"_s << 0 << u"Connection refused"_s
                                            << u"Could not reach the title service (connection refused)"_s;
        QTest::newRow("host not found") << u"network"_s << 0 << u"Host v3.sg.media-imdb.com not found"_s
                                        << u"Could not reach the title service (host v3.sg.media-imdb.com not found)"_s;
        QTest::newRow("no answer in time")
            << u"network"_s << 0 << u"No complete answer within 20 s from %1"_s.arg(url)
            << u"Could not reach the title service (no complete answer within 20 s from %1)"_s.arg(url);
        // The counterpart to the rows above: "SSL" must keep its capitals, so the first letter may
        // not be lowered blindly to give "sSL handshake failed".
        QTest::newRow("an abbreviation first") << u"network"_s << 0 << u"SSL handshake failed"_s
                                               << u"Could not reach the title service (SSL handshake failed)"_s;
        QTest::newRow("a save") << u"file"_s << 0 << u"Could not save library.json: No space left on device"_s
                                << u"Could not save library.json: No space left on device"_s;
        QTest::newRow("not an exception") << u"other"_s << 0 << QString() << u"Unknown error"_s;
    }

    void failureTexts()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // Each exception is stored with its concrete type, without being thrown, so failureText
        // has to tell the types apart itself. The int stands for something that is not derived
        // from std::exception and so has no message to show.
        std::exception_ptr failure;
        if (kind == u"http")
            failure = std::make_exception_ptr(net::HttpError(status, QUrl(text)));
        else if (kind == u"network")
            failure = std::make_exception_ptr(net::NetworkError(text));
        else if (kind == u"file")
            failure = std::make_exception_ptr(FileSystemError(text));
        else
            failure = std::make_exception_ptr(42);
        QCOMPARE(fix_match_dialog::failureText(failure), shown);
    }

    // A service nobody answers at: said in words, after the one retry.
    void anUnreachableServiceIsSaid()
    {
        ModelFixture f;
        QVERIFY(f.model.openFor(f.wronglyIdentifiedMatrix()));
        QTRY_COMPARE(f.model.state(), FixMatchModel::ShowingHits);
        // The address changes only after the opening's search has succeeded, so the failure
        // belongs to the second search alone. The test relies on the provider reading the variable
        // anew for a search.
        qputenv("VIDARIUM_IMDB_SUGGEST_URL", refusedUrl().toEncoded());
        f.model.search();
        // The retry makes this take longer than a single attempt, hence a limit well above the 5 s
        // that QTRY_VERIFY allows by default.
        QTRY_VERIFY_WITH_TIMEOUT(!f.model.loading(), 20000);
        QCOMPARE(f.model.state(), FixMatchModel::Failed);
        QCOMPARE(f.model.error(), u"Could not reach the title service (connection refused)"_s);
    }

    void opensOnTheTitleOfTheFileName()
    {
        ModelFixture f;
        const QString identity = f.wronglyIdentifiedMatrix();
        QCOMPARE(f.library.item(identity)->title(), u"The Matrix Reloaded"_s);

        // An unknown identity is turned down by the return value, and the model stays closed as if
        // nothing had been asked.
        QVERIFY(!f.model.openFor(u"no such title"_s));
        QVERIFY(!f.model.isOpen());
        QCOMPARE(f.model.state(), FixMatchModel::Closed);

        QVERIFY(f.model.openFor(identity));
        QVERIFY(f.model.isOpen());
        // The text comes from the file name, The.Matrix.1999.1080p.mkv, and not from the item's
        // present title, which is the wrong film's. Otherwise the dialog would search for the very
        // mistake it is there to correct.
        QCOMPARE(f.model.text(), u"The Matrix"_s);
        // These checks follow openFor without the event loop running in between, so no answer can
        // have been handled yet and the search is certain to be seen under way.
        QCOMPARE(f.model.state(), FixMatchModel::Searching);
        QVERIFY(f.model.loading());
        QVERIFY(f.model.hits().isEmpty());
        QTRY_COMPARE(f.model.state(), FixMatchModel::ShowingHits);
        QVERIFY(!f.model.loading());
        QCOMPARE(f.server.requestsTo(suggestionPath(u"the matrix"_s)).size(), 2); // the scan's, then the dialog's
        QCOMPARE(f.titles(), (QStringList{u"The Matrix"_s, u"Matrix"_s}));
        const QVariantMap first = f.model.hits().first().toMap();
        QCOMPARE(first.value(u"subLine"_s).toString(), u"1999 · Movie · Keanu Reeves, Laurence Fishburne"_s);
        QCOMPARE(f.model.hits().last().toMap().value(u"subLine"_s).toString(), u"TV series"_s);
    }

    // The opening's search, then optionally a second one for "again": what shows at the end.
    void searchOutcomes_data()
    {
        QTest::addColumn<QByteArray>("openingBody");
        QTest::addColumn<int>("openingStatus");
        QTest::addColumn<QByteArray>("againBody"); // empty with status 0: no second search
        QTest::addColumn<int>("againStatus");
        QTest::addColumn<FixMatchModel::State>("state");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("error"); // its start
        const QStringList matrix{u"The Matrix"_s, u"Matrix"_s};
        const QString unavailable = u"The title service refused the request (HTTP 403)"_s; // not retried
        QTest::newRow("hits") << matrixHits << 200 << QByteArray() << 0 << FixMatchModel::ShowingHits << matrix
                              << QString();
        QTest::newRow("no hits") << noHits << 200 << QByteArray() << 0 << FixMatchModel::NoHits << QStringList()
                                 << QString();
        QTest::newRow("service fails") << QByteArray() << 403 << QByteArray() << 0 << FixMatchModel::Failed
                                       << QStringList() << unavailable;
        // This is well-formed JSON, but "d" is an object where a list belongs. It must count as a
        // failure; taking it for an empty result would tell the user that no such title exists.
        QTest::newRow("answer of the wrong shape")
            << QByteArray(R"({"d":{}})") << 200 << QByteArray() << 0 << FixMatchModel::Failed << QStringList()
            << u"Unexpected answer from the title search: "_s;
        // A failed search says nothing about titles, so the earlier hits stay beside the error.
        // The next row is the contrast: a search that succeeds with nothing does replace them with
        // an empty list.
        QTest::newRow("a failure keeps the hits")
            << matrixHits << 200 << QByteArray() << 403 << FixMatchModel::Failed << matrix << unavailable;
        QTest::newRow("hits, then none") << matrixHits << 200 << noHits << 200 << FixMatchModel::NoHits << QStringList()
                                         << QString();
        QTest::newRow("failure, then hits")
            << QByteArray() << 403 << matrixHits << 200 << FixMatchModel::ShowingHits << matrix << QString();
        QTest::newRow("none, then a failure")
            << noHits << 200 << QByteArray() << 403 << FixMatchModel::Failed << QStringList() << unavailable;
    }

    void searchOutcomes()
    {
        QFETCH(QByteArray, openingBody);
        QFETCH(int, openingStatus);
        QFETCH(QByteArray, againBody);
        QFETCH(int, againStatus);
        QFETCH(FixMatchModel::State, state);
        QFETCH(QStringList, titles);
        QFETCH(QString, error);
        ModelFixture f;
        QVERIFY(f.model.openFor(f.wronglyIdentifiedMatrix(answer(openingBody, openingStatus))));
        QTRY_VERIFY(!f.model.loading());
        if (againStatus != 0) {
            const QStringList earlier = f.titles();
            f.server.route(suggestionPath(u"again"_s), {answer(againBody, againStatus, 100)});
            f.model.setText(u"again"_s);
            f.model.search();
            // The earlier hits stay while the new search runs.
            QCOMPARE(f.model.state(), FixMatchModel::Searching);
            // A new search clears the previous error at once, without waiting for its own outcome.
            // The rows that begin with a failure depend on this check.
            QCOMPARE(f.model.error(), QString());
            QCOMPARE(f.titles(), earlier);
            QTRY_VERIFY(!f.model.loading());
        }
        QCOMPARE(f.model.state(), state);
        QCOMPARE(f.titles(), titles);
        // Every string starts with the empty one, so a row that expects no error needs a separate
        // test for emptiness; startsWith alone would let any message through.
        QVERIFY2(error.isEmpty() ? f.model.error().isEmpty() : f.model.error().startsWith(error),
            qPrintable(f.model.error()));
    }

    // Two searches at once: the field's (the newer) one is what shows, whichever answers first,
    // and loading lasts while either runs. Hits of the older text never show as the answer: they
    // are dropped when they come late, and dimmed, not to be picked, while the newer one runs.
    void theNewestSearchWins_data()
    {
        QTest::addColumn<int>("olderDelay");
        QTest::addColumn<int>("newerDelay");
        QTest::newRow("the older answers last") << 600 << 0;
        QTest::newRow("the older answers first") << 0 << 600;
    }

    void theNewestSearchWins()
    {
        QFETCH(int, olderDelay);
        QFETCH(int, newerDelay);
        ModelFixture f;
        QVERIFY(f.model.openFor(f.wronglyIdentifiedMatrix()));
        QTRY_COMPARE(f.model.state(), FixMatchModel::ShowingHits);
        f.server.route(suggestionPath(u"tide"_s), {answer(firstHits, 200, olderDelay)});
        f.server.route(suggestionPath(u"signal"_s), {answer(secondHits, 200, newerDelay)});
        f.model.setText(u"tide"_s);
        f.model.search();
        f.model.setText(u"signal"_s);
        f.model.search();
        // The field says "signal" while the hits still shown were found for "the matrix".
        QVERIFY(f.model.hitsStale()); // the earlier hits are another text's

        // With delays of 0 and 600 ms the older answer arrives while the newer search is running.
        // "First" is then shown for the time being, but marked stale, and loading stays on. With
        // 600 and 0 this stage does not occur.
        if (olderDelay < newerDelay) {
            QTRY_COMPARE(f.titles(), QStringList{u"First"_s});
            QVERIFY(f.model.hitsStale());
            QVERIFY(f.model.loading());
        }
        QTRY_COMPARE(f.server.requestsTo(suggestionPath(u"tide"_s)).size(), 1); // not cancelled
        // Loading ends only when both searches have ended. In the row where the older answers
        // last, its answer has therefore already come in when the titles are compared, and
        // "Second" must have withstood it.
        QTRY_VERIFY(!f.model.loading());
        QCOMPARE(f.titles(), QStringList{u"Second"_s});
        QVERIFY(!f.model.hitsStale());
        QCOMPARE(f.model.state(), FixMatchModel::ShowingHits);
        f.settle(suggestionPath(u"tide"_s), 1); // a late older answer changes nothing
        QCOMPARE(f.titles(), QStringList{u"Second"_s});
        QVERIFY(!f.model.hitsStale());
    }

    // Hits answer the text they were searched with: once the field says something else, they
    // cannot be picked until that is searched.
    void editedTextMakesTheHitsStale()
    {
        ModelFixture f;
        QVERIFY(f.model.openFor(f.wronglyIdentifiedMatrix()));
        QTRY_COMPARE(f.model.state(), FixMatchModel::ShowingHits);
        QVERIFY(!f.model.hitsStale());
        // Staleness follows from comparing the field with the text that was searched, not from the
        // mere fact of an edit. Typing "The Matrix" again further down makes the same hits valid
        // without a new search.
        f.model.setText(u"the matri"_s);
        QVERIFY(f.model.hitsStale());
        f.model.pick(0);
        QCOMPARE(f.model.state(), FixMatchModel::ShowingHits); // nothing picked
        f.model.setText(u"The Matrix"_s);
        QVERIFY(!f.model.hitsStale());
        f.model.pick(0);
        QCOMPARE(f.model.state(), FixMatchModel::Picking);
        // Lets the accepted pick finish before the fixture goes, as it works on the library and
        // the server.
        QTRY_VERIFY(!f.model.loading());
    }

    // TMDB takes the query as it is given: the model hands on the field's text untouched.
    void searchesTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces around") << u"  the matrix  "_s;
        QTest::newRow("accents and capitals") << u"Amélie"_s;
    }

    void searchesTheTextAsTyped()
    {
        QFETCH(QString, typed);
        ModelFixture f;
        const QString identity = f.wronglyIdentifiedMatrix();
        // The details fail here, but no hit is picked in this test, so only the two search routes
        // matter.
        f.useTmdb(answer({}, 403));
        QVERIFY(f.model.openFor(identity));
        QTRY_VERIFY(!f.model.loading());
        f.model.setText(typed);
        f.model.search();
        QTRY_VERIFY(!f.model.loading());
        const QList<RecordedRequest> searches = f.server.requestsTo(u"/3/search/movie"_s);
        // One request comes from the opening and one from the typed text, so even an empty field
        // is sent on as a search. Full decoding undoes the URL's escapes, so that spaces and
        // accents compare as they were typed.
        QCOMPARE(searches.size(), 2);
        QCOMPARE(searches.first().query.queryItemValue(u"query"_s, QUrl::FullyDecoded), u"The Matrix"_s);
        QCOMPARE(searches.last().query.queryItemValue(u"query"_s, QUrl::FullyDecoded), typed);
    }

    void aPickPinsTheHitAndCloses()
    {
        ModelFixture f;
        const QString wrong = f.wronglyIdentifiedMatrix();
        // The 200 ms hold the details back, so the second pick falls while the first is still in
        // progress.
        f.server.route(u"/meta/movie/tt0133093.json"_s,
            {answer(R"({"meta":{"name":"The Matrix","year":"1999","imdbRating":"8.7"}})", 200, 200)});
        QVERIFY(f.model.openFor(wrong));
        QTRY_COMPARE(f.model.state(), FixMatchModel::ShowingHits);
        // Created after the opening, the spy sees only what follows, so a count of one means that
        // the dialog closed exactly once.
        QSignalSpy closed(&f.model, &FixMatchModel::openChanged);

        f.model.pick(0);
        QCOMPARE(f.model.state(), FixMatchModel::Picking);
        QVERIFY(f.model.loading());
        f.model.pick(1); // the rows are disabled: nothing more is picked
        QTRY_VERIFY(!f.model.isOpen());
        QCOMPARE(closed.size(), 1);
        QCOMPARE(f.model.state(), FixMatchModel::Closed);
        QVERIFY(f.model.hits().isEmpty());

        // The pick replaces the item's identity: the file is no longer found under the wrong id,
        // only under the picked one.
        QVERIFY(!f.library.item(wrong));
        const std::optional<LibraryItem> fixed = f.library.item(u"tt0133093"_s);
        QVERIFY(fixed);
        QCOMPARE(fixed->title(), u"The Matrix"_s);
        // The pin is stored under what the file name says, as kind, lower-case title and year, not
        // under the id. That lets it be found again for the same file name.
        QVERIFY(f.files.store->library().pinned.contains(u"movie|the matrix|1999"_s));
        // The second pick would have asked for the details of tt0106062, so no path may contain
        // that id.
        for (const RecordedRequest &request : f.server.requests())
            QVERIFY2(!request.path.contains(u"tt0106062"_s), qPrintable(request.path));
    }

    // A pasted id or title page's link shows the one title it names as the hit, found by its id
    // and not searched; a pick pins it with the details it came with. One that names nothing, or a
    // TMDB link without a key, is said instead.
    void aPastedIdShowsItsOneTitle_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<FixMatchModel::State>("state");
        QTest::addColumn<QString>("subLine"); // of the one hit
        QTest::addColumn<QString>("error");
        QTest::newRow("IMDb link") << u"https://www.imdb.com/title/tt0133093/"_s << FixMatchModel::ShowingHits
                                   << u"1999 · Movie"_s << QString();
        // The spaces around the id must be ignored. The id does not say whether it names a film or
        // a series, so the kind has to come from the lookup, and of "2008-2013" only the first
        // year is shown.
        QTest::newRow("IMDb id of a series")
            << u" tt0903747 "_s << FixMatchModel::ShowingHits << u"2008 · TV series"_s << QString();
        QTest::newRow("unknown id") << u"tt7777777"_s << FixMatchModel::Failed << QString()
                                    << u"No title has the IMDb id tt7777777"_s;
        QTest::newRow("TMDB link without a key")
            << u"https://www.themoviedb.org/movie/603-the-matrix"_s << FixMatchModel::Failed << QString()
            << u"A TMDB link needs a TMDB key. Paste the title's IMDb link instead, or add a TMDB key."_s;
    }

    void aPastedIdShowsItsOneTitle()
    {
        QFETCH(QString, pasted);
        QFETCH(FixMatchModel::State, state);
        QFETCH(QString, subLine);
        QFETCH(QString, error);
        ModelFixture f;
        const QString wrong = f.wronglyIdentifiedMatrix();
        f.server.route(u"/meta/movie/tt0133093.json"_s,
            {answer(R"({"meta":{"name":"The Matrix","year":"1999","imdbRating":"8.7",)"
                    R"("poster":"https:\/\/images.example\/matrix.jpg"}})")});
        f.server.route(u"/meta/series/tt0903747.json"_s,
            {answer(R"({"meta":{"name":"Breaking Bad","year":"2008-2013","imdbRating":"9.5",)"
                    R"("description":"A teacher turns.","poster":"https:\/\/images.example\/bb.jpg"}})")});
        QVERIFY(f.model.openFor(wrong));
        QTRY_COMPARE(f.model.state(), FixMatchModel::ShowingHits);
        // Drops the requests of the scan and the opening, which did search, so that the loop below
        // judges only the pasted text.
        f.server.clearRequests();

        f.model.setText(pasted);
        f.model.search();
        QTRY_VERIFY(!f.model.loading());
        QCOMPARE(f.model.state(), state);
        QCOMPARE(f.model.error(), error);
        for (const RecordedRequest &request : f.server.requests())
            QVERIFY2(request.path.startsWith(u"/meta/"_s) || request.path == u"/lookup/shows"_s,
                qPrintable(request.path)); // looked up, never searched
        if (!error.isEmpty()) {
            QVERIFY(f.model.hitsStale()); // the earlier hits are not the pasted text's
            return;
        }
        QCOMPARE(f.model.hits().size(), 1);
        const QVariantMap hit = f.model.hits().first().toMap();
        QCOMPARE(hit.value(u"subLine"_s).toString(), subLine);
        QVERIFY(hit.value(u"posterUrl"_s).toString().startsWith(u"https://images.example/"_s));
        const QString title = hit.value(u"title"_s).toString();
        // Taken before the pick, so that an equal count afterwards proves that the pick asked the
        // server for nothing more.
        const qsizetype asked = f.server.requests().size();

        f.model.pick(0);
        QCOMPARE(f.model.state(), FixMatchModel::Picking);
        QTRY_VERIFY(!f.model.isOpen());
        QCOMPARE(f.server.requests().size(), asked); // its details came with it
        const QString id = pasted.contains(u"tt0133093"_s) ? u"tt0133093"_s : u"tt0903747"_s;
        QCOMPARE(f.library.item(id)->title(), title);
        QVERIFY(!f.library.item(wrong));
        QVERIFY(f.files.store->library().pinned.contains(u"movie|the matrix|1999"_s));
    }

    void aFailedPickKeepsTheDialogOpen_data()
    {
        QTest::addColumn<bool>("detailsFail"); // else the save fails
        QTest::addColumn<QString>("error"); // its start
        QTest::newRow("details unavailable") << true << u"The title service refused the request (HTTP 403)"_s;
        QTest::newRow("save fails") << false << u"Could not save library.json: "_s;
    }

    void aFailedPickKeepsTheDialogOpen()
    {
        QFETCH(bool, detailsFail);
        QFETCH(QString, error);
        ModelFixture f;
        const QString wrong = f.wronglyIdentifiedMatrix();
        // Two ways to fail at different stages: the details cannot be fetched, or they are settled
        // but the library cannot be written. Both come after the wrong pin, which itself has to be
        // saved.
        if (detailsFail)
            f.useTmdb(answer({}, 403));
        else
            f.breakSaves();
        QVERIFY(f.model.openFor(wrong));
        QTRY_COMPARE(f.model.state(), FixMatchModel::ShowingHits);
        const QStringList hits = f.titles();

        f.model.pick(0);
        QCOMPARE(f.model.state(), FixMatchModel::Picking);
        QTRY_VERIFY(!f.model.loading());
        QVERIFY(f.model.isOpen());
        QCOMPARE(f.model.state(), FixMatchModel::Failed);
        QVERIFY2(f.model.error().startsWith(error), qPrintable(f.model.error()));
        // The hits survive the failure, so the user can try the same one again or choose another
        // without searching anew.
        QCOMPARE(f.titles(), hits);
        if (detailsFail)
            QCOMPARE(f.library.item(wrong)->title(), u"The Matrix Reloaded"_s); // nothing changed

        f.model.pick(0); // the rows are enabled again
        QCOMPARE(f.model.state(), FixMatchModel::Picking);
        // The cause has not gone away, so this pick runs into it too; the wait only lets it end
        // before the fixture is destroyed.
        QTRY_VERIFY(!f.model.loading());
    }

    // An answer for an opening that ended changes nothing, also when the dialog opened anew.
    void lateAnswersChangeNothing_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("closed") << false;
        QTest::newRow("opened again") << true;
    }

    void lateAnswersChangeNothing()
    {
        QFETCH(bool, reopen);
        ModelFixture f;
        const QString identity = f.wronglyIdentifiedMatrix();
        QVERIFY(f.model.openFor(identity));
        QTRY_COMPARE(f.model.state(), FixMatchModel::ShowingHits);
        f.server.route(suggestionPath(u"slow"_s), {answer(firstHits, 200, 300)});
        f.server.route(suggestionPath(u"failing"_s), {answer({}, 403, 300)});
        // Both searches are left running, one to bring a hit and one an error, so that either kind
        // of late answer would show: "First" among the titles or a message in the error.
        for (const QString &text : {u"slow"_s, u"failing"_s}) {
            f.model.setText(text);
            f.model.search();
        }
        f.model.close();
        QCOMPARE(f.model.state(), FixMatchModel::Closed);
        // Closing ends loading at once, although both answers are still to come.
        QVERIFY(!f.model.loading());
        if (reopen) {
            QVERIFY(f.model.openFor(identity));
            // The reopened dialog reaches its own hits first, so the late answers meet a state
            // that they could spoil.
            QTRY_COMPARE(f.model.state(), FixMatchModel::ShowingHits);
        }
        // Both answers are waited for in turn before anything is compared; checking earlier would
        // pass without having tested a late arrival.
        f.settle(suggestionPath(u"failing"_s), 1);
        f.settle(suggestionPath(u"slow"_s), 1);
        QCOMPARE(f.model.state(), reopen ? FixMatchModel::ShowingHits : FixMatchModel::Closed);
        QCOMPARE(f.titles(), reopen ? (QStringList{u"The Matrix"_s, u"Matrix"_s}) : QStringList());
        QCOMPARE(f.model.error(), QString());
        QVERIFY(!f.model.loading());
        QCOMPARE(f.model.text(), reopen ? u"The Matrix"_s : QString());
    }

    void aPickClosedMidwayStillApplies()
    {
        ModelFixture f;
        const QString wrong = f.wronglyIdentifiedMatrix();
        // The 300 ms make sure that the dialog is closed while the details are still on their way.
        f.server.route(u"/meta/movie/tt0133093.json"_s, {answer(R"({"meta":{"name":"The Matrix"}})", 200, 300)});
        QVERIFY(f.model.openFor(wrong));
        QTRY_COMPARE(f.model.state(), FixMatchModel::ShowingHits);
        // The closed dialog reports nothing more, so the library's own signal is how the rest of
        // the program learns of the new identity.
        QSignalSpy changed(&f.library, &Library::changed);
        f.model.pick(0);
        f.model.close();
        QCOMPARE(f.model.state(), FixMatchModel::Closed);

        QTRY_VERIFY(f.library.item(u"tt0133093"_s));
        QCOMPARE(f.library.item(u"tt0133093"_s)->title(), u"The Matrix"_s);
        QVERIFY(!f.library.item(wrong));
        QVERIFY(!changed.isEmpty());
        // The pick's completion must neither reopen the model nor leave an error for the next
        // opening to show.
        QCOMPARE(f.model.state(), FixMatchModel::Closed);
        QCOMPARE(f.model.error(), QString());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the class; without it the test would not link.
VIDARIUM_TEST_MAIN(TestFixMatchModel)
#include "tst_fix_match_model.moc"
