/*
 * Checks how the matcher scores a search hit against a parsed file name, and how it walks through
 * its queries until a hit is good enough. The two score tests call static functions directly with
 * rows from their _data slots. The identification tests script a ScriptedProvider, hand it to a
 * Matcher and run its coroutines to the end through blockingWait, then read back which queries and
 * detail requests the provider recorded. Test and matcher share the provider, so a test can change
 * the script between two calls.
 */
#include "async/blocking_wait.h"
#include "matcher/matcher.h"
#include "models/errors.h"
#include "support/test_main.h"

#include <QMap>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// Stands for a missing year or rank, so that table rows can pass plain ints; given() turns it into
// an empty optional. Zero is not missing: it reaches the candidate as rank 0.
constexpr int none = -1;

std::optional<int> given(int value)
{
    return value == none ? std::nullopt : std::optional<int>(value);
}

ParsedName name(const QString &title, int year, MediaKind kind = MediaKind::movie)
{
    ParsedName parsed;
    parsed.title = title;
    parsed.year = given(year);
    parsed.kind = kind;
    return parsed;
}

// The default id is the same for every hit, so a test that has to tell two hits apart must pass
// its own ids.
Candidate hit(const QString &title, int year, MediaKind kind, int rank, const QString &id = u"tt1"_s)
{
    Candidate candidate;
    candidate.id = id;
    candidate.imdbId = id;
    candidate.title = title;
    candidate.year = given(year);
    candidate.kind = kind;
    candidate.rank = given(rank);
    return candidate;
}

// Answers each query from a script and records what it was asked.
class ScriptedProvider final : public MetadataProvider {
public:
    QMap<QString, QList<Candidate>> hits;
    QString failingQuery;
    QStringList queries;
    QList<Candidate> detailsAsked;

    QCoro::Task<QList<Candidate>> search(QString query, std::optional<int>, std::optional<MediaKind>) override
    {
        // Recorded before the throw, so a failing query counts among those asked.
        queries << query;
        if (query == failingQuery)
            throw Error(u"HTTP 503 for the search"_s);
        co_return hits.value(query);
    }

    QCoro::Task<MediaInfo> details(Candidate candidate) override
    {
        // The log shows whether details were fetched for the chosen hit only, or not at all.
        detailsAsked << candidate;
        MediaInfo info;
        info.id = candidate.id;
        info.title = candidate.title;
        co_return info;
    }
};

} // namespace

// The macro specialises a Qt template, so it must stand at global scope and before the first
// addColumn that uses the type.
Q_DECLARE_METATYPE(vidarium::ParsedName)
Q_DECLARE_METATYPE(vidarium::Candidate)

class TestMatcher : public QObject {
    Q_OBJECT

private slots:
    void score_data()
    {
        QTest::addColumn<ParsedName>("parsed");
        QTest::addColumn<Candidate>("candidate");
        QTest::addColumn<double>("expected");
        const auto movie = MediaKind::movie;
        const auto series = MediaKind::series;
        // The rows fit a sum of parts: 50 for an equal title, 30 for the same year, 5 for a movie
        // name with a movie hit and up to 10 for rank, which gives 95 here.
        QTest::newRow("exact movie") << name(u"The Matrix"_s, 1999) << hit(u"The Matrix"_s, 1999, movie, 1) << 95.0;
        // Four years apart costs points: 30 for the title prefix, 5 for the kind and 5.05 for rank
        // 300 make 40.05, and the expected 15.05 is 25 less.
        QTest::newRow("sequel") << name(u"The Matrix"_s, 1999) << hit(u"The Matrix Reloaded"_s, 2003, movie, 300)
                                << 15.05;
        // Rank values fit 10 - 2 * log10(rank): rank 200 gives 5.40, on top of 45 + 30 + 5.
        QTest::newRow("article") << name(u"Matrix"_s, 1999) << hit(u"The Matrix"_s, 1999, movie, 200) << 85.40;
        QTest::newRow("series") << name(u"Breaking Bad"_s, none, series) << hit(u"Breaking Bad"_s, none, series, 50)
                                << 76.60;
        // A movie hit for a series name loses 30: 50 + 10 for rank 1 - 30 = 30. The reverse case
        // below, a series hit for a movie name, loses nothing and merely misses the 5 for the
        // kind.
        QTest::newRow("series name, movie hit")
            << name(u"Breaking Bad"_s, none, series) << hit(u"Breaking Bad"_s, none, movie, 1) << 30.0;
        QTest::newRow("one year apart") << name(u"Heat"_s, 1995) << hit(u"Heat"_s, 1996, movie, none) << 70.0;
        QTest::newRow("movie name, series hit") << name(u"Heat"_s, none) << hit(u"Heat"_s, none, series, none) << 50.0;
        QTest::newRow("no bonus from rank 100000")
            << name(u"Heat"_s, none) << hit(u"Heat"_s, none, movie, 100000) << 55.0;
        QTest::newRow("rank 0 is no rank") << name(u"Heat"_s, none) << hit(u"Heat"_s, none, movie, 0) << 55.0;
    }

