// vidarium-cli parse: the real executable, paths as arguments and as lines of standard input.
#include "cli_run.h"
#include "support/test_main.h"

#include <QFile>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace {

using Run = vidarium::test::CliRun;

// Gives paths to the real program, as arguments or on standard input, and checks the JSON line
// printed for each; the paths need not exist, since only their text counts. Most tests use this
// function, which hands over the whole input at once and returns when the program has ended.
// answersEachLineAsItArrives and noCoreFile need it still running, so they drive a QProcess
// themselves and must close its write channel to let it finish.
Run cli(const QStringList &args, const QByteArray &input = {})
{
    return vidarium::test::runCli(args, input);
}

} // namespace

class TestCliParse : public QObject {
    Q_OBJECT

private slots:
    // Whole lines are compared, so the order of the members and the escapes are part of the
    // format. A title without a year keeps the separator in its key: movie|img 1234| ends in an
    // empty year.
    void printsOneDocumentedLinePerPath()
    {
        const Run run = cli({u"parse"_s, u"--windows-paths"_s,
            uR"(D:\Movies\The.Matrix.1999.1080p.BluRay.x264-GROUP.mkv)"_s, uR"(D:\Videos\IMG_1234.MOV)"_s});
        QCOMPARE(run.exitCode, 0);
        const QList<QByteArray> lines = run.out.split('\n');
        QCOMPARE(lines.size(), 3); // two lines and the final line break
        QCOMPARE(lines[0],
            QByteArray(R"({"path":"D:\\Movies\\The.Matrix.1999.1080p.BluRay.x264-GROUP.mkv","title":"The Matrix",)"
                       R"("year":1999,"kind":"movie","season":null,"episode":null,"key":"movie|the matrix|1999",)"
                       R"("video":true,"personal":false,"releaseTokens":true})"));
        QCOMPARE(lines[1],
            QByteArray(R"({"path":"D:\\Videos\\IMG_1234.MOV","title":"IMG 1234","year":null,"kind":"movie",)"
                       R"("season":null,"episode":null,"key":"movie|img 1234|","video":true,"personal":true,)"
                       R"("releaseTokens":false})"));
    }

    void pathRulesFollowTheOption()
    {
        const QString path = uR"(C:\S01E01.mkv)"_s;
        // S01E01 leaves no title in the file name, so the folder above supplies it: the drive root
        // C:\, whose backslash JSON doubles.
        QVERIFY(cli({u"parse"_s, u"--windows-paths"_s, path})
                    .out.contains(R"("title":"C:\\","year":null,"kind":"series")"));
        // By this system's rules the backslash belongs to the name.
        QVERIFY(cli({u"parse"_s, path}).out.contains(R"("title":"C:\\S01E01.mkv")") == false);
        // After -- nothing is read as an option, so a name that begins with dashes can still be
        // given.
        QVERIFY(cli({u"parse"_s, u"--"_s, u"--odd name.mkv"_s}).out.contains(R"("path":"--odd name.mkv")"));
    }

    void everyInputLineGivesOneLine()
    {
        // Carriage returns are dropped, empty lines count, a last line may lack its line break,
        // and bytes that are not UTF-8 become replacement characters.
        const Run run = cli({u"parse"_s}, "/m/a.mkv\r\n\n/m/caf\xE9.mkv\n/m/last.avi");
        QCOMPARE(run.exitCode, 0);
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith(R"({"path":"/m/a.mkv","title":"a")"));
        QVERIFY(lines[1].startsWith(R"({"path":"","title":"")"));
        QVERIFY(lines[2].startsWith("{\"path\":\"/m/caf\xEF\xBF\xBD.mkv\""));
        QVERIFY(lines[3].startsWith(R"({"path":"/m/last.avi")"));
        // No input at all differs from an empty line: it gives no output.
        QVERIFY(cli({u"parse"_s}, "").out.isEmpty());
    }

    void answersEachLineAsItArrives()
    {
        QProcess process;
        process.start(QStringLiteral(VIDARIUM_CLI_PATH), {u"parse"_s});
        QVERIFY(process.waitForStarted());
        // The second path is written only after the first was answered, with the input still open.
        // A program that waited for the end of its input, or kept its output in a buffer, would
        // let the wait run out after 10 seconds and leave the line empty or cut short.
        for (const QByteArray &path : {QByteArray("/m/One.2001.mkv\n"), QByteArray("/m/Two.S01E02.mkv\n")}) {
            process.write(path);
            QByteArray line;
            while (!line.endsWith('\n') && process.waitForReadyRead(10000))
                line += process.readAllStandardOutput();
            const QByteArray expected = "{\"path\":\"" + path.trimmed() + '"';
            QVERIFY2(line.startsWith(expected), line.constData());
        }
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 0);
    }

    // Its memory holds the TMDB key: the program makes no core file of itself.
    void noCoreFile()
    {
#ifdef Q_OS_LINUX
        QProcess process;
        process.start(QStringLiteral(VIDARIUM_CLI_PATH), {u"parse"_s});
        QVERIFY(process.waitForStarted());
        process.write("/m/One.2001.mkv\n"); // answered once it runs past its set-up
        QVERIFY(process.waitForReadyRead(10000));
        // The program is still waiting for input here, so its entry in /proc exists.
        QFile limits(u"/proc/%1/limits"_s.arg(process.processId()));
        QVERIFY(limits.open(QIODevice::ReadOnly));
        const QByteArray text = limits.readAll();
        const qsizetype at = text.indexOf("Max core file size");
        QVERIFY(at >= 0);
        // With the blanks reduced the line reads "Max core file size 0 0 bytes": its name takes
        // elements 0 to 3, so the two limits are elements 4 and 5.
        const QList<QByteArray> fields = text.mid(at, text.indexOf('\n', at) - at).simplified().split(' ');
        QCOMPARE(fields.mid(4, 2), (QList<QByteArray>{"0", "0"})); // soft and hard
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(10000));
#else
        QSKIP("core files are a Linux matter");
#endif
    }

    void aLeadingByteOrderMarkIsPartOfThePath_data()
    {
        QTest::addColumn<bool>("onStandardInput");
        QTest::newRow("argument") << false;
        QTest::newRow("standard input") << true;
    }

    void aLeadingByteOrderMarkIsPartOfThePath()
    {
        QFETCH(bool, onStandardInput);
        const QString path = u"\uFEFFHeat.1995.mkv"_s; // relative, so the mark comes first
        const Run run = onStandardInput ? cli({u"parse"_s}, path.toUtf8() + '\n') : cli({u"parse"_s, path});
        QCOMPARE(run.exitCode, 0);
        // The mark, EF BB BF in UTF-8, stays in the path so that it still names the file, but is
        // left out of the title.
        QVERIFY2(run.out.startsWith("{\"path\":\"\xEF\xBB\xBFHeat.1995.mkv\",\"title\":\"Heat\""), run.out.constData());
    }

    void unknownOptionIsAUsageError()
    {
        // The path after the option is a good one, so the empty output shows that the options are
        // checked before any path is answered.
        const Run run = cli({u"parse"_s, u"--fast"_s, u"x.mkv"_s});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("unknown option: --fast"));
        QVERIFY(run.out.isEmpty());
    }
};

VIDARIUM_TEST_MAIN(TestCliParse)
#include "tst_cli_parse.moc"
