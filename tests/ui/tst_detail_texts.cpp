// The detail dialog's pure rules: the item it follows, the texts it builds from an item, the
// season grouping and the texts of its trash questions.
#include "support/test_main.h"
#include "ui/detail_dialog/detail_texts.h"

// The test data tables carry these two types as column values, which go through Qt's metatype
// system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(vidarium::LibraryItem)
Q_DECLARE_METATYPE(vidarium::MediaFile)

using namespace vidarium;
using namespace vidarium::detail_dialog;
using namespace Qt::Literals::StringLiterals;

namespace {

// The expected texts count in steps of 1024 but say MB and GB: 700 * MiB reads "700 MB", and 1536
// * MiB reads "1.5 GB".
constexpr qint64 MiB = 1024 * 1024;

// The parsed fields are set directly and never read from the path, so a row can pair any file name
// with any kind, season and episode. A season or episode left out stays empty, which is not the
// same as 0.
MediaFile file(const QString &path, qint64 size = 700 * MiB, MediaKind kind = MediaKind::movie,
    std::optional<int> season = std::nullopt, std::optional<int> episode = std::nullopt)
{
    MediaFile made;
    made.path = path;
    made.size = size;
    made.parsed.kind = kind;
    made.parsed.season = season;
    made.parsed.episode = episode;
    return made;
}

// A missing number appears as 0 in the made-up file name only: episode(std::nullopt, 4) gives
// "Dark.S0E4.mkv", while its parsed season stays empty.
MediaFile episode(std::optional<int> season, std::optional<int> number, const QString &name = {})
{
    const QString shown = name.isEmpty() ? u"Dark.S%1E%2.mkv"_s.arg(season.value_or(0)).arg(number.value_or(0)) : name;
    return file(u"/tv/Dark/"_s + shown, 500 * MiB, MediaKind::series, season, number);
}

// An item that is not identified has no info and keeps its default status. The files are taken as
// they are, so their kind may differ from the item's; the movie row of the season grouping relies
// on that.
LibraryItem item(const QString &title, MediaKind kind, QList<MediaFile> files, bool identified = true)
{
    LibraryItem made;
    made.parsed.title = title;
    made.parsed.kind = kind;
    // The key is built from the title and kind set just above, so it has to follow them. A year
    // that a row sets later does not change it.
    made.keys << made.parsed.queryKey();
    made.files = std::move(files);
    if (identified) {
        auto info = std::make_shared<MediaInfo>();
        info->id = u"tt0000001"_s;
        info->imdbId = u"tt0000001"_s;
        info->title = title;
        info->kind = kind;
        made.info = info;
        made.status = ItemStatus::matched;
    }
    return made;
}

// The item must be identified, as its info is dereferenced. The info is copied before the edit
// because copies of an item share it through the pointer: edited in place, the year 2010 of the
// first metaLine row would also turn up in the "kind alone" row, which uses the same movie.
LibraryItem withInfo(LibraryItem base, const std::function<void(MediaInfo &)> &edit)
{
    auto info = std::make_shared<MediaInfo>(*base.info);
    edit(*info);
    base.info = info;
    return base;
}

// Files of 100 MiB each, numbered from 1, so the total size in a text follows from the count:
// three make 300 MB, and eleven make 1100 / 1024, shown as 1.1 GB.
QList<MediaFile> numbered(int count)
{
    QList<MediaFile> files;
    for (int i = 1; i <= count; ++i)
        files << file(u"/m/part %1.mkv"_s.arg(i), 100 * MiB);
    return files;
}

} // namespace

