#include "clock/clock.h"
#include "filename_parser/filename_parser.h"
#include "media_filter/media_filter.h"
#include "support/test_main.h"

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
        QTest::newRow("device prefix needs three digits") << uR"(D:\Movies\clip.mp4)"_s << false;
        QTest::newRow("folder word") << uR"(D:\Courses\Excel Basics\01 Intro.mp4)"_s << true;
        QTest::newRow("folder phrase") << uR"(D:\Camera Roll\beach.mp4)"_s << true;
        QTest::newRow("phrase in the name") << uR"(D:\Movies\How to Train Your Dragon (2010).mkv)"_s << true;
        QTest::newRow("event word") << uR"(D:\Videos\Our Wedding.mp4)"_s << true;
        QTest::newRow("a year alone does not protect") << uR"(D:\Movies\The Wedding Singer 1998.mkv)"_s << true;
        QTest::newRow("release token protects") << uR"(D:\Videos\Wedding.1080p.mkv)"_s << false;
        QTest::newRow("episode number protects") << uR"(D:\TV\Show\Zoom S01E02.mkv)"_s << false;
        QTest::newRow("nothing matches") << uR"(D:\Movies\Home Alone 1990.mkv)"_s << false;
        QTest::newRow("folder words are no event words") << uR"(D:\Wedding\Home Alone 1990.mkv)"_s << false;
        QTest::newRow("phrase needs whole words") << uR"(D:\Movies\Showhow to.mkv)"_s << false;
        QTest::newRow("learning words beat release tokens") << uR"(D:\Udemy\Python.1080p.WEB.mkv)"_s << true;
        QTest::newRow("screen recording prefix") << uR"(D:\Videos\Screen Recording 2024-05-01 at 10.00.mov)"_s << true;
    }

    void looksPersonal()
    {
        QFETCH(QString, path);
        QFETCH(bool, personal);
        const clock::ScopedYear pinned(2025);
        QCOMPARE(vidarium::looksPersonal(path, PathStyle::windows), personal);
    }

    void isConfidentMatch_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("score");
        QTest::addColumn<bool>("confident");
        QTest::newRow("72 whatever the name") << uR"(D:\x\Some Title.mkv)"_s << 72.0 << true;
        QTest::newRow("34.9 never") << uR"(D:\x\Some Title 1999.mkv)"_s << 34.9 << false;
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
        const ParsedName parsed = parseFileName(path, PathStyle::windows);
        QCOMPARE(vidarium::isConfidentMatch(path, parsed, score, PathStyle::windows), confident);
    }
};

VIDARIUM_TEST_MAIN(TestMediaFilter)
#include "tst_media_filter.moc"
