// (Addresses in the fixture documents are written with JSON's "\/" escape: moc reads a double
// slash inside a raw string as the start of a comment.)
// The keyless provider against a local server that plays IMDb's suggestions, Cinemeta and TVmaze.
#include "async/blocking_wait.h"
#include "providers/keyless/keyless_provider.h"
#include "support/local_http_server.h"
#include "support/test_main.h"

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every provider in this file is built with this timing, and the direct imdbDetails call gets it
// too.
const net::Timing fast{std::chrono::milliseconds(2000), std::chrono::milliseconds(10), std::chrono::milliseconds(10)};

// Six entries, of which three must survive. The first film has every field, the second lacks the
// hint and has a cropped image, and the series at the end has neither year, rank, image nor hint.
// The person, the episode and the game between them have to be dropped.
const QByteArray suggestions =
    R"({"d":[)"
    R"( {"i":{"height":1500,"imageUrl":"https:\/\/m.media-amazon.com/images/M/MV5BNzQz._V1_.jpg","width":1000},)"
    R"(  "id":"tt0133093","l":"The Matrix","q":"feature","qid":"movie","rank":1,"s":"Keanu Reeves, Laurence Fishburne","y":1999},)"
    R"( {"id":"nm0000206","l":"Keanu Reeves","rank":30,"s":"Actor, The Matrix"},)"
    R"( {"i":{"imageUrl":"https:\/\/m.media-amazon.com/images/M/MV5BODE0._V1_UX67_CR0,0,67,98_AL_.jpg"},)"
    R"(  "id":"tt0234215","l":"The Matrix Reloaded","qid":"movie","rank":300,"y":2003},)"
    R"( {"id":"tt9999998","l":"Pilot","qid":"tvEpisode","y":1999},)"
    R"( {"id":"tt9999997","l":"The Matrix: Path of Neo","qid":"videoGame","y":2005},)"
    R"( {"id":"tt0106062","l":"Matrix","qid":"tvSeries"}],"q":"the matrix","v":1})";

// Has no poster, so a series built from it is complete only if one of the services supplies one.
Candidate seriesCandidate()
{
    Candidate candidate;
    // emplace returns a reference to the string it has just stored, so this one line sets both id
    // fields to the same value.
    candidate.id = candidate.imdbId.emplace(u"tt0903747"_s);
    candidate.title = u"Breaking Bad"_s;
    candidate.year = 2008;
    candidate.kind = MediaKind::series;
    return candidate;
}

} // namespace

// Lets a whole scripted answer be a test data column. It has to stand at global scope and before
// the QFETCH calls that use the type.
Q_DECLARE_METATYPE(vidarium::test::ScriptedResponse)

class TestKeylessProvider : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalHttpServer> m_server;

