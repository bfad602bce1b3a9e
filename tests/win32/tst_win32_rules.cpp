/*
 * Checks rules of the win32 layer as tables of input and expected output: how command lines are
 * quoted, how the first window is scaled and fitted, and in which order version string tables are
 * tried. Qt Test pairs a slot with the _data slot of the same name and runs it once per row, and
 * QFETCH reads the columns by the names declared there. The two helpers convert between the
 * QString used in the rows and the std::wstring of the tested functions. No state passes from one
 * slot to another.
 */
#include "support/test_main.h"
#include "win32/command_line.h"
#include "win32/version_tables.h"
#include "win32/window_geometry.h"

#include <QStringList>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

// The macro specialises a template of Qt's own, so it stands at global scope, outside any
// namespace, ahead of the columns that carry these types.
Q_DECLARE_METATYPE(vidarium::win32::WindowRect)
Q_DECLARE_METATYPE(std::vector<vidarium::win32::Translation>)

namespace {

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

// Results are compared as QString so that QCOMPARE can print both sides of a failing row.
QString text(const std::wstring &wide)
{
    return QString::fromStdWString(wide);
}

} // namespace

// Qt Test finds tests among the private slots; a function moved out of that section would no
// longer run.
class TestWin32Rules : public QObject {
    Q_OBJECT

private slots:
    void quoteArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << u"-NoProfile"_s << u"-NoProfile"_s;
        // Nothing here calls for quotes, so the last backslash has no closing quote after it and
        // stays single.
        QTest::newRow("backslashes alone stay") << u"C:\\Movies\\"_s << u"C:\\Movies\\"_s;
        // Without the pair of quotes an empty argument would vanish from the line and the later
        // ones would move up by one.
        QTest::newRow("empty") << QString() << u"\"\""_s;
        QTest::newRow("blank") << u"two words"_s << u"\"two words\""_s;
        QTest::newRow("tab, line feed, vertical tab") << u"a\tb\nc\vd"_s << u"\"a\tb\nc\vd\""_s;
        QTest::newRow("quote") << u"say \"hi\""_s << u"\"say \\\"hi\\\"\""_s;
        // Two backslashes before a quote become 2 × 2 + 1 = 5: four read back as two, and the
        // fifth escapes the quote.
        QTest::newRow("backslashes before a quote double, plus one") << u"a\\\\\"b"_s << u"\"a\\\\\\\\\\\"b\""_s;
        // The closing quote follows the last backslash directly. Left single, that backslash would
        // escape the quote and the argument would run on.
        QTest::newRow("backslashes at the end of a quoted one double")
            << u"C:\\Program Files\\"_s << u"\"C:\\Program Files\\\\\""_s;
        QTest::newRow("backslashes inside a quoted one stay")
            << u"C:\\My Films\\a.mkv"_s << u"\"C:\\My Films\\a.mkv\""_s;
        QTest::newRow("not Latin") << u"Am\u00e9lie"_s << u"Am\u00e9lie"_s;
    }

    void quoteArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(text(win32::quoteArgument(wide(argument))), quoted);
    }

    // The program's path holds no blank and is quoted all the same, while the arguments are quoted
    // only on need: -NoProfile stays bare, "Add-Type; x" has a blank.
    void commandLineQuotesTheProgramAlways()
    {
        QCOMPARE(text(win32::commandLine(L"C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe",
                     {L"-NoProfile", L"-Command", L"Add-Type; x"})),
            u"\"C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe\" -NoProfile -Command \"Add-Type; x\""_s);
    }

    // The quotes enclose the path alone and open after the comma of /select, so a comma or blank
    // in a file name stays part of the path.
    void explorerSelectsThePathAsOneArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("line");
        QTest::newRow("comma") << u"C:\\Films\\Hello,World.mkv"_s
                               << u"\"C:\\Windows\\explorer.exe\" /select,\"C:\\Films\\Hello,World.mkv\""_s;
        // The path's last backslash stays single before the closing quote, where quoteArgument
        // would double it.
        QTest::newRow("blanks, no quoting rule of the C runtime's")
            << u"D:\\My Films\\a b\\"_s << u"\"C:\\Windows\\explorer.exe\" /select,\"D:\\My Films\\a b\\\""_s;
    }

    void explorerSelectsThePathAsOneArgument()
    {
        QFETCH(QString, path);
        QFETCH(QString, line);
        QCOMPARE(text(win32::explorerSelectCommandLine(L"C:\\Windows\\explorer.exe", wide(path))), line);
    }

    // Each field is multiplied by dpi / 96 and its fraction dropped. At 120 dpi, 10 × 1.25 = 12.5
    // gives 12 and 820 × 1.25 gives 1025.
    void scaledWindowRect_data()
    {
        QTest::addColumn<win32::WindowRect>("logical");
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<win32::WindowRect>("physical");
        QTest::newRow("100 %") << win32::initialWindow << 96u << win32::WindowRect{10, 10, 1280, 820};
        QTest::newRow("125 %") << win32::initialWindow << 120u << win32::WindowRect{12, 12, 1600, 1025};
        QTest::newRow("150 %") << win32::initialWindow << 144u << win32::WindowRect{15, 15, 1920, 1230};
        QTest::newRow("175 %") << win32::initialWindow << 168u << win32::WindowRect{17, 17, 2240, 1435};
        // 110/96 = 1.1458…: 11.458 → 11, 1466.67 → 1466, 939.58 → 939.
        QTest::newRow("a scale with a long fraction")
            << win32::initialWindow << 110u << win32::WindowRect{11, 11, 1466, 939};
        // -7 × 110 / 96 = -8.02 gives -8 and -10 gives -11; rounding down would give -9 and -12.
        QTest::newRow("cut toward zero left of the origin")
            << win32::WindowRect{-7, -10, 100, 100} << 110u << win32::WindowRect{-8, -11, 114, 114};
    }

    void scaledWindowRect()
    {
        QFETCH(win32::WindowRect, logical);
        QFETCH(unsigned, dpi);
        QFETCH(win32::WindowRect, physical);
        const win32::WindowRect scaled = win32::scaledWindowRect(logical, dpi);
        // The parentheses around the braces keep the commas from splitting the macro's arguments.
        QCOMPARE(QList<int>({scaled.x, scaled.y, scaled.width, scaled.height}),
            QList<int>({physical.x, physical.y, physical.width, physical.height}));
    }

    // The first window keeps its size and place where the screen's free area holds it wholly, and
    // takes that whole area where it does not.
    void fittedWindowRect_data()
    {
        using R = win32::WindowRect;
        QTest::addColumn<R>("available");
        QTest::addColumn<R>("placed");
        const R wanted = win32::initialWindow;
        QTest::newRow("1920 × 1080 less a task bar") << R{0, 0, 1920, 1040} << wanted;
        // The window starts at 10, 10, so its far edges lie at 10 + 1280 = 1290 and 10 + 820 =
        // 830, and touching the area's edge still counts as inside.
        QTest::newRow("just room for it") << R{0, 0, 1290, 830} << wanted;
        QTest::newRow("one pixel short across") << R{0, 0, 1289, 830} << R{0, 0, 1289, 830};
        QTest::newRow("one pixel short down") << R{0, 0, 1290, 829} << R{0, 0, 1290, 829};
        QTest::newRow("1366 × 768 less a task bar") << R{0, 0, 1366, 728} << R{0, 0, 1366, 728};
        // As wide as the window itself, but the offset of 10 pushes the right edge to 1290.
        QTest::newRow("1280 × 800") << R{0, 0, 1280, 800} << R{0, 0, 1280, 800};
        QTest::newRow("1024 × 768 under a top panel") << R{0, 27, 1024, 741} << R{0, 27, 1024, 741};
        // The size would fit here, but the window's top at 10 lies above the area's top at 32;
        // position counts as well as size.
        QTest::newRow("a panel over its corner") << R{0, 32, 1920, 1048} << R{0, 32, 1920, 1048};
        QTest::newRow("a task bar on the left") << R{60, 0, 1860, 1080} << R{60, 0, 1860, 1080};
        QTest::newRow("a second screen to the left") << R{-1920, 0, 1920, 1080} << R{-1920, 0, 1920, 1080};
    }

    void fittedWindowRect()
    {
        QFETCH(win32::WindowRect, available);
        QFETCH(win32::WindowRect, placed);
        const win32::WindowRect fitted = win32::fittedWindowRect(win32::initialWindow, available);
        QCOMPARE(QList<int>({fitted.x, fitted.y, fitted.width, fitted.height}),
            QList<int>({placed.x, placed.y, placed.width, placed.height}));
    }

    // A table name is the language and the code page, each as four lower-case hex digits: 0x0409
    // and 0x04e4 give 040904e4.
    void stringTableOrder_data()
    {
        using T = win32::Translation;
        QTest::addColumn<std::vector<T>>("listed");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("ours") << std::vector<T>{{0x0409, 0x04e4}} << QStringList{u"040904e4"_s, u"040904b0"_s};
        QTest::newRow("Unicode only, as many programs have")
            << std::vector<T>{{0x0409, 0x04b0}} << QStringList{u"040904b0"_s, u"040904e4"_s};
        QTest::newRow("1252 first, whatever the list's order")
            << std::vector<T>{{0x0409, 0x04b0}, {0x0409, 0x04e4}} << QStringList{u"040904e4"_s, u"040904b0"_s};
        // The listed 04b0 comes first, then the other listed page 0000, and last the preferred
        // 04e4, which is tried although the list lacks it.
        QTest::newRow("another US English code page after the preferred") << std::vector<T>{
            {0x0409, 0x0000}, {0x0409, 0x04b0}} << QStringList{u"040904b0"_s, u"04090000"_s, u"040904e4"_s};
        // Neither 0407 nor 040c yields a name, so the result equals that of an empty list.
        QTest::newRow("other languages never")
            << std::vector<T>{{0x0407, 0x04e4}, {0x040c, 0x04b0}} << QStringList{u"040904e4"_s, u"040904b0"_s};
        QTest::newRow("no list") << std::vector<T>{} << QStringList{u"040904e4"_s, u"040904b0"_s};
    }

    void stringTableOrder()
    {
        QFETCH(std::vector<win32::Translation>, listed);
        QFETCH(QStringList, order);
        QStringList names;
        for (const std::wstring &name : win32::stringTableOrder(listed))
            names.append(text(name));
        QCOMPARE(names, order);
    }
};

// Q_OBJECT in a source file needs its moc output included after the complete class.
VIDARIUM_TEST_MAIN(TestWin32Rules)
#include "tst_win32_rules.moc"
