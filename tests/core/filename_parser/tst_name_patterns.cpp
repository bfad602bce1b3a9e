// The scans that stand for the parser's patterns against the patterns themselves: on many random
// texts made of the pieces each pattern reacts to, a scan must find what its pattern finds, where
// the pattern finds it, with the same groups.
#include "filename_parser/ecma_regex.h"
#include "filename_parser/name_patterns.h"
#include "support/test_main.h"

#include <QRandomGenerator>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

using Scan = std::optional<name_patterns::NumberMatch> (*)(QStringView);
// Compares hand-written scans with the regular expressions they stand for, by running both over
// thousands of random texts and expecting the same answer. The expected results always come from
// the pattern, so no table of them has to be kept. Each generator has a fixed seed, so every run
// sees the same texts and a failure can be repeated. The data rows name a scan by its index in
// this array, so its order and those numbers must change together.
const Scan scans[] = {name_patterns::seasonEpisodeMarker, name_patterns::crossMarker, name_patterns::seasonEpisodeWords,
    name_patterns::seasonOnly};

// Pieces of markers, numbers of every length, separators, word characters on either side, and
// what only looks like a letter of a marker (the Kelvin sign, the long s, an accented e).
const QStringList markerPieces = {u"s"_s, u"S"_s, u"e"_s, u"E"_s, u"x"_s, u"X"_s, u"season"_s, u"SeAsOn"_s,
    u"episode"_s, u"EPISODE"_s, u"1"_s, u"12"_s, u"123"_s, u"0"_s, u"4567"_s, u" "_s, u"."_s, u"_"_s, u"-"_s, u"--"_s,
    u"a"_s, u"Z"_s, u"é"_s, u"\u212A"_s, u"ſ"_s, u"\u00A0"_s, u"\n"_s, u"["_s, u"]"_s, u"19"_s, u"20"_s, u"2099"_s,
    u"1999"_s, u"series"_s, u"title"_s, u"vts"_s, u"cd"_s, u"disc"_s, u"part"_s, u"movie"_s, u"film"_s, u"video"_s,
    u"main"_s, u"feature"_s, u"\u3000"_s};

QString randomText(QRandomGenerator &random, const QStringList &pieces, int most)
{
    QString text;
    // bounded() leaves out its upper limit, so most + 1 allows from 0 up to most pieces. The empty
    // text is therefore among those tested.
    for (int i = 0, n = static_cast<int>(random.bounded(most + 1)); i < n; ++i)
        text += pieces.at(random.bounded(pieces.size()));
    return text;
}

} // namespace