private slots:
    // Runs before every data row, so the request counts checked below begin at zero each time.
    void init()
    {
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->isListening());
        // Read only after the server is known to listen, since the address includes its port. The
        // variables are set again for each row because a new server may get another port. All
        // three services share one base address, so only the path tells which of them was asked.
        const QByteArray base = m_server->baseUrl().toEncoded();
        for (const char *variable : {"VIDARIUM_IMDB_SUGGEST_URL", "VIDARIUM_CINEMETA_URL", "VIDARIUM_TVMAZE_URL"})
            qputenv(variable, base);
    }

    void searchReadsTheSuggestions()
    {
        // The route is given in decoded form, and already shows what the search does to its text:
        // "  The Matrix " is trimmed, put in lower case and filed under its first letter, t.
        m_server->route(u"/suggestion/t/the matrix.json"_s, {ScriptedResponse::json(suggestions)});
        const QList<Candidate> hits = blockingWait(KeylessProvider(fast).search(u"  The Matrix "_s));
        QCOMPARE(m_server->requests().size(), 1);
        // The raw path is compared because the decoded one would not show whether the space was
        // sent as %20.
        QCOMPARE(m_server->requests().first().rawPath, QByteArray("/suggestion/t/the%20matrix.json"));

        // People, episodes and games are left out; the service's order stays.
        QCOMPARE(hits.size(), 3);
        QCOMPARE(hits[0].id, u"tt0133093"_s);
        QCOMPARE(hits[0].imdbId, std::optional<QString>(u"tt0133093"_s));
        QCOMPARE(hits[0].title, u"The Matrix"_s);
        QCOMPARE(hits[0].year, 1999);
        QCOMPARE(hits[0].kind, MediaKind::movie);
        QCOMPARE(hits[0].hint, std::optional<QString>(u"Keanu Reeves, Laurence Fishburne"_s));
        QCOMPARE(hits[0].rank, 1);
        // The size instructions go in after the "_V1_" marker: "MV5BNzQz._V1_.jpg" becomes
        // "MV5BNzQz._V1_QL75_UX400_.jpg".
        QCOMPARE(hits[0].posterUrl,
            std::optional<QString>(QStringLiteral("https://m.media-amazon.com/images/M/MV5BNzQz._V1_QL75_UX400_.jpg")));
        // Instructions already in the address are replaced, not added to: "UX67_CR0,0,67,98_AL_"
        // disappears and "QL75_UX400_" takes its place.
        QCOMPARE(hits[1].posterUrl,
            std::optional<QString>(QStringLiteral("https://m.media-amazon.com/images/M/MV5BODE0._V1_QL75_UX400_.jpg")));
        QCOMPARE(hits[2].kind, MediaKind::series);
        // Fields the service leaves out stay empty optionals. They are not turned into zeros or
        // empty strings.
        QVERIFY(!hits[2].year && !hits[2].rank && !hits[2].posterUrl && !hits[2].hint);
    }

    // The folder in the path is the first letter or digit of the lower-cased query, with
    // punctuation before it skipped. The file name keeps the whole query, punctuation included.
    void folderLetter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("first letter or digit")
            << u"!Women Art Revolution"_s << QByteArray("/suggestion/w/!women%20art%20revolution.json");
        // With no letter or digit to use, the folder falls back to x. The inverted question mark
        // takes two bytes in UTF-8, hence %C2%BF, and the plain one must become %3F or it would
        // start the query part of the address.
        QTest::newRow("none: x") << u"¿?"_s << QByteArray("/suggestion/x/%C2%BF%3F.json");
        QTest::newRow("digit") << u"(500) Days"_s << QByteArray("/suggestion/5/(500)%20days.json");
        // encodeURIComponent leaves the asterisk, apostrophe and tilde alone, and so must the
        // search. The rows above show the same for the exclamation mark and the parentheses.
        QTest::newRow("kept as encodeURIComponent keeps them")
            << u"a*b'c~d"_s << QByteArray("/suggestion/a/a*b'c~d.json");
    }

    void folderLetter()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, path);
        QVERIFY(blockingWait(KeylessProvider(fast).search(query)).isEmpty()); // 404: no hits
        QCOMPARE(m_server->requests().size(), 1);
        // The raw bytes are what matters here: a decoded path would look the same whether or not a
        // character had been escaped.
        QCOMPARE(m_server->requests().first().rawPath, path);
    }

    void blankQueryAsksNobody()
    {
        // Trimming leaves nothing, and the search ends there. It does not go on to the x folder
        // that a query of mere punctuation gets.
        QVERIFY(blockingWait(KeylessProvider(fast).search(u"   "_s)).isEmpty());
        QVERIFY(m_server->requests().isEmpty());
    }

    // Only the beginning of the message is given, so the text after "HTTP 500 for " is left open.
    void searchFailures_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("failure");
        // This is valid JSON with a wrong type in one field. The entry is not skipped: the whole
        // search fails, and the message names the field, "y".
        QTest::newRow("year as text") << ScriptedResponse::json(
            R"({"d":[{"id":"tt1","qid":"movie","l":"X","y":"1999"}]})")
                                      << u"Unexpected answer from the title search: \"y\""_s;
        QTest::newRow("service error") << ScriptedResponse::status(500) << u"HTTP 500 for "_s;
    }

    void searchFailures()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, failure);
        m_server->route(u"/suggestion/x/x.json"_s, {answer});
        // Stays empty if nothing is thrown. An empty string does not start with the expected text,
        // so a search that wrongly succeeds fails the test as well.
        QString message;
        try {
            blockingWait(KeylessProvider(fast).search(u"x"_s));
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
        QVERIFY2(message.startsWith(failure), qPrintable(message));
    }

    void movieDetailsFromCinemeta()
    {
        // The rating is a JSON number here, while other tests send it as a string. Both forms must
        // be read as 8.7.
        m_server->route(u"/meta/movie/tt0133093.json"_s,
            {ScriptedResponse::json(
                R"({"meta":{"name":"The Matrix","imdbRating":8.7,)"
                R"(            "description":"A hacker learns the truth.","poster":"https:\/\/images.example/big.jpg",)"
                R"(            "genres":["Action","Sci-Fi"],"runtime":"136 min","year":"1999","releaseInfo":"1999"}})")});
        // The kind is left at its default, which has to be movie for the routed path to be asked.
        // The title differs from Cinemeta's on purpose of the check below: "Matrix" must give way
        // to "The Matrix", and the unset year must be filled with 1999.
        Candidate candidate;
        candidate.id = candidate.imdbId.emplace(u"tt0133093"_s);
        candidate.title = u"Matrix"_s;
        candidate.posterUrl = QStringLiteral("https://images.example/list.jpg");
        const MediaInfo info = blockingWait(KeylessProvider(fast).details(candidate));
        QCOMPARE(info.id, u"tt0133093"_s);
        QCOMPARE(info.imdbId, std::optional<QString>(u"tt0133093"_s));
        QCOMPARE(info.title, u"The Matrix"_s);
        QCOMPARE(info.year, 1999);
        QCOMPARE(info.kind, MediaKind::movie);
        QCOMPARE(info.posterUrl, candidate.posterUrl); // the list poster of the chosen hit wins
        QCOMPARE(info.ratings, (Ratings{{u"IMDb"_s, 8.7}}));
        QCOMPARE(info.summary, std::optional<QString>(u"A hacker learns the truth."_s));
        QCOMPARE(info.genres, (QStringList{u"Action"_s, u"Sci-Fi"_s}));
        QCOMPARE(info.runtime, std::optional<QString>(u"136 min"_s));
        QCOMPARE(m_server->requests().size(), 1); // movies never ask TVmaze
    }

    // A 404, a 503 and a successful answer with nothing in it must all have the same outcome.
    void missingOrFailingCinemetaLeavesTheCandidate_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::newRow("missing") << ScriptedResponse::status(404);
        QTest::newRow("failing") << ScriptedResponse::status(503);
        QTest::newRow("no meta object") << ScriptedResponse::json(R"({"meta":null})");
    }

    void missingOrFailingCinemetaLeavesTheCandidate()
    {
        QFETCH(ScriptedResponse, answer);
        m_server->route(u"/meta/movie/tt0234215.json"_s, {answer});
        Candidate candidate;
        candidate.id = candidate.imdbId.emplace(u"tt0234215"_s);
        candidate.title = u"The Matrix Reloaded"_s;
        candidate.year = 2003;
        candidate.posterUrl = QStringLiteral("https://images.example/list.jpg");
        // Must not throw, even for the 503. A search reports a service error, but details fall
        // back to what the chosen hit already says.
        const MediaInfo info = blockingWait(KeylessProvider(fast).details(candidate));
        QCOMPARE(info.title, candidate.title);
        QCOMPARE(info.year, 2003);
        QCOMPARE(info.posterUrl, candidate.posterUrl);
        QVERIFY(info.ratings.isEmpty() && info.genres.isEmpty() && !info.summary && !info.runtime);
        // Rating and summary are both missing, yet TVmaze is not asked, because the candidate is a
        // film.
        QVERIFY(m_server->requestsTo(u"/lookup/shows"_s).isEmpty());
    }

    void seriesIsCompletedFromTvmaze()
    {
        // An empty rating string and an empty genre list count as missing, just like the absent
        // description and poster. Each of them may then be filled from TVmaze.
        m_server->route(u"/meta/series/tt0903747.json"_s,
            {ScriptedResponse::json(R"({"meta":{"name":"Breaking Bad","imdbRating":"","genres":[]}})")});
        m_server->route(u"/lookup/shows"_s,
            {ScriptedResponse::json(
                R"({"rating":{"average":8.1},)"
                R"(            "summary":"<p>A chemistry teacher &amp; his partner.</p>","image":{"medium":"https:\/\/tvmaze.example/m.jpg"},)"
                R"(            "genres":["Drama","Crime"],"averageRuntime":49})")});
        const MediaInfo info = blockingWait(KeylessProvider(fast).details(seriesCandidate()));
        const auto lookups = m_server->requestsTo(u"/lookup/shows"_s);
        QCOMPARE(lookups.size(), 1);
        // The lookup goes by the IMDb id, not by the title.
        QCOMPARE(lookups.first().rawQuery, QByteArray("imdb=tt0903747"));
        QCOMPARE(info.ratings, (Ratings{{u"TVmaze"_s, 8.1}}));
        // The summary arrives as HTML. The paragraph tags are removed and "&amp;" is decoded to a
        // plain ampersand.
        QCOMPARE(info.summary, std::optional<QString>(u"A chemistry teacher & his partner."_s));
        QCOMPARE(info.posterUrl, std::optional<QString>(QStringLiteral("https://tvmaze.example/m.jpg")));
        QCOMPARE(info.genres, (QStringList{u"Drama"_s, u"Crime"_s}));
        // TVmaze gives a bare number of minutes, so 49 is written as "49 min" to match the form
        // Cinemeta uses.
        QCOMPARE(info.runtime, std::optional<QString>(u"49 min"_s));
        // Neither answer contains a year, so the candidate's 2008 has to be kept.
        QCOMPARE(info.year, 2008);
    }

    void imdbRatingWinsOverTvmaze()
    {
        // Rating and description are present and only the poster is missing, which is enough to
        // cause a TVmaze request.
        m_server->route(u"/meta/series/tt0903747.json"_s,
            {ScriptedResponse::json(R"({"meta":{"name":"Breaking Bad","imdbRating":"8.7","description":"x"}})")});
        m_server->route(u"/lookup/shows"_s,
            {ScriptedResponse::json(R"({"rating":{"average":8.1},)"
                                    R"(            "image":{"medium":"https:\/\/tvmaze.example/m.jpg"}})")});
        const MediaInfo info = blockingWait(KeylessProvider(fast).details(seriesCandidate()));
        QCOMPARE(m_server->requestsTo(u"/lookup/shows"_s).size(), 1); // asked for the missing poster
        // TVmaze's 8.1 arrives in the same answer as the poster but must not appear, not even as a
        // second entry.
        QCOMPARE(info.ratings, (Ratings{{u"IMDb"_s, 8.7}}));
        QCOMPARE(info.posterUrl, std::optional<QString>(QStringLiteral("https://tvmaze.example/m.jpg")));
    }

    void completeSeriesAsksNoTvmaze()
    {
        // Genres and runtime are absent here, and still no request follows: rating, description
        // and poster are enough to count as complete.
        m_server->route(u"/meta/series/tt0903747.json"_s,
            {ScriptedResponse::json(
                R"({"meta":{"name":"Breaking Bad","imdbRating":9.5,"description":"x","poster":"https:\/\/p/x.jpg"}})")});
        blockingWait(KeylessProvider(fast).details(seriesCandidate()));
        QVERIFY(m_server->requestsTo(u"/lookup/shows"_s).isEmpty());
    }

    // The values are JSON fragments, quotes included, since the test pastes them into the document
    // unchanged. A zero counts as no rating, not as a very bad one.
    void unusableRatingsAddNothing_data()
    {
        QTest::addColumn<QByteArray>("rating");
        QTest::newRow("zero") << QByteArray(R"("0")");
        QTest::newRow("empty") << QByteArray(R"("")");
        QTest::newRow("not a number") << QByteArray(R"("N/A")");
    }

    void unusableRatingsAddNothing()
    {
        QFETCH(QByteArray, rating);
        m_server->route(
            u"/meta/movie/tt1.json"_s, {ScriptedResponse::json("{\"meta\":{\"imdbRating\":" + rating + "}}")});
        // Calls imdbDetails directly, without a candidate, so no title is available from elsewhere
        // when the answer has no name.
        const MediaInfo info = blockingWait(imdbDetails(u"tt1"_s, MediaKind::movie, std::nullopt, fast));
        QVERIFY(info.ratings.isEmpty());
        QCOMPARE(info.title, u"tt1"_s); // no name and no fallback: the id stands in
    }

    // An integer average must be accepted as well as a fraction, 8 giving 8.0. A null average and
    // a null rating object both mean that there is no rating, and neither is an error.
    void tvmazeRatingShapes_data()
    {
        QTest::addColumn<QByteArray>("rating");
        QTest::addColumn<Ratings>("ratings");
        QTest::newRow("integer") << QByteArray(R"({"average":8})") << Ratings{{u"TVmaze"_s, 8.0}};
        QTest::newRow("null average") << QByteArray(R"({"average":null})") << Ratings{};
        QTest::newRow("no rating") << QByteArray("null") << Ratings{};
    }

    void tvmazeRatingShapes()
    {
        QFETCH(QByteArray, rating);
        QFETCH(Ratings, ratings);
        // Cinemeta is made to know nothing, so any rating in the result must come from TVmaze.
        m_server->route(u"/meta/series/tt0903747.json"_s, {ScriptedResponse::status(404)});
        m_server->route(u"/lookup/shows"_s, {ScriptedResponse::json("{\"rating\":" + rating + "}")});
        QCOMPARE(blockingWait(KeylessProvider(fast).details(seriesCandidate())).ratings, ratings);
    }

    void oddTvmazeDataIsSwallowed()
    {
        m_server->route(u"/meta/series/tt0903747.json"_s, {ScriptedResponse::status(404)});
        // The number 42 stands where a text belongs. The rating is read before it and is kept; the
        // genres are valid but come after it, so they are never taken over. The order in which the
        // fields are read therefore shows in the result.
        m_server->route(u"/lookup/shows"_s,
            {ScriptedResponse::json(R"({"rating":{"average":7.9},"summary":42,"genres":["Drama"]})")});
        const MediaInfo info = blockingWait(KeylessProvider(fast).details(seriesCandidate()));
        QCOMPARE(info.ratings, (Ratings{{u"TVmaze"_s, 7.9}})); // what came before the odd field stays
        QVERIFY(!info.summary);
        QVERIFY(info.genres.isEmpty());
        // The odd answer does not make the call fail, and the title still comes from the
        // candidate.
        QCOMPARE(info.title, u"Breaking Bad"_s);
    }
};

// The moc output included below needs the full class definition, so it has to stay at the end of
// the file.
VIDARIUM_TEST_MAIN(TestKeylessProvider)
#include "tst_keyless_provider.moc"