// Each test slot runs once for every row of the _data slot that shares its name. QFETCH finds a
// column by the variable's name, so a column and its variable have to be renamed together.
class TestDetailTexts : public QObject {
    Q_OBJECT

private slots:
    void metaLine_data()
    {
        QTest::addColumn<LibraryItem>("shown");
        QTest::addColumn<QString>("expected");
        // Identified, but with neither year nor runtime; the rows below add what they need to
        // copies of it, and the last one uses it as it is.
        const LibraryItem movie = item(u"Inception"_s, MediaKind::movie, {file(u"/m/Inception.mkv"_s)});
        QTest::newRow("year, kind, runtime") << withInfo(movie, [](MediaInfo &info) {
            info.year = 2010;
            info.runtime = u"148 min"_s;
        }) << u"2010 · Movie · 148 min"_s;
        QTest::newRow("series without runtime")
            << withInfo(item(u"Dark"_s, MediaKind::series, {episode(1, 1)}), [](MediaInfo &info) { info.year = 2017; })
            << u"2017 · TV series"_s;
        LibraryItem parsedYear = movie;
        parsedYear.parsed.year = 2009;
        QTest::newRow("the parsed year where the info has none") << parsedYear << u"2009 · Movie"_s;
        // With no info at all, both the year and the kind have to come from the parsed name.
        LibraryItem pending = item(u"Heat"_s, MediaKind::movie, {file(u"/m/Heat.mkv"_s)}, false);
        pending.parsed.year = 1995;
        QTest::newRow("without info") << pending << u"1995 · Movie"_s;
        QTest::newRow("kind alone") << movie << u"Movie"_s;
    }
    void metaLine()
    {
        QFETCH(LibraryItem, shown);
        QFETCH(QString, expected);
        // Qualified because the slot has the same name: inside the class the plain name would find
        // the slot, not the function under test. The same goes for filesHeading and fileSubtitle.
        QCOMPARE(detail_dialog::metaLine(shown), expected);
    }