class TestNamePatterns : public QObject {
    Q_OBJECT

private slots:
    void numberScansAgreeWithTheirPatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("scan");
        // Indexes into scans: 0 for S01E02, 1 for 1x02, 2 for the words and 3 for the season
        // alone.
        QTest::addColumn<bool>("twoNumbers");
        QTest::newRow("S01E02") << uR"(\bs(\d{1,2})[ ._-]?e(\d{1,3}))"_s << 0 << true;
        QTest::newRow("1x02") << uR"(\b(\d{1,2})x(\d{1,3})\b)"_s << 1 << true;
        QTest::newRow("season and episode words")
            << uR"(\bseason[ ._-]?(\d{1,2})[ ._-]*episode[ ._-]?(\d{1,3}))"_s << 2 << true;
        // This pattern has a single group, so the scan's second number must be empty.
        QTest::newRow("season only") << uR"(\b(?:s|season[ ._-]?)(\d{1,2})\b)"_s << 3 << false;
    }
    void numberScansAgreeWithTheirPatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(int, scan);
        QFETCH(bool, twoNumbers);
        // Compiled once outside the loop, since it serves 40000 texts. The second argument makes
        // it ignore case, which the pieces in mixed case rely on.
        const QRegularExpression compiled = ecma::regex(pattern, true);
        const Scan found = scans[scan];
        QRandomGenerator random(2027);
        for (int round = 0; round < 40000; ++round) {
            const QString text = randomText(random, markerPieces, 8);
            const QRegularExpressionMatch match = compiled.match(text);
            const std::optional<name_patterns::NumberMatch> scanned = found(text);
            // The text is printed on failure, as the round number alone would not show which
            // pieces met.
            QVERIFY2(scanned.has_value() == match.hasMatch(), qPrintable(text));
            if (!scanned)
                continue;
            // Where the match starts is compared as well, so a scan that finds the right numbers
            // at a later marker still fails.
            QCOMPARE(scanned->start, match.capturedStart(0));
            QCOMPARE(scanned->first.toString(), match.captured(1));
            QCOMPARE(scanned->second.toString(), twoNumbers ? match.captured(2) : QString());
        }
    }

    void yearCandidatesAgreeWithTheirPattern()
    {
        // The pieces join into years and near misses: "19" and "99" make 1999, and a further "1"
        // makes it five digits. An underscore or an "a" next to a year spoils the word boundary,
        // while é does not.
        static const QStringList pieces = {u"19"_s, u"20"_s, u"1"_s, u"9"_s, u"0"_s, u"99"_s, u"2024"_s, u"1899"_s,
            u" "_s, u"_"_s, u"a"_s, u"."_s, u"é"_s, u"(1999)"_s, u"-"_s};
        const QRegularExpression pattern = ecma::regex(uR"(\b(19\d{2}|20\d{2})\b)"_s);
        QRandomGenerator random(1968);
        for (int round = 0; round < 40000; ++round) {
            const QString text = randomText(random, pieces, 10);
            QList<qsizetype> expected;
            for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();)
                expected << it.next().capturedStart(0);
            QList<qsizetype> scanned;
            // A negative position ends the loop. The next search starts behind the four digits,
            // where the pattern's own next match would start too. No clock is pinned, as any 19xx
            // or 20xx is a candidate here.
            for (qsizetype at = name_patterns::nextYearCandidate(text, 0); at >= 0;
                 at = name_patterns::nextYearCandidate(text, at + 4))
                scanned << at;
            QCOMPARE(scanned, expected);
        }
    }

    void leadingGroupTagsAgreeWithTheirPattern()
    {
        static const QStringList pieces = {
            u"["_s, u"]"_s, u"[Group]"_s, u"a"_s, u" "_s, u"\u00A0"_s, u"\u2028"_s, u"\n"_s, u"("_s, u"-"_s};
        // The match takes all tags at the start with the white space behind each. For "[Group]
        // [a]-" it ends at 7 + 1 + 3 = 11, before the dash.
        const QRegularExpression pattern = ecma::regex(uR"(^(\[[^\]]*\]\s*)+)"_s);
        QRandomGenerator random(12);
        for (int round = 0; round < 40000; ++round) {
            const QString text = randomText(random, pieces, 8);
            const QRegularExpressionMatch match = pattern.match(text);
            // A real match is at least the two characters "[]", so 0 can stand for "no tag"
            // without doubt.
            QCOMPARE(name_patterns::leadingGroupTagsEnd(text), match.hasMatch() ? match.capturedEnd(0) : 0);
        }
    }

    void wholeNameTestsAgreeWithTheirPatterns()
    {
        // Both patterns are anchored at both ends, so a name counts only as a whole: "movie" is
        // generic, "movie a" is not.
        const QRegularExpression generic = ecma::regex(
            uR"(^(movie|film|video|main|feature|title\d*|vts \d+ \d+|cd ?\d|disc ?\d|part ?\d|\d{1,3})$)"_s);
        const QRegularExpression seasonFolder = ecma::regex(uR"(^(season|series|s) ?\d+$)"_s);
        QRandomGenerator random(3);
        for (int round = 0; round < 60000; ++round) {
            // At most four pieces, because longer texts would hardly ever form one whole name and
            // would test little but the refusals.
            const QString text = randomText(random, markerPieces, 4);
            QVERIFY2(name_patterns::isGenericName(text) == generic.match(text).hasMatch(), qPrintable(text));
            QVERIFY2(name_patterns::isSeasonFolder(text) == seasonFolder.match(text).hasMatch(), qPrintable(text));
        }
        // The names themselves, which random pieces rarely make whole.
        for (const QString &name : {u"movie"_s, u"title"_s, u"title007"_s, u"vts 01 1"_s, u"vts 1"_s, u"cd1"_s,
                 u"cd 2"_s, u"cd 12"_s, u"disc 1"_s, u"part3"_s, u"7"_s, u"123"_s, u"1234"_s, u"season 2"_s, u"s03"_s,
                 u"series1"_s, u"s"_s, u"season"_s}) {
            // The list needs no expected values, as the patterns supply them. It holds near misses
            // too: "cd 12" has a digit too many, "1234" is longer than three digits, "vts 1" lacks
            // its second number, and "s" and "season" have no number at all.
            QCOMPARE(name_patterns::isGenericName(name), generic.match(name).hasMatch());
            QCOMPARE(name_patterns::isSeasonFolder(name), seasonFolder.match(name).hasMatch());
        }
    }
};

VIDARIUM_TEST_MAIN(TestNamePatterns)
#include "tst_name_patterns.moc"
