/*
 * Checks the rules that tell personal recordings from films and episodes by their path, and the
 * rule that decides whether a match score is enough for a given name. Both table-driven tests pass
 * Windows paths under a pinned year; the confidence test first runs each path through
 * parseFileName, because its rule takes the parsed name too. A further test holds isDeviceName
 * against an equivalent regular expression on random texts.
 */
#include "clock/clock.h"
#include "filename_parser/ecma_regex.h"
#include "filename_parser/filename_parser.h"
#include "media_filter/device_name.h"
#include "media_filter/media_filter.h"
#include "support/test_main.h"

#include <QRandomGenerator>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

class TestMediaFilter : public QObject {
    Q_OBJECT

private slots:
    void looksPersonal_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("personal");
        QTest::newRow("device prefix and digits") << uR"(D:\Videos\IMG_1234.MOV)"_s << true;
        QTest::newRow("messenger clip") << uR"(D:\Videos\VID-20230101-WA0001.mp4)"_s << true;
        QTest::newRow("date and time stamp") << uR"(D:\Videos\20230101_123456.mp4)"_s << true;
        QTest::newRow("ISO date") << uR"(D:\Videos\2023-01-01 12.00.00.mov)"_s << true;
        QTest::newRow("matches only after folding") << uR"(D:\Videos\Skärminspelning 2023.mp4)"_s << true;
        QTest::newRow("movie prefix and digits") << uR"(D:\Movies\movie_0001.mkv)"_s << true;
        // "clip" is one of the device prefixes, but without digits after it the name could be any
        // title.
        QTest::newRow("device prefix needs three digits") << uR"(D:\Movies\clip.mp4)"_s << false;
        QTest::newRow("folder word") << uR"(D:\Courses\Excel Basics\01 Intro.mp4)"_s << true;
        QTest::newRow("folder phrase") << uR"(D:\Camera Roll\beach.mp4)"_s << true;
        QTest::newRow("phrase in the name") << uR"(D:\Movies\How to Train Your Dragon (2010).mkv)"_s << true;
        QTest::newRow("event word") << uR"(D:\Videos\Our Wedding.mp4)"_s << true;
        QTest::newRow("a year alone does not protect") << uR"(D:\Movies\The Wedding Singer 1998.mkv)"_s << true;
        // Same event word as in "Our Wedding.mp4" above; the release token alone turns the
        // verdict, which a year does not do.
        QTest::newRow("release token protects") << uR"(D:\Videos\Wedding.1080p.mkv)"_s << false;
        QTest::newRow("episode number protects") << uR"(D:\TV\Show\Zoom S01E02.mkv)"_s << false;
        QTest::newRow("nothing matches") << uR"(D:\Movies\Home Alone 1990.mkv)"_s << false;
        // The event word counts in the file name only, so a film inside a folder called Wedding
        // stays a film.
        QTest::newRow("folder words are no event words") << uR"(D:\Wedding\Home Alone 1990.mkv)"_s << false;
        // "how to" does occur here as a run of letters, but it starts in the middle of a word.
        QTest::newRow("phrase needs whole words") << uR"(D:\Movies\Showhow to.mkv)"_s << false;
        QTest::newRow("learning words beat release tokens") << uR"(D:\Udemy\Python.1080p.WEB.mkv)"_s << true;
        QTest::newRow("screen recording prefix") << uR"(D:\Videos\Screen Recording 2024-05-01 at 10.00.mov)"_s << true;
        // Folder words are those of the normalised name: an apostrophe joins, "&" is a word, letters fold.
        QTest::newRow("apostrophe joins a folder word") << uR"(D:\Vlog's Best\Home Alone 1990.mkv)"_s << false;
        QTest::newRow("ampersand parts a folder phrase") << uR"(D:\How&To\Home Alone 1990.mkv)"_s << false;
        QTest::newRow("folded folder word") << uR"(D:\Lecturés\Home Alone 1990.mkv)"_s << true;
        QTest::newRow("folder phrase in capitals") << uR"(D:\HOME_VIDEOS\Home Alone 1990.mkv)"_s << true;
        // The stem is lower-cased as it stands, not folded: its dashes count.
        QTest::newRow("messenger prefix with its dash") << uR"(D:\x\SIGNAL-2023-01-01-123456.mp4)"_s << true;
        // The date fills the first ten characters and decides alone. The letter outside ASCII
        // follows at index 11 here and at index 39 in the next row, and neither place may change
        // the result.
        QTest::newRow("ISO date before a letter outside ASCII") << uR"(D:\x\2023-01-01 Ärger am Strand.mp4)"_s << true;
        QTest::newRow("ISO date before a late letter outside ASCII")
            << uR"(D:\x\2023-01-01 at the lake in the evening, Åre.mp4)"_s << true;
        // It becomes "i" and a combining dot, which then stands between "i" and "m", so the prefix
        // "img" is not found.
        QTest::newRow("dotted capital I lower-cases to two characters") << uR"(D:\x\İMG_1234.mp4)"_s << false;
    }

    void looksPersonal()
    {
        QFETCH(QString, path);
        QFETCH(bool, personal);
        const clock::ScopedYear pinned(2025);
        // The qualifier is needed: inside the class the plain name finds the test slot, which
        // hides the free function. The path style is passed because the rows use backslashes
        // whatever system runs the test.
        QCOMPARE(vidarium::looksPersonal(path, PathStyle::windows), personal);
    }

    void deviceNameAgreesWithItsPattern()
    {
        // Four alternatives, each tied to the start: a prefix with at most one separator and three
        // or more digits ("img_123" but not "img_12"), a date and time stamp, an ISO date, and
        // phrases that need no digits. A change to isDeviceName must be made here too.
        const QRegularExpression pattern = ecma::regex(
            u"^(img|dsc[nf]?|mvi|vid|pxl|gopr|gh\\d\\d|gx\\d\\d|dji|mah|clip|mov|rec|untitled|video|movie)[ _-]?\\d{3,}"
            u"|^\\d{8}[ _-]\\d{4,6}|^\\d{4}-\\d{2}-\\d{2}"
            u"|^(screen recording|skarminspelning|bildschirmaufnahme|screencast|screenshot|whatsapp video|signal-)"_s);
        // Fragments rather than whole names, so that joins give both hits and near misses: "vid" +
        // "eo" + "123" matches, "vid" + "eo" + "01" does not.
        static const QStringList pieces = {u"img"_s, u"dsc"_s, u"n"_s, u"f"_s, u"mvi"_s, u"vid"_s, u"eo"_s, u"movie"_s,
            u"mov"_s, u"gh"_s, u"gx"_s, u"gopr"_s, u"untitled"_s, u"1"_s, u"01"_s, u"123"_s, u"2023"_s, u"20230101"_s,
            u" "_s, u"_"_s, u"-"_s, u"screen"_s, u" recording"_s, u"signal"_s, u"whatsapp video"_s, u"screencast"_s,
            u"IMG"_s, u"é"_s, u"x"_s};
        // A fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(1234);
        for (int round = 0; round < 60000; ++round) {
            QString text;
            // Zero to six pieces, so the empty text is tried as well.
            for (int i = 0, n = static_cast<int>(random.bounded(7)); i < n; ++i)
                text += pieces.at(random.bounded(pieces.size()));
            QVERIFY2(isDeviceName(text) == pattern.match(text).hasMatch(), qPrintable(text));
            // Nothing past the reach decides.
            QCOMPARE(isDeviceName(QStringView(text).first(std::min(text.size(), deviceNameReach))), isDeviceName(text));
        }
    }

    void isConfidentMatch_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("score");
        QTest::addColumn<bool>("confident");
        QTest::newRow("72 whatever the name") << uR"(D:\x\Some Title.mkv)"_s << 72.0 << true;
        // The year in the name would help a middling score, so the score alone must refuse this
        // one.
        QTest::newRow("34.9 never") << uR"(D:\x\Some Title 1999.mkv)"_s << 34.9 << false;
        // With the row above, this fixes the lower limit as inclusive.
        QTest::newRow("35 counts as middling") << uR"(D:\x\Some Title 1999.mkv)"_s << 35.0 << true;
        QTest::newRow("middling without year or episode") << uR"(D:\x\Some Title.mkv)"_s << 50.0 << false;
        QTest::newRow("middling with release tokens") << uR"(D:\x\Some.Title.1080p.mkv)"_s << 50.0 << true;
        QTest::newRow("middling with a year") << uR"(D:\x\Some Title 1999.mkv)"_s << 50.0 << true;
        QTest::newRow("middling with an episode") << uR"(D:\x\Show S01E02.mkv)"_s << 50.0 << true;
    }

    void isConfidentMatch()
    {
        QFETCH(QString, path);
        QFETCH(double, score);
        QFETCH(bool, confident);
        const clock::ScopedYear pinned(2025);
        // Must come from the same path and style as the call below, which takes both the path and
        // its parsed form.
        const ParsedName parsed = parseFileName(path, PathStyle::windows);
        QCOMPARE(vidarium::isConfidentMatch(path, parsed, score, PathStyle::windows), confident);
    }
};

VIDARIUM_TEST_MAIN(TestMediaFilter)
#include "tst_media_filter.moc"