    void score()
    {
        QFETCH(ParsedName, parsed);
        QFETCH(Candidate, candidate);
        QFETCH(double, expected);
        // Rounded to two decimals because the table holds rounded values; QCOMPARE's tolerance for
        // doubles is far too small to take 15.05 for the unrounded score.
        QCOMPARE(std::round(Matcher::score(parsed, candidate) * 100) / 100, expected);
    }

    void titleScore_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("expected");
        QTest::newRow("same after normalising") << u"Fast & Furious"_s << u"fast and furious"_s << 50.0;
        QTest::newRow("article") << u"Matrix"_s << u"The Matrix"_s << 45.0;
        QTest::newRow("prefix") << u"The Matrix"_s << u"The Matrix Reloaded"_s << 30.0;
        QTest::newRow("prefix the other way") << u"Alien Director's Cut"_s << u"Alien"_s << 30.0;
        // Five words are shared out of six distinct ones ("ring" and "rings" differ), and 40 * 5 /
        // 6 = 33.33. Repeated words such as "the" count once.
        QTest::newRow("overlap") << u"Lord of the Rings Fellowship"_s
                                 << u"The Lord of the Rings: The Fellowship of the Ring"_s << 33.33;
        QTest::newRow("nothing shared") << u"Heat"_s << u"Cold"_s << 0.0;
        QTest::newRow("empty against a title") << QString() << u"Heat"_s << 0.0;
    }

    void titleScore()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(double, expected);
        QCOMPARE(std::round(Matcher::titleScore(a, b) * 100) / 100, expected);
    }

    void acceptsTheFirstGoodQuery()
    {
        auto provider = std::make_shared<ScriptedProvider>();
        // The better hit stands second, so taking the provider's first hit would fail here.
        provider->hits[u"The Matrix"_s] = {hit(u"The Matrix Reloaded"_s, 2003, MediaKind::movie, 300, u"tt2"_s),
            hit(u"The Matrix"_s, 1999, MediaKind::movie, 1, u"tt0133093"_s)};
        Matcher matcher(provider);
        const Identification found = blockingWait(matcher.identifyScored(name(u"The Matrix"_s, 1999)));
        QVERIFY(found.info);
        QCOMPARE(found.info->id, u"tt0133093"_s);
        QCOMPARE(found.score, 95.0);
        QCOMPARE(provider->queries, QStringList{u"The Matrix"_s});
        QCOMPARE(provider->detailsAsked.size(), 1); // only for the chosen hit
    }

    void triesEveryQueryInOrder()
    {
        auto provider = std::make_shared<ScriptedProvider>();
        Matcher matcher(provider);
        // The order is the title, the title with its year, then the title with one more word cut
        // from its end each time, down to two words. Without hits nothing stops the walk early.
        const Identification found = blockingWait(matcher.identifyScored(name(u"The Lord of Rings"_s, 2001)));
        QVERIFY(!found.info);
        QCOMPARE(found.score, 0.0);
        QCOMPARE(provider->queries,
            (QStringList{u"The Lord of Rings"_s, u"The Lord of Rings 2001"_s, u"The Lord of"_s, u"The Lord"_s}));
        QVERIFY(provider->detailsAsked.isEmpty());
    }

    void shortTitlesGetNoShortenedQueries()
    {
        auto provider = std::make_shared<ScriptedProvider>();
        Matcher matcher(provider);
        blockingWait(matcher.bestCandidate(name(u"Blade Runner"_s, none)));
        QCOMPARE(provider->queries, QStringList{u"Blade Runner"_s});
        // The provider keeps adding to its log, so it is emptied before the second call is
        // checked.
        provider->queries.clear();
        blockingWait(matcher.bestCandidate(name(u"Blade Runner Final"_s, none)));
        QCOMPARE(provider->queries, (QStringList{u"Blade Runner Final"_s, u"Blade Runner"_s}));
    }

    void firstHitOfFirstQueryIsAlwaysWeighed()
    {
        const Candidate other = hit(u"Something Else"_s, 1999, MediaKind::movie, 1);
        auto provider = std::make_shared<ScriptedProvider>();
        provider->hits[u"Odd Title"_s] = {other};
        Matcher matcher(provider);
        // The titles share no word, yet the hit passes on year, kind and rank alone. That
        // allowance holds only for the first hit of the first query.
        const auto best = blockingWait(matcher.bestCandidate(name(u"Odd Title"_s, 1999)));
        QVERIFY(best);
        QCOMPARE(best->score, 45.0); // 0 + 30 + 5 + 10

        // The same hit second in line, or from a later query, is dropped.
        provider->hits[u"Odd Title"_s] = {hit(u"Odd Title"_s, 1970, MediaKind::series, none), other};
        // The hit now in front has the right title but a year far off and the wrong kind, which
        // leaves it too low to be accepted.
        QVERIFY(!blockingWait(matcher.bestCandidate(name(u"Odd Title"_s, 1999))));
        provider->hits[u"Odd Title"_s] = {};
        provider->hits[u"Odd Title 1999"_s] = {other};
        QVERIFY(!blockingWait(matcher.bestCandidate(name(u"Odd Title"_s, 1999))));
    }

    void exactlyTheThresholdIsAccepted()
    {
        auto provider = std::make_shared<ScriptedProvider>();
        // A prefix title gives 30 and the matching kind 5, so the limit of 35 must be compared
        // inclusively.
        provider->hits[u"Alien"_s] = {hit(u"Alien Resurrection"_s, none, MediaKind::movie, none)};
        Matcher matcher(provider);
        const auto best = blockingWait(matcher.bestCandidate(name(u"Alien"_s, none)));
        QVERIFY(best);
        QCOMPARE(best->score, 35.0);
    }

    void equalScoresKeepTheProvidersOrder()
    {
        auto provider = std::make_shared<ScriptedProvider>();
        // Both hits score 50 + 30 + 5 = 85, so a later hit must score higher, not just as high, to
        // replace an earlier one.
        provider->hits[u"Heat"_s] = {hit(u"Heat"_s, 1995, MediaKind::movie, none, u"tt-first"_s),
            hit(u"Heat"_s, 1995, MediaKind::movie, none, u"tt-second"_s)};
        Matcher matcher(provider);
        QCOMPARE(blockingWait(matcher.bestCandidate(name(u"Heat"_s, 1995)))->candidate.id, u"tt-first"_s);
    }

    void seriesNamedAsMovieFallsThrough()
    {
        auto provider = std::make_shared<ScriptedProvider>();
        // Scores 30, as in the score table, which is under 35 even with an equal title and the
        // best rank.
        provider->hits[u"Breaking Bad"_s] = {hit(u"Breaking Bad"_s, none, MediaKind::movie, 1)};
        Matcher matcher(provider);
        QVERIFY(!blockingWait(matcher.bestCandidate(name(u"Breaking Bad"_s, none, MediaKind::series))));
    }

    void aFailingSearchFailsTheIdentification()
    {
        auto provider = std::make_shared<ScriptedProvider>();
        // This is the third query, after the title and the title with 2001. The error must end the
        // walk there, so "Lord of" is not asked and the log holds three entries.
        provider->failingQuery = u"Lord of the"_s;
        Matcher matcher(provider);
        bool failed = false;
        try {
            blockingWait(matcher.identifyScored(name(u"Lord of the Rings"_s, 2001)));
        } catch (const Error &error) {
            failed = QString::fromUtf8(error.what()).startsWith(u"HTTP 503"_s);
        }
        QVERIFY(failed);
        QCOMPARE(provider->queries.size(), 3);
    }

    void emptyTitleAsksNobody()
    {
        auto provider = std::make_shared<ScriptedProvider>();
        Matcher matcher(provider);
        // The year is set on purpose: it must not become a query of its own.
        const Identification found = blockingWait(matcher.identifyScored(name(QString(), 1999)));
        QVERIFY(!found.info);
        QCOMPARE(found.score, 0.0);
        QVERIFY(provider->queries.isEmpty());
    }
};

VIDARIUM_TEST_MAIN(TestMatcher)
#include "tst_matcher.moc"