    // The status travels as an int and is cast back to ItemStatus in the test.
    void withoutInfo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        const QString unknown = u"This title was not recognised automatically. Use \"Fix match\" to search for it."_s;
        QTest::newRow("pending") << int(ItemStatus::pending) << unknown;
        QTest::newRow("unmatched") << int(ItemStatus::unmatched) << unknown;
        QTest::newRow("error") << int(ItemStatus::error) << u"Lookup failed: HTTP 503"_s;
    }
    void withoutInfo()
    {
        QFETCH(int, status);
        QFETCH(QString, expected);
        LibraryItem shown = item(u"Heat"_s, MediaKind::movie, {file(u"/m/Heat.mkv"_s)}, false);
        shown.status = ItemStatus(status);
        // Set for every status, so the pending and unmatched rows also prove that an error text
        // left on the item is not shown for them.
        shown.error = u"HTTP 503"_s;
        QCOMPARE(withoutInfoText(shown), expected);
    }

    void filesHeading_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        // A single file gets the bare word; the count appears from two on.
        QTest::newRow("one") << 1 << u"File"_s;
        QTest::newRow("two") << 2 << u"Files (2)"_s;
        QTest::newRow("ten") << 10 << u"Files (10)"_s;
    }
    void filesHeading()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(detail_dialog::filesHeading(count), expected);
    }

    // Empty lists mean that seasonGroups returns no groups at all. In the mixed row the seasons
    // come as 3, 1, none, 1, 3, 3, which makes groups of three, two and one.
    void seasonGrouping_data()
    {
        QTest::addColumn<LibraryItem>("shown");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QList<int>>("sizes");
        QList<MediaFile> tenFiles;
        for (int season = 1; season <= 2; ++season) {
            for (int number = 1; number <= 5; ++number)
                tenFiles << episode(season, number);
        }
        QTest::newRow("two seasons of five")
            << item(u"Dark"_s, MediaKind::series, tenFiles)
            << QStringList{u"Season 1 · 5 episodes"_s, u"Season 2 · 5 episodes"_s} << QList<int>{5, 5};
        // In the order each season first occurs; the files without a season last.
        QTest::newRow("first occurrence, one episode, other") << item(u"Dark"_s, MediaKind::series,
            {episode(3, 1), episode(1, 1), episode(std::nullopt, 4), episode(1, 2), episode(3, 2),
                episode(3, 3)}) << QStringList{u"Season 3 · 3 episodes"_s, u"Season 1 · 2 episodes"_s, u"Other"_s}
                                                              << QList<int>{3, 2, 1};
        QTest::newRow("single season: no headers")
            << item(u"Dark"_s, MediaKind::series, {episode(1, 1), episode(1, 2)}) << QStringList() << QList<int>();
        // Files without a season do not count as a second one: with season 1 alone beside them
        // there are still no groups, so "Other" appears only next to two or more real seasons.
        QTest::newRow("one season and files without: no headers")
            << item(u"Dark"_s, MediaKind::series, {episode(1, 1), episode(std::nullopt, 2)}) << QStringList()
            << QList<int>();
        // A movie's files are never grouped, whatever their names say.
        QTest::newRow("movie") << item(u"Heat"_s, MediaKind::movie, {episode(1, 1), episode(2, 1)}) << QStringList()
                               << QList<int>();
    }
    void seasonGrouping()
    {
        QFETCH(LibraryItem, shown);
        QFETCH(QStringList, headings);
        QFETCH(QList<int>, sizes);
        QStringList gotHeadings;
        QList<int> gotSizes;
        // Headings and sizes are collected in the same pass, so entry n of both lists describes
        // the same group, and the comparisons check the order of the groups as well.
        for (const FileGroup &group : seasonGroups(shown)) {
            gotHeadings << groupHeading(group);
            gotSizes << int(group.files.size());
        }
        QCOMPARE(gotHeadings, headings);
        QCOMPARE(gotSizes, sizes);
    }

    // The text joins the episode code, the size and the folder. Season and episode are padded to
    // two digits, but longer numbers are not cut: 12 and 104 give S12E104.
    void fileSubtitle_data()
    {
        QTest::addColumn<MediaFile>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("S1E2") << file(u"/tv/Show/Show.S1E2.mkv"_s, 700 * MiB, MediaKind::series, 1, 2)
                              << u"S01E02 · 700 MB · /tv/Show"_s;
        QTest::newRow("no season counts as 1")
            << file(u"/tv/Show.E05.mkv"_s, MiB, MediaKind::series, std::nullopt, 5) << u"S01E05 · 1 MB · /tv"_s;
        QTest::newRow("three digits") << file(u"/tv/x.mkv"_s, MiB, MediaKind::series, 12, 104)
                                      << u"S12E104 · 1 MB · /tv"_s;
        // A season without an episode gives no code at all, unlike an episode without a season,
        // which is taken as season 1.
        QTest::newRow("series without an episode")
            << file(u"/tv/Show.S02.mkv"_s, MiB, MediaKind::series, 2) << u"1 MB · /tv"_s;
        // The file's own name decides, not its title's kind.
        QTest::newRow("movie") << file(u"/films/Heat (1995)/Heat.mkv"_s, 1536 * MiB)
                               << u"1.5 GB · /films/Heat (1995)"_s;
        // The folder of a file at the root is "/", not an empty text.
        QTest::newRow("at the root") << file(u"/Heat.mkv"_s, MiB) << u"1 MB · /"_s;
    }
    void fileSubtitle()
    {
        QFETCH(MediaFile, shown);
        QFETCH(QString, expected);
        QCOMPARE(detail_dialog::fileSubtitle(shown), expected);
    }

    void actionTexts_data()
    {
        QTest::addColumn<LibraryItem>("shown");
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("fixMatch");
        QTest::addColumn<QString>("deleteAll");
        QTest::addColumn<QString>("label");
        QList<MediaFile> tenFiles;
        // Episodes 1 to 5 go to season 1 and 6 to 10 to season 2, so the label has to count over
        // both seasons.
        for (int number = 1; number <= 10; ++number)
            tenFiles << episode(number <= 5 ? 1 : 2, number);
        QTest::newRow("series of ten") << item(u"Dark"_s, MediaKind::series, tenFiles) << u"Open on IMDb"_s
                                       << u"Wrong title? Fix match"_s << u"Delete all episodes"_s
                                       << u"all 10 episodes of Dark"_s;
        QTest::newRow("series of two, one season")
            << item(u"Dark"_s, MediaKind::series, {episode(1, 1), episode(1, 2)}) << u"Open on IMDb"_s
            << u"Wrong title? Fix match"_s << u"Delete all episodes"_s << u"all 2 episodes of Dark"_s;
        QTest::newRow("series of one") << item(u"Dark"_s, MediaKind::series, {episode(1, 1)}) << u"Open on IMDb"_s
                                       << u"Wrong title? Fix match"_s << u"Delete"_s << u"Dark"_s;
        // Two files, yet the texts stay "Delete" and the bare title: the wording for several
        // episodes belongs to series, and a movie in parts does not get it.
        QTest::newRow("movie in two parts, TMDB only") << withInfo(item(u"Heat"_s, MediaKind::movie, numbered(2)),
            [](MediaInfo &info) {
                // Both ids have to change: item() puts an IMDb id in each of them, and this row is
                // to leave only the TMDB one.
                info.imdbId.reset();
                info.id = u"tmdb:movie:949"_s;
            }) << u"Open on TMDB"_s << u"Wrong title? Fix match"_s
                                                       << u"Delete"_s << u"Heat"_s;
        // Identified by a source for which no page is offered: the web text is empty, but the
        // title still counts as recognised, so the question "Wrong title?" stays.
        QTest::newRow("no web page") << withInfo(item(u"Heat"_s, MediaKind::movie, numbered(1)),
            [](MediaInfo &info) {
                info.imdbId.reset();
                info.id = u"tvmaze:82"_s;
            }) << QString() << u"Wrong title? Fix match"_s
                                     << u"Delete"_s << u"Heat"_s;
        // Without info there is no title to doubt, so the text is just "Fix match", and there is
        // no page to open.
        QTest::newRow("not identified") << item(u"Heat"_s, MediaKind::movie, numbered(1), false) << QString()
                                        << u"Fix match"_s << u"Delete"_s << u"Heat"_s;
    }
    void actionTexts()
    {
        QFETCH(LibraryItem, shown);
        QFETCH(QString, web);
        QFETCH(QString, fixMatch);
        QFETCH(QString, deleteAll);
        QFETCH(QString, label);
        QCOMPARE(webPageText(shown), web);
        QCOMPARE(fixMatchText(shown), fixMatch);
        QCOMPARE(deleteAllText(shown), deleteAll);
        QCOMPARE(deleteAllLabel(shown), label);
    }

    // "names" is how many files the question lists and "more" the line for the rest. At most eight
    // are listed, so eleven files give eight names and "…and 3 more".
    void confirmation_data()
    {
        QTest::addColumn<QList<MediaFile>>("files");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("trash");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("names");
        QTest::addColumn<QString>("more");
        QTest::newRow("one file") << QList<MediaFile>{file(u"/m/Heat.mkv"_s, 1536 * MiB)} << u"Heat"_s << u"Trash"_s
                                  << u"Move Heat to the Trash?"_s << u"This file (1.5 GB) will be moved to the Trash:"_s
                                  << 1 << QString();
        QTest::newRow("a season, Recycle Bin")
            << numbered(3) << u"season 2 of Dark"_s << u"Recycle Bin"_s
            << u"Move season 2 of Dark to the Recycle Bin?"_s
            << u"These 3 files (300 MB) will be moved to the Recycle Bin:"_s << 3 << QString();
        // The limit itself: eight files are all named, and the line for the rest stays empty.
        QTest::newRow("eight: all named") << numbered(8) << u"x"_s << u"Trash"_s << u"Move x to the Trash?"_s
                                          << u"These 8 files (800 MB) will be moved to the Trash:"_s << 8 << QString();
        QTest::newRow("eleven") << numbered(11) << u"all 11 episodes of Dark"_s << u"Trash"_s
                                << u"Move all 11 episodes of Dark to the Trash?"_s
                                << u"These 11 files (1.1 GB) will be moved to the Trash:"_s << 8 << u"…and 3 more"_s;
    }
    void confirmation()
    {
        QFETCH(QList<MediaFile>, files);
        QFETCH(QString, label);
        QFETCH(QString, trash);
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(int, names);
        QFETCH(QString, more);
        QCOMPARE(confirmTitle(label, trash), title);
        QCOMPARE(confirmContent(files, trash), content);
        const QStringList listed = confirmNames(files);
        QCOMPARE(listed.size(), names);
        // The first and last entries are checked against the files in their given order: for
        // eleven files the last one listed is index 7, "part 8.mkv". Every row needs at least one
        // file, as first() and last() must not be called on an empty list.
        QCOMPARE(listed.first(), u"• "_s + fileName(files.first().path));
        QCOMPARE(listed.last(), u"• "_s + fileName(files.at(names - 1).path));
        // Worked out from the number of all files, not from the names listed.
        QCOMPARE(confirmMore(files.size()), more);
    }

    void failure_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("trash");
        QTest::addColumn<QString>("title");
        QTest::newRow("one") << QStringList{u"/m/Heat.mkv"_s} << u"Trash"_s << u"Couldn't move the file to the Trash"_s;
        // b comes before a on purpose, so that sorted lines would fail the comparison.
        QTest::newRow("two, Recycle Bin") << QStringList{u"/m/b.mkv"_s, u"/m/a.mkv"_s} << u"Recycle Bin"_s
                                          << u"Couldn't move 2 files to the Recycle Bin"_s;
    }
    void failure()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, trash);
        QFETCH(QString, title);
        OrderedMap<QString> failures;
        QStringList expectedLines;
        for (const QString &path : paths) {
            // One arg() call replaces both places of %1, so the path stands in the message and
            // again at its end, as in the first row of trashReasons.
            failures.insert(
                path, u"FileSystemError: Error trashing file %1: No such file or directory, path = '%1'"_s.arg(path));
            // Only the file's name and the bare reason remain, such as "b.mkv: No such file or
            // directory".
            expectedLines << fileName(path) + u": No such file or directory"_s;
        }
        QCOMPARE(failureTitle(failures.size(), trash), title);
        // In the map's order, not sorted.
        QCOMPARE(failureLines(failures), expectedLines);
    }

    // A failure line names its file once: the reason is the system's message without the label of
    // the error's text form, its path, or the message's own mention of the path.
    void trashReasons_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        const QString path = u"/m/Dark/Dark.S01E01.mkv"_s;
        // Three parts go: the label "FileSystemError: ", the mention "Error trashing file" with
        // the path and its colon, and the closing path in quotes. What stands between them is the
        // reason.
        QTest::newRow("the system names the path")
            << path << u"FileSystemError: Error trashing file %1: No such file or directory, path = '%1'"_s.arg(path)
            << u"No such file or directory"_s;
        // The message does not mention the path itself, so only the label and the closing path are
        // removed.
        QTest::newRow("the system's message alone")
            << path << u"FileSystemError: Trashing on system internal mounts is not supported, path = '%1'"_s.arg(path)
            << u"Trashing on system internal mounts is not supported"_s;
        // Nothing is left once the label and the path are gone, so a fixed text takes the place of
        // an empty reason.
        QTest::newRow("no message") << path << u"FileSystemError: %1"_s.arg(path) << u"no reason given"_s;
        // The path itself contains both ", path = '" and ": ", so cutting at the first separator
        // would end inside the file name. This row holds only if the known path is matched as a
        // whole.
        QTest::newRow("a path with the separators of the text form")
            << u"/m/a, path = 'b: c.mkv"_s
            << u"FileSystemError: Error trashing file /m/a, path = 'b: c.mkv: Permission denied, path = '/m/a, path = 'b: c.mkv'"_s
            << u"Permission denied"_s;
        // Only a mention of the file's own path is dropped; the name of a different file tells the
        // reader something and is kept.
        QTest::newRow("another file's path stays")
            << path << u"FileSystemError: Unable to trash file /m/other.mkv, path = '%1'"_s.arg(path)
            << u"Unable to trash file /m/other.mkv"_s;
        // A text without the label and the path is passed on unchanged.
        QTest::newRow("a text of another kind") << path << u"Unknown error"_s << u"Unknown error"_s;
    }
    void trashReasons()
    {
        QFETCH(QString, path);
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        QCOMPARE(trashReason(path, failure), reason);
    }
};

VIDARIUM_TEST_MAIN(TestDetailTexts)
#include "tst_detail_texts.moc"
