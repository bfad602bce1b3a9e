// What file names say. Paths are Windows paths unless a row says otherwise; the clock is pinned
// (to 2025 unless a row says otherwise), so no result depends on today's date.
#include "clock/clock.h"
#include "filename_parser/filename_parser.h"
#include "support/test_main.h"

using namespace vidarium;
using namespace vidarium::filename_detail;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks what is read out of video file names, from the whole result down to the single steps:
// finding the year, cleaning and normalising a title, spotting release tokens and telling videos
// by extension. Most checks are a table in a _data() slot and a slot of the same name that fetches
// one row and compares. Several slots are named like the function they test, so those calls carry
// the namespace, as the bare name would find the slot itself. The tables hold plain ints, in which
// -1 stands for an absent number.
constexpr int none = -1;

// Only -1 becomes an empty optional. Zero stays a value, so a row could still expect season 0.
std::optional<int> given(int value)
{
    return value == none ? std::nullopt : std::optional<int>(value);
}

} // namespace

class TestFilenameParser : public QObject {
    Q_OBJECT

private slots:
    void parseFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("series");
        QTest::addColumn<int>("season");
        QTest::addColumn<int>("episode");
        QTest::addColumn<QString>("key");
        // The typed parameters give each value exactly the type of its column. QFETCH needs that
        // match, and without it a slip would show only when the test runs.
        const auto row = [](const char *name, const QString &path, const QString &title, int year, bool series,
                             int season, int episode, const QString &key) {
            QTest::newRow(name) << path << title << year << series << season << episode << key;
        };
        // The key is made of the kind, the normalised title and the year, with a bar between them.
        // An absent year leaves the last part empty.
        row("release name", uR"(D:\Movies\The.Matrix.1999.1080p.BluRay.x264-GROUP.mkv)"_s, u"The Matrix"_s, 1999, false,
            none, none, u"movie|the matrix|1999"_s);
        // The stem is nothing but a marker and "Season 1" is no title either, so the title comes
        // from the next folder up.
        row("episode title from the series folder", uR"(D:\TV\Breaking Bad\Season 1\S01E01.mkv)"_s, u"Breaking Bad"_s,
            none, true, 1, 1, u"series|breaking bad|"_s);
        row("episode release", uR"(D:\TV\Breaking.Bad.S02E03.720p.HDTV.x264-GRP.mkv)"_s, u"Breaking Bad"_s, none, true,
            2, 3, u"series|breaking bad|"_s);
        // The year is reported, but the key leaves it out, so episodes named with and without the
        // year share one key.
        row("series year stays out of the key", uR"(D:\TV\Doctor.Who.2005.S01E01.mkv)"_s, u"Doctor Who"_s, 2005, true,
            1, 1, u"series|doctor who|"_s);
        row("NxNN style", uR"(D:\TV\The Office - 2x05 - Halloween.mkv)"_s, u"The Office"_s, none, true, 2, 5,
            u"series|the office|"_s);
        row("season and episode words", uR"(D:\TV\Some_Show_Season_3_Episode_10.mkv)"_s, u"Some Show"_s, none, true, 3,
            10, u"series|some show|"_s);
        // This style names no season, so the season stays absent while the kind is still series.
        // The group tag, the resolution and the last bracket leave no trace in the title.
        row("bracket-group episode", uR"(D:\Anime\[SubsPlease] Frieren - 12 (1080p) [ABCD1234].mkv)"_s, u"Frieren"_s,
            none, true, none, 12, u"series|frieren|"_s);
        // The same name without its tag is a film whose title keeps the dash and the number. Only
        // the key turns " - " into a single space.
        row("bracket style needs the leading tag", uR"(D:\Anime\Frieren - 12 (1080p).mkv)"_s, u"Frieren - 12"_s, none,
            false, none, none, u"movie|frieren 12|"_s);
        row("bracket style with version mark", uR"(D:\Anime\[Grp] Mushishi - 0007v2 [x].mkv)"_s, u"Mushishi"_s, none,
            true, none, 7, u"series|mushishi|"_s);
        // The stem 01 gives neither a title nor an episode. Title and season come from the folder,
        // and the episode stays absent.
        row("season from a release folder", uR"(D:\TV\Breaking.Bad.S02.1080p.BluRay.x264-GROUP\01.mkv)"_s,
            u"Breaking Bad"_s, none, true, 2, none, u"series|breaking bad|"_s);
        row("generic stem", uR"(D:\Movies\Alien (1979)\movie.mkv)"_s, u"Alien"_s, 1979, false, none, none,
            u"movie|alien|1979"_s);
        // Both VTS_01_1 and VIDEO_TS are passed over for the folder above. The title keeps its
        // accent, and the key does not.
        row("DVD structure", uR"(D:\Movies\Amélie (2001)\VIDEO_TS\VTS_01_1.VOB)"_s, u"Amélie"_s, 2001, false, none,
            none, u"movie|amelie|2001"_s);
        row("disc folder", uR"(D:\Movies\Firefly\Disc 1\title01.mkv)"_s, u"Firefly"_s, none, false, none, none,
            u"movie|firefly|"_s);
        // 2001 and 1968 are both possible years. The last one is taken, and all before it is the
        // title.
        row("last plausible year wins", uR"(D:\Movies\2001 A Space Odyssey (1968).mkv)"_s, u"2001 A Space Odyssey"_s,
            1968, false, none, none, u"movie|2001 a space odyssey|1968"_s);
        // Taking 1917 as the year would leave no text for the title, so it stays the title and the
        // year is absent.
        row("a leading year is the title", uR"(D:\Movies\1917.mkv)"_s, u"1917"_s, none, false, none, none,
            u"movie|1917|"_s);
        row("number in the title", uR"(D:\Movies\Blade.Runner.2049.2017.mkv)"_s, u"Blade Runner 2049"_s, 2017, false,
            none, none, u"movie|blade runner 2049|2017"_s);
        // With the clock at 2025 the latest year accepted is 2026, so 2099 remains a word of the
        // title.
        row("future year is the title", uR"(D:\Movies\Movie 2099.mkv)"_s, u"Movie 2099"_s, none, false, none, none,
            u"movie|movie 2099|"_s);
        row("ampersand", uR"(D:\Movies\Fast & Furious 6 (2013).mkv)"_s, u"Fast & Furious 6"_s, 2013, false, none, none,
            u"movie|fast and furious 6|2013"_s);
        // There is no folder but the drive root, so the root itself is the title, and the key
        // keeps just its letter.
        row("drive root as title", uR"(C:\S01E01.mkv)"_s, uR"(C:\)"_s, none, true, 1, 1, u"series|c|"_s);
        row("first episode number only", uR"(D:\TV\Show.S01E01E02.mkv)"_s, u"Show"_s, none, true, 1, 1,
            u"series|show|"_s);
        row("season only", uR"(D:\TV\Show.Name.S01.1080p.WEB-GRP.mkv)"_s, u"Show Name"_s, none, true, 1, none,
            u"series|show name|"_s);
        // A year in front of a lone season marker wins: the result is a film of 2019 with no
        // season. In the Doctor Who row above, a full S01E01 behind the year still makes a series.
        row("year before season only", uR"(D:\TV\Show.Name.2019.S01.1080p.WEB-GRP.mkv)"_s, u"Show Name"_s, 2019, false,
            none, none, u"movie|show name|2019"_s);
        row("release tokens cut the title", uR"(D:\Movies\Some.Title.1080p.WEB-DL.mkv)"_s, u"Some Title"_s, none, false,
            none, none, u"movie|some title|"_s);
        // Cutting at a token in first place would leave an empty title, so nothing is cut.
        row("a leading release token stays", uR"(D:\Movies\1080p.mkv)"_s, u"1080p"_s, none, false, none, none,
            u"movie|1080p|"_s);
        // "-Man" has the shape of a group suffix such as "-GROUP", but it is left alone because
        // the name holds no release token.
        row("suffix stays without release tokens", uR"(D:\Movies\Spider-Man.mkv)"_s, u"Spider-Man"_s, none, false, none,
            none, u"movie|spider man|"_s);
        // The stem, "Disc 1" and "Season 2" are all passed over on the way up to Lost. The season
        // folder does not even lend its number, so the result counts as a film.
        row("season folders give nothing", uR"(D:\TV\Lost\Season 2\Disc 1\01.mkv)"_s, u"Lost"_s, none, false, none,
            none, u"movie|lost|"_s);
        // With no folder to turn to, the generic stem itself is used, so the title is not left
        // empty.
        row("empty stem and no folders", u"01.mkv"_s, u"01"_s, none, false, none, none, u"movie|01|"_s);
    }

    void parseFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(int, year);
        QFETCH(bool, series);
        QFETCH(int, season);
        QFETCH(int, episode);
        QFETCH(QString, key);
        // The pin must stand before the parse, because the latest year accepted is taken from the
        // clock at that moment.
        const clock::ScopedYear pinned(2025);
        const ParsedName parsed = vidarium::parseFileName(path, PathStyle::windows);
        QCOMPARE(parsed.title, title);
        QCOMPARE(parsed.year, given(year));
        QCOMPARE(parsed.kind, series ? MediaKind::series : MediaKind::movie);
        QCOMPARE(parsed.season, given(season));
        QCOMPARE(parsed.episode, given(episode));
        QCOMPARE(parsed.queryKey(), key);
    }

    void posixPathsUseTheirOwnRules()
    {
        const clock::ScopedYear pinned(2025);
        const ParsedName alien = vidarium::parseFileName(u"/srv/Movies/Alien (1979)/movie.mkv", PathStyle::posix);
        QCOMPARE(alien.queryKey(), u"movie|alien|1979"_s);
        // A backslash is part of a POSIX file name, not a separator.
        const ParsedName odd = vidarium::parseFileName(uR"(/srv/Movies\Alien (1979).mkv)", PathStyle::posix);
        // Under Windows rules the backslash would split the path and the title would be just
        // "Alien".
        QCOMPARE(odd.title, uR"(Movies\Alien)"_s);
    }

    void findYearFollowsTheClock_data()
    {
        QTest::addColumn<int>("today");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("next year counts") << 2025 << u"Movie 2026"_s << 2026 << u"Movie "_s;
        QTest::newRow("beyond next year does not") << 2025 << u"Movie 2027"_s << none << QString();
        QTest::newRow("a year later it does") << 2026 << u"Movie 2027"_s << 2027 << u"Movie "_s;
        // The prefix ends right before the year, so the opening bracket is still in it. Removing
        // that is the work of cleanTitle().
        QTest::newRow("prefix kept untrimmed")
            << 2025 << u"2001 A Space Odyssey (1968)"_s << 1968 << u"2001 A Space Odyssey ("_s;
        // Only spaces stand before the year, and they do not count as a title.
        QTest::newRow("only text before counts") << 2025 << u"  1999"_s << none << QString();
        // 19999 has a digit too many and 2001 has letters on both sides, so neither stands alone
        // as a four-digit word.
        QTest::newRow("a word, not part of a number") << 2025 << u"Title 19999 x2001y"_s << none << QString();
        QTest::newRow("earlier year when the last is too late") << 2025 << u"Film 1999 2077"_s << 1999 << u"Film "_s;
    }

    void findYearFollowsTheClock()
    {
        QFETCH(int, today);
        QFETCH(QString, text);
        QFETCH(int, year);
        QFETCH(QString, prefix);
        const clock::ScopedYear pinned(today);
        const auto found = findYear(text);
        // For a row without a year only the absence is checked, so its prefix column plays no
        // part.
        QCOMPARE(found.has_value(), year != none);
        if (found) {
            QCOMPARE(found->year, year);
            QCOMPARE(found->prefix.toString(), prefix);
        }
    }

    void cleanTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stripJunk");
        QTest::addColumn<QString>("title");
        // Closed groups of all three kinds go with their content. The stray ] and ( go alone, and
        // the spaces left over shrink to one, which gives "Alien z".
        QTest::newRow("groups and brackets") << u"Alien [Director's] (x) {y} ]z("_s << false << u"Alien z"_s;
        QTest::newRow("trailing dash") << u"Title -"_s << false << u"Title"_s;
        QTest::newRow("trailing separators") << u"Title , : -"_s << false << u"Title"_s;
        QTest::newRow("dash inside a word stays") << u"Spider-Man"_s << false << u"Spider-Man"_s;
        QTest::newRow("junk cut") << u"Some Title 1080p WEB"_s << true << u"Some Title"_s;
        QTest::newRow("junk at the start cuts nothing") << u"1080p Title"_s << true << u"1080p Title"_s;
        QTest::newRow("junk kept without stripping") << u"Some Title 1080p"_s << false << u"Some Title 1080p"_s;
        // A bracket that is never closed loses only its sign, as there is no telling where the
        // group would end.
        QTest::newRow("unclosed bracket") << u"Title (Extended"_s << false << u"Title Extended"_s;
    }

    void cleanTitle()
    {
        QFETCH(QString, text);
        QFETCH(bool, stripJunk);
        QFETCH(QString, title);
        QCOMPARE(vidarium::filename_detail::cleanTitle(text, stripJunk), title);
    }

    void normalizeTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("ampersand") << u"Fast & Furious 6"_s << u"fast and furious 6"_s;
        QTest::newRow("apostrophe") << u"Ocean's Eleven"_s << u"oceans eleven"_s;
        // Both kinds of apostrophe vanish without leaving a space, so "d’Amélie" becomes one word,
        // "damelie".
        QTest::newRow("typographic apostrophe")
            << u"Le Fabuleux Destin d’Amélie Poulain"_s << u"le fabuleux destin damelie poulain"_s;
        QTest::newRow("accents") << u"Amélie"_s << u"amelie"_s;
        QTest::newRow("folded to two letters") << u"ÆON Straße"_s << u"aeon strasse"_s;
        // Ł and ź have no ASCII form here and count as separators. They stand at the ends of the
        // word, so only "od" is left of it, while ó, Å and ö just lose their marks.
        QTest::newRow("letters outside the table") << u"Łódź Ångström"_s << u"od angstrom"_s;
        // The combining dot left by lower-casing is no letter and splits the word after the i.
        QTest::newRow("full lower-casing") << u"İSTANBUL"_s << u"i stanbul"_s; // İ lower-cases to i + U+0307
        // The result can be empty for a text that is not, so callers have to cope with an empty
        // normalised title.
        QTest::newRow("only punctuation") << u"!?…"_s << QString();
        QTest::newRow("separators collapse") << u"  A--B__C  "_s << u"a b c"_s;
    }

    void normalizeTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QCOMPARE(vidarium::normalizeTitle(text), normalized);
    }

    void isVideoFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("video");
        QTest::newRow("upper case") << u"X.MKV"_s << true;
        QTest::newRow("disc image") << u"x.iso"_s << true;
        QTest::newRow("transport stream") << uR"(D:\a\b.m2ts)"_s << true;
        QTest::newRow("subtitles") << u"x.srt"_s << false;
        QTest::newRow("no extension") << u"x"_s << false;
        // A name that only starts with a dot has no extension, so ".mkv" is not a video.
        QTest::newRow("dot file") << u".mkv"_s << false;
        // Only the last part of the path is looked at, so a dot in a folder's name does not lend
        // the file an extension.
        QTest::newRow("dot in a folder") << uR"(D:\a.mkv\readme)"_s << false;
    }

    void isVideoFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, video);
        QCOMPARE(vidarium::isVideoFile(path, PathStyle::windows), video);
    }

    void releaseTokens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tokens");
        QTest::newRow("resolution") << u"Some.Title.1080p"_s << true;
        // The token is made of two words, so the dot between them has to be read as a space or a
        // dash would be.
        QTest::newRow("two-word token across dots") << u"Movie.WEB.DL"_s << true;
        QTest::newRow("token inside a word") << u"Webster"_s << false;
        QTest::newRow("plain title") << u"Home Alone 1990"_s << false;
    }

    void releaseTokens()
    {
        QFETCH(QString, name);
        QFETCH(bool, tokens);
        QCOMPARE(hasReleaseTokens(name), tokens);
    }

    void textForm()
    {
        const clock::ScopedYear pinned(2025);
        QCOMPARE(vidarium::parseFileName(uR"(D:\TV\Breaking Bad\Season 1\S01E01.mkv)", PathStyle::windows).toString(),
            u"ParsedName(Breaking Bad, null, series, S1 E1)"_s);
        // parseName() takes a bare name without folders or extension. Absent numbers are written
        // as null, which gives "Snull" and "Enull".
        QCOMPARE(parseName(u"Alien 1979").toString(), u"ParsedName(Alien, 1979, movie, Snull Enull)"_s);
    }
};

VIDARIUM_TEST_MAIN(TestFilenameParser)
#include "tst_filename_parser.moc"
