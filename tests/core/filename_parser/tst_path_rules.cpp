/*
 * Table test for splitting a path into stem, extension and folder names under Windows and POSIX
 * rules. Each row from parts_data gives a path, the style to read it with and the three expected
 * results; Qt Test then runs parts once per row. The style is an argument of each function under
 * test, so the table names the rules to use row by row.
 */
#include "filename_parser/path_rules.h"
#include "support/test_main.h"

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(vidarium::PathStyle)

class TestPathRules : public QObject {
    Q_OBJECT

private slots:
    void parts_data()
    {
        // Each row streams its values in this column order, and the names must match the QFETCH
        // calls in parts.
        QTest::addColumn<PathStyle>("style");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("folders");
        const auto win = PathStyle::windows;
        const auto posix = PathStyle::posix;
        QTest::newRow("drive") << win << uR"(D:\Movies\Alien (1979)\movie.mkv)"_s << u"movie"_s << u".mkv"_s
                               << QStringList{uR"(D:\)"_s, u"Movies"_s, u"Alien (1979)"_s};
        QTest::newRow("drive root") << win << uR"(C:\S01E01.mkv)"_s << u"S01E01"_s << u".mkv"_s
                                    << QStringList{uR"(C:\)"_s};
        QTest::newRow("forward slashes") << win << u"D:/TV/Show/x.avi"_s << u"x"_s << u".avi"_s
                                         << QStringList{u"D:/"_s, u"TV"_s, u"Show"_s};
        // Server and share together make one root entry, and only the last dot splits the name.
        QTest::newRow("share") << win << uR"(\\nas\media\Movies\a.b.mkv)"_s << u"a.b"_s << u".mkv"_s
                               << QStringList{uR"(\\nas\media)"_s, u"Movies"_s};
        QTest::newRow("doubled separators")
            << win << uR"(D:\Movies\\\x.mkv)"_s << u"x"_s << u".mkv"_s << QStringList{uR"(D:\)"_s, u"Movies"_s};
        QTest::newRow("base name that reads as a drive keeps its extension in the stem")
            << win << uR"(D:\x\C:.mkv)"_s << u"C:.mkv"_s << u".mkv"_s << QStringList{uR"(D:\)"_s, u"x"_s};
        QTest::newRow("backslash is a character on posix")
            << posix << uR"(/m/a\b.mkv)"_s << uR"(a\b)"_s << u".mkv"_s << QStringList{u"/"_s, u"m"_s};
        QTest::newRow("posix") << posix << u"/home/me/Movies/x.y.mp4"_s << u"x.y"_s << u".mp4"_s
                               << QStringList{u"/"_s, u"home"_s, u"me"_s, u"Movies"_s};
        QTest::newRow("relative") << posix << u"Movies/x.mkv"_s << u"x"_s << u".mkv"_s << QStringList{u"Movies"_s};
        // A leading dot starts no extension, so the whole name is the stem.
        QTest::newRow("dot file") << posix << u"/v/.mkv"_s << u".mkv"_s << QString() << QStringList{u"/"_s, u"v"_s};
        QTest::newRow("no extension") << posix << u"/v/name"_s << u"name"_s << QString() << QStringList{u"/"_s, u"v"_s};
        // The extension is a lone dot here, not empty.
        QTest::newRow("trailing dot") << posix << u"/v/name."_s << u"name"_s << u"."_s << QStringList{u"/"_s, u"v"_s};
    }

    void parts()
    {
        QFETCH(PathStyle, style);
        QFETCH(QString, path);
        QFETCH(QString, stem);
        QFETCH(QString, extension);
        QFETCH(QStringList, folders);
        // The qualification is needed: the fetched locals stem and extension hide the functions of
        // the same names.
        QCOMPARE(vidarium::stem(path, style).toString(), stem);
        QCOMPARE(vidarium::extension(path, style).toString(), extension);
        QCOMPARE(folderNames(path, style), folders);
    }
};

VIDARIUM_TEST_MAIN(TestPathRules)
#include "tst_path_rules.moc"
