// The library page's pure rules: which items the wall shows and in which order, the card's texts,
// the column maths and the toolbar's width rules.
#include "library/group_rules.h"
#include "support/test_main.h"
#include "ui/library_page/card_text.h"
#include "ui/library_page/page_layout.h"
#include "ui/library_page/wall_list.h"

#include <QHash>

#include <cmath>

using namespace vidarium;
using namespace vidarium::library_page;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every field but the parsed title and year has a default, so a test sets just what it is about.
// The field order matters: matched() fills the struct by position, and two neighbouring ints
// swapped would still compile.
struct Spec {
    QString parsedTitle;
    std::optional<int> parsedYear;
    ItemStatus status = ItemStatus::pending;
    QString infoTitle; // matched items only
    std::optional<int> infoYear;
    MediaKind kind = MediaKind::movie;
    std::optional<double> rating;
    int files = 1;
    // Days after 1 January 2024. It may be negative: -1 gives 31 December 2023.
    int modifiedDay = 0;
};

// Builds an item in two layers: what the file name says is filled in for every status, what the
// service says for matched items alone. The other statuses keep a null info, which is how the card
// tests get a title with nothing but its file name to go by.
LibraryItem makeItem(const Spec &spec)
{
    LibraryItem item;
    item.parsed.title = spec.parsedTitle;
    item.parsed.year = spec.parsedYear;
    item.parsed.kind = spec.kind;
    // Taken after the parsed title, year and kind are set, because the key is computed from
    // item.parsed.
    item.keys << item.parsed.queryKey();
    item.status = spec.status;
    if (spec.status == ItemStatus::matched) {
        auto info = std::make_shared<MediaInfo>();
        // The id is made from the title so that personalRatings can name an item without seeing
        // it: Alien becomes "id:Alien". Two matched items with the same title would share an id,
        // and so a personal rating.
        info->id = u"id:"_s + spec.infoTitle;
        info->title = spec.infoTitle;
        info->year = spec.infoYear;
        info->kind = spec.kind;
        // Without a rating the list stays empty rather than holding a 0, so "no rating" and "rated
        // 0" remain different cases.
        if (spec.rating)
            info->ratings << std::pair{u"IMDb"_s, *spec.rating};
        item.info = info;
    }
    // The index keeps the paths of one item apart, while all its files share one time, so the
    // modified sort cannot depend on which file of the item is looked at.
    for (int i = 0; i < spec.files; ++i) {
        MediaFile file;
        file.path = u"/media/%1 %2.mkv"_s.arg(spec.parsedTitle).arg(i);
        // A fixed noon in UTC keeps the times the same on every machine, whatever its time zone.
        file.modified = QDateTime(QDate(2024, 1, 1).addDays(spec.modifiedDay), QTime(12, 0), Qt::UTC);
        item.files << file;
    }
    // Comes last because it takes both the parsed name and the info, which have to be complete by
    // then.
    item.facts = titleFacts(item.parsed, item.info);
    return item;
}

// An item whose file name and service agree on title and year. The values go into Spec by
// position: files comes before day there, the reverse of this function's own parameters.
LibraryItem matched(const QString &title, std::optional<int> year, std::optional<double> rating, int day,
    MediaKind kind = MediaKind::movie, int files = 1)
{
    return makeItem({title, year, ItemStatus::matched, title, year, kind, rating, files, day});
}

// For pending, unmatched and error items. Passing ItemStatus::matched would make an info with an
// empty title, since infoTitle is not set here.
LibraryItem unidentified(const QString &title, std::optional<int> year, ItemStatus status, int day = 0)
{
    Spec spec;
    spec.parsedTitle = title;
    spec.parsedYear = year;
    spec.status = status;
    spec.modifiedDay = day;
    return makeItem(spec);
}

// A title the service knows under another name than the file's.
LibraryItem identifiedAs(const QString &parsedTitle, int parsedYear, const QString &title, int year)
{
    // Kind and rating keep their defaults, so these items are unrated movies with one file.
    Spec spec;
    spec.parsedTitle = parsedTitle;
    spec.parsedYear = parsedYear;
    spec.status = ItemStatus::matched;
    spec.infoTitle = title;
    spec.infoYear = year;
    return makeItem(spec);
}

// Titles of every status, with ties in rating and personal rating.
QList<LibraryItem> corpus()
{
    // The days are all different, 6 down to -1, so the modified order has no ties. The Abyss and A
    // Quiet Place tie at 7.6, and three items have no year.
    return {
        matched(u"The Abyss"_s, 1989, 7.6, 3),
        matched(u"A Quiet Place"_s, 2018, 7.6, 1),
        matched(u"Alien"_s, 1979, 8.5, 5),
        matched(u"Zodiac"_s, 2007, std::nullopt, 2),
        unidentified(u"Heat"_s, std::nullopt, ItemStatus::pending, 4),
        matched(u"Breaking Bad"_s, 2008, 9.5, 6, MediaKind::series, 12),
        unidentified(u"Quiz"_s, std::nullopt, ItemStatus::unmatched),
        unidentified(u"Broken"_s, std::nullopt, ItemStatus::error, -1),
    };
}

// Keyed by the ids makeItem gives. Alien and Zodiac tie at 9 to exercise the tie-break, and
// Breaking Bad has the best public rating but no personal one, so the two rating sorts must
// differ.
const QHash<QString, int> personalRatings{{u"id:Alien"_s, 9}, {u"id:Zodiac"_s, 9}, {u"id:The Abyss"_s, 3}};

QStringList titles(const QList<Row> &rows)
{
    QStringList shown;
    for (const Row &row : rows)
        shown << row.item.title();
    return shown;
}

// Runs the wall's real selection and reduces it to titles. As the result is a list, comparing it
// checks the order as well as which items are kept.
QStringList shownBy(const QList<LibraryItem> &items, Filter filter, const QString &query, Sort sort)
{
    return titles(visibleRows(items, filter, query, sort, [](const QString &id) -> std::optional<int> {
        if (const auto it = personalRatings.constFind(id); it != personalRatings.cend())
            return *it;
        // An unrated title answers with no value, not with 0. The sort by personal rating puts
        // such titles after the rated ones, in title order.
        return std::nullopt;
    }));
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name and a _data suffix. The row's
// text is printed on failure, so it states the rule being checked.
class TestWallList : public QObject {
    Q_OBJECT

private slots:
    void filterKeepsItsItems_data()
    {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all") << Filter::all
                             << QStringList{u"The Abyss"_s, u"Alien"_s, u"Breaking Bad"_s, u"Broken"_s, u"Heat"_s,
                                    u"A Quiet Place"_s, u"Quiz"_s, u"Zodiac"_s};
        // Heat's file name reads as a movie, but it is not identified yet.
        QTest::newRow("movies") << Filter::movies
                                << QStringList{u"The Abyss"_s, u"Alien"_s, u"A Quiet Place"_s, u"Zodiac"_s};
        QTest::newRow("series") << Filter::series << QStringList{u"Breaking Bad"_s};
        // This filter is wider than the status of the same name: Broken is an error, Heat is
        // pending and only Quiz is unmatched. Together with movies and series it covers the whole
        // corpus without overlap.
        QTest::newRow("unrecognised") << Filter::unmatched << QStringList{u"Broken"_s, u"Heat"_s, u"Quiz"_s};
    }
    void filterKeepsItsItems()
    {
        QFETCH(Filter, filter);
        QFETCH(QStringList, expected);
        // An empty query leaves the filter as the only thing that removes items.
        QCOMPARE(shownBy(corpus(), filter, {}, Sort::title), expected);
    }

    void searchNormalisesTitleThenParsedTitle_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("whole title") << u"the matrix"_s << QStringList{u"The Matrix"_s};
        QTest::newRow("part of it") << u"matrix"_s << QStringList{u"The Matrix"_s};
        // Outer spaces, the exclamation mark and the capitals all go before comparing, which
        // leaves the same search as "matrix".
        QTest::newRow("case and punctuation") << u"  MATRIX!"_s << QStringList{u"The Matrix"_s};
        // Nothing is left of this query once it is normalised, so it acts like an empty one. Der
        // Untergang comes before Heat, so "Der" counts in sorting while "The" in The Matrix does
        // not.
        QTest::newRow("only punctuation filters nothing")
            << u"!!!"_s << QStringList{u"Der Untergang"_s, u"Heat"_s, u"The Matrix"_s};
        QTest::newRow("info title") << u"untergang"_s << QStringList{u"Der Untergang"_s};
        // The word occurs only in the file name. The item is found through it but still appears
        // under the service's title.
        QTest::newRow("parsed title when the title fails") << u"downfall"_s << QStringList{u"Der Untergang"_s};
        QTest::newRow("no match") << u"zzz"_s << QStringList{};
    }
    void searchNormalisesTitleThenParsedTitle()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        LibraryItem downfall = identifiedAs(u"Downfall"_s, 2004, u"Der Untergang"_s, 2004);
        const QList<LibraryItem> items{
            matched(u"The Matrix"_s, 1999, 8.7, 0), downfall, unidentified(u"Heat"_s, 1995, ItemStatus::pending)};
        QCOMPARE(shownBy(items, Filter::all, query, Sort::title), expected);
    }

    void sortsWithSortTitleTieBreak_data()
    {
        QTest::addColumn<Sort>("sort");
        QTest::addColumn<QStringList>("expected");
        // The articles do not count: The Abyss among the A's, A Quiet Place among the Q's.
        QTest::newRow("title") << Sort::title
                               << QStringList{u"The Abyss"_s, u"Alien"_s, u"Breaking Bad"_s, u"Broken"_s, u"Heat"_s,
                                      u"A Quiet Place"_s, u"Quiz"_s, u"Zodiac"_s};
        // Newest first, from 2018 down to 1979. The three without a year follow in title order.
        QTest::newRow("year, none last") << Sort::year
                                         << QStringList{u"A Quiet Place"_s, u"Breaking Bad"_s, u"Zodiac"_s,
                                                u"The Abyss"_s, u"Alien"_s, u"Broken"_s, u"Heat"_s, u"Quiz"_s};
        // Latest first, by the corpus days: 6, 5, 4, 3, 2, 1, 0, -1.
        QTest::newRow("modified") << Sort::modified
                                  << QStringList{u"Breaking Bad"_s, u"Alien"_s, u"Heat"_s, u"The Abyss"_s, u"Zodiac"_s,
                                         u"A Quiet Place"_s, u"Quiz"_s, u"Broken"_s};
        // Equal ratings by sort title; no rating last, by sort title.
        QTest::newRow("rating") << Sort::rating
                                << QStringList{u"Breaking Bad"_s, u"Alien"_s, u"The Abyss"_s, u"A Quiet Place"_s,
                                       u"Broken"_s, u"Heat"_s, u"Quiz"_s, u"Zodiac"_s};
        // The two nines come first in title order, then the 3. The other five have no personal
        // rating and follow by sort title, Breaking Bad's public 9.5 making no difference.
        QTest::newRow("my rating") << Sort::myRating
                                   << QStringList{u"Alien"_s, u"Zodiac"_s, u"The Abyss"_s, u"Breaking Bad"_s,
                                          u"Broken"_s, u"Heat"_s, u"A Quiet Place"_s, u"Quiz"_s};
    }
    void sortsWithSortTitleTieBreak()
    {
        QFETCH(Sort, sort);
        QFETCH(QStringList, expected);
        QCOMPARE(shownBy(corpus(), Filter::all, {}, sort), expected);
        // The input's order does not matter.
        QList<LibraryItem> reversed = corpus();
        // The corpus already lists The Abyss before A Quiet Place and Alien before Zodiac, so a
        // stable sort without a tie-break would pass the first comparison for those pairs.
        // Reversed input makes it fail.
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(shownBy(reversed, Filter::all, {}, sort), expected);
    }

    void cardSubtitleAndPlaceholder_data()
    {
        QTest::addColumn<LibraryItem>("item");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("symbol");
        // The count is of files, however many distinct episodes they hold.
        QTest::newRow("series") << matched(u"Breaking Bad"_s, 2008, 9.5, 0, MediaKind::series, 12)
                                << u"2008 · TV · 12 ep."_s << u"movie"_s;
        // A missing year takes its separator with it, so the text starts at "TV" and not at a dot.
        QTest::newRow("series without year")
            << matched(u"Show"_s, std::nullopt, {}, 0, MediaKind::series, 3) << u"TV · 3 ep."_s << u"movie"_s;
        QTest::newRow("movie") << matched(u"The Matrix"_s, 1999, 8.7, 0) << u"1999 · Movie"_s << u"movie"_s;
        // With no info yet, the year falls back to the one read from the file name.
        QTest::newRow("pending with parsed year")
            << unidentified(u"Heat"_s, 1995, ItemStatus::pending) << u"1995 · Identifying…"_s << u"hourglass_empty"_s;
        QTest::newRow("unmatched without year")
            << unidentified(u"Quiz"_s, std::nullopt, ItemStatus::unmatched) << u"Not recognised"_s << u"help_outline"_s;
        QTest::newRow("error") << unidentified(u"Broken"_s, 2001, ItemStatus::error) << u"2001 · Lookup failed"_s
                               << u"cloud_off"_s;
        // The info's year wins over the file name's.
        QTest::newRow("info year") << identifiedAs(u"Heat"_s, 1996, u"Heat"_s, 1995) << u"1995 · Movie"_s << u"movie"_s;
    }
    void cardSubtitleAndPlaceholder()
    {
        QFETCH(LibraryItem, item);
        QFETCH(QString, subtitle);
        QFETCH(QString, symbol);
        // The qualifier is needed: the local variable fetched above has the same name and would
        // hide the function.
        QCOMPARE(library_page::subtitle(item), subtitle);
        // The symbol follows from the status alone, which is why series and films alike expect
        // "movie".
        QCOMPARE(placeholderSymbol(item.status), symbol);
    }

    // What a screen reader hears: everything the card shows, the badge with its source's name.
    void cardAccessibleName_data()
    {
        QTest::addColumn<LibraryItem>("item");
        QTest::addColumn<std::optional<int>>("myRating");
        QTest::addColumn<QString>("name");
        // 8.25 is exact in binary, so it is a true tie at one decimal. It has to go up to 8.3,
        // where rounding half to even would give 8.2.
        QTest::newRow("badge and personal rating") << matched(u"Heat"_s, 1995, 8.25, 0) << std::optional<int>(8)
                                                   << u"Heat, 1995 · Movie, IMDb 8.3, My rating 8"_s;
        QTest::newRow("badge only") << matched(u"Breaking Bad"_s, 2008, 9.5, 0, MediaKind::series, 12)
                                    << std::optional<int>() << u"Breaking Bad, 2008 · TV · 12 ep., IMDb 9.5"_s;
        QTest::newRow("personal rating without badge") << matched(u"Zodiac"_s, 2007, std::nullopt,
            0) << std::optional<int>(10) << u"Zodiac, 2007 · Movie, My rating 10"_s;
        LibraryItem tvmaze = matched(u"Show"_s, std::nullopt, std::nullopt, 0, MediaKind::series, 2);
        // Changes a copy of the info and swaps it in, leaving the object that makeItem built
        // untouched.
        auto info = std::make_shared<MediaInfo>(*tvmaze.info);
        info->ratings = {{u"TVmaze"_s, 7}};
        tvmaze.info = info;
        // The source's name comes from the rating entry itself, and a whole 7 is still read with
        // one decimal, as 7.0.
        QTest::newRow("another source") << tvmaze << std::optional<int>() << u"Show, TV · 2 ep., TVmaze 7.0"_s;
        // Without info the card shows neither, whatever is asked.
        QTest::newRow("pending") << unidentified(u"Heat"_s, 1995, ItemStatus::pending) << std::optional<int>(6)
                                 << u"Heat, 1995 · Identifying…"_s;
        QTest::newRow("unmatched") << unidentified(u"Quiz"_s, std::nullopt, ItemStatus::unmatched)
                                   << std::optional<int>() << u"Quiz, Not recognised"_s;
    }
    void cardAccessibleName()
    {
        QFETCH(LibraryItem, item);
        QFETCH(std::optional<int>, myRating);
        QFETCH(QString, name);
        QCOMPARE(accessibleName(item, myRating), name);
    }

    // The rows fit a nominal 206 per column, rounded up, with gaps of 16 shared out. For 1000,
    // 1000 / 206 = 4.85 gives 5 columns, and (1000 - 4 * 16) / 5 = 187.2. Columns therefore shrink
    // below nominal rather than leave space over: 207 already makes two of 95.5. The count never
    // drops below 1, even at width 0.
    void columnMaths_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("columnWidth");
        QTest::newRow("1000") << 1000.0 << 5 << 187.2;
        QTest::newRow("400") << 400.0 << 2 << 192.0;
        QTest::newRow("exactly one nominal card and gap") << 206.0 << 1 << 206.0;
        QTest::newRow("just over") << 207.0 << 2 << 95.5;
        QTest::newRow("narrow") << 120.0 << 1 << 120.0;
        QTest::newRow("nothing") << 0.0 << 1 << 0.0;
    }
    void columnMaths()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QFETCH(double, columnWidth);
        const Columns measured = columns(width);
        QCOMPARE(measured.count, count);
        // QCOMPARE allows a tiny relative difference between doubles, so the division need not be
        // exact to the last bit.
        QCOMPARE(measured.width, columnWidth);
        QCOMPARE(measured.cellHeight, 2 * columnWidth);
    }

    // Each rule is tested one pixel below its limit and on it, so the limit itself counts as wide
    // enough.
    void toolbarWidthRules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("shown");
        QTest::newRow("banner 1149") << u"banner"_s << 1149.0 << false;
        QTest::newRow("banner 1150") << u"banner"_s << 1150.0 << true;
        QTest::newRow("wordmark 559") << u"wordmark"_s << 559.0 << false;
        QTest::newRow("wordmark 560") << u"wordmark"_s << 560.0 << true;
        QTest::newRow("labelled 879") << u"labelled"_s << 879.0 << false;
        QTest::newRow("labelled 880") << u"labelled"_s << 880.0 << true;
    }
    void toolbarWidthRules()
    {
        QFETCH(QString, rule);
        QFETCH(double, width);
        QFETCH(bool, shown);
        // Any other rule name ends up in the last branch, so a new rule needs its own case here as
        // well as its rows.
        const bool actual = rule == u"banner"_s ? showsBanner(width)
            : rule == u"wordmark"_s             ? showsWordmark(width)
                                                : showsLabelledCommands(width);
        QCOMPARE(actual, shown);
    }

    void searchBoxShare_data()
    {
        QTest::addColumn<double>("free");
        QTest::addColumn<double>("box");
        QTest::newRow("no room") << 0.0 << 0.0;
        // Controls wider than the toolbar leave negative room, which must give 0 and not a
        // negative width.
        QTest::newRow("crowded") << -40.0 << 0.0;
        QTest::newRow("six sevenths") << 350.0 << 300.0;
        // Six sevenths of 396.9 is 340.2, just over the limit. One decimal is enough to show
        // whether the cap was applied.
        QTest::newRow("just at the cap") << 396.9 << 340.0;
        QTest::newRow("wide") << 1000.0 << 340.0;
    }
    void searchBoxShare()
    {
        QFETCH(double, free);
        QFETCH(double, box);
        // Rounded to one decimal so that floating-point noise from the division by seven does not
        // matter.
        QCOMPARE(std::round(searchBoxWidth(free) * 10) / 10, box);
    }

    // The toolbar from the widths its controls ask for: the icon 92, the banner 280, the wordmark
    // 150, the labelled commands 300, the symbol buttons 40 each.
    void toolbarPlaces_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("wordmark");
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<double>("column");
        QTest::addColumn<double>("search");
        // The column is the window less the margins 20 and 12, the icon and its gap of 16, and from
        // 1150 the banner and its gap of 12; the box takes six sevenths of what the column's fixed
        // controls leave, at most 340, in whole pixels.
        QTest::newRow("1150 with the banner") << 1150.0 << true << true << false << 718.0 << 324.0;
        // One pixel narrower than the row before, yet the column is wider: 1149 - 32 - 92 - 16 =
        // 1009. Without the banner's 292 the labelled commands fit again.
        QTest::newRow("1149 without it") << 1149.0 << false << true << true << 1009.0 << 340.0;
        QTest::newRow("wide: the box at its cap") << 1920.0 << true << true << true << 1488.0 << 340.0;
        // The labels take room from the box: it has 279 here, and is back at its cap of 340 one
        // pixel narrower, where the commands become symbols.
        QTest::newRow("labelled commands from a column of 880") << 1020.0 << false << true << true << 880.0 << 279.0;
        QTest::newRow("compact below it") << 1019.0 << false << true << false << 879.0 << 340.0;
        // The fixed controls take 340 of the 560. Six sevenths of the remaining 220 is 188.57,
        // which rounds to 189.
        QTest::newRow("wordmark from a column of 560") << 700.0 << false << true << false << 560.0 << 189.0;
        // Losing the wordmark and its spacing frees more than the lost pixel costs, so the box
        // grows from 189 to 333.
        QTest::newRow("no wordmark below it") << 699.0 << false << false << false << 559.0 << 333.0;
        // Uses the real minimum size, so changing that constant also means working out this row's
        // column and box again. The column of 460 corresponds to a window of 600.
        QTest::newRow("the smallest window")
            << double(minimumWindowSize.width()) << false << false << false << 460.0 << 249.0;
        QTest::newRow("narrower than the commands") << 300.0 << false << false << false << 160.0 << 0.0;
        // The subtraction alone would give -140; the column stops at 0.
        QTest::newRow("no width yet") << 0.0 << false << false << false << 0.0 << 0.0;
    }
    void toolbarPlaces()
    {
        QFETCH(double, window);
        QFETCH(bool, banner);
        QFETCH(bool, wordmark);
        QFETCH(bool, labelled);
        QFETCH(double, column);
        QFETCH(double, search);
        // Qualified because this slot has the function's name and would be found first. The
        // numbers are positional, in the order listed above the data slot.
        const ToolbarPlaces places = library_page::toolbarPlaces({window, 92, 280, 150, 300, 40, 40, 40, 40});
        QCOMPARE(places.banner, banner);
        QCOMPARE(places.wordmark, wordmark);
        QCOMPARE(places.labelledCommands, labelled);
        QCOMPARE(places.columnWidth, column);
        QCOMPARE(places.searchWidth, search);
    }

    void wrapping_data()
    {
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<QPointF>>("places");
        QTest::addColumn<QSizeF>("size");
        const QList<QSizeF> three{{100, 40}, {80, 32}, {60, 20}};
        // Gaps of 12 in a line, 8 between lines; each item centred in its line's height.
        QTest::newRow("one line") << three << 400.0 << QList<QPointF>{{0, 0}, {112, 4}, {204, 10}} << QSizeF(264, 40);
        // 100 + 12 + 80 + 12 + 60 = 264, so a line that fills the width exactly does not wrap.
        QTest::newRow("exact fit") << three << 264.0 << QList<QPointF>{{0, 0}, {112, 4}, {204, 10}} << QSizeF(264, 40);
        // One pixel less sends the third item to y = 40 + 8 = 48. The reported width is that of
        // the longest line, 100 + 12 + 80 = 192, not the width on offer.
        QTest::newRow("last wraps") << three << 263.0 << QList<QPointF>{{0, 0}, {112, 4}, {0, 48}} << QSizeF(192, 68);
        // The first item is wider than the 90 available. It still gets a line of its own, at its
        // full size, so the result's width of 100 exceeds the limit.
        QTest::newRow("each alone") << three << 90.0 << QList<QPointF>{{0, 0}, {0, 48}, {0, 88}} << QSizeF(100, 108);
        // The second line starts at 10 + 8 = 18 and is 30 high, so its item of height 10 sits at
        // 18 + (30 - 10) / 2 = 28. Centring goes by the line's own tallest item.
        QTest::newRow("second line centred") << QList<QSizeF>{{50, 10}, {50, 30}, {20, 10}} << 90.0
                                             << QList<QPointF>{{0, 0}, {0, 18}, {62, 28}} << QSizeF(82, 48);
        QTest::newRow("nothing") << QList<QSizeF>{} << 100.0 << QList<QPointF>{} << QSizeF(0, 0);
    }
    void wrapping()
    {
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(double, width);
        QFETCH(QList<QPointF>, places);
        QFETCH(QSizeF, size);
        const Wrapped wrapped = wrap(sizes, width, 12, 8);
        QCOMPARE(wrapped.places, places);
        QCOMPARE(wrapped.size, size);
    }

    // The functions are called while the rows are built, so the test slot itself merely compares
    // two finished strings.
    void pageTexts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no titles") << countText(0) << u"0 titles"_s;
        QTest::newRow("one title") << countText(1) << u"1 titles"_s;
        QTest::newRow("many") << countText(340) << u"340 titles"_s;
        QTest::newRow("folder") << folderLabel(u"/home/ada/Movies"_s) << u"Movies"_s;
        QTest::newRow("folder with separator") << folderLabel(u"/home/ada/Movies/"_s) << u"Movies"_s;
        // A root has no last part to show, so the whole path serves as the label instead of an
        // empty text. The drive row below is the same case.
        QTest::newRow("root") << folderLabel(u"/"_s) << u"/"_s;
        // This row has no platform condition, so a backslash has to separate folders wherever the
        // test runs.
        QTest::newRow("windows folder") << folderLabel(u"D:\\Films"_s) << u"Films"_s;
        QTest::newRow("drive") << folderLabel(u"D:\\"_s) << u"D:\\"_s;
        QTest::newRow("open folder tooltip")
            << folderTooltip(u"/m"_s, false) << u"/m\nClick to show only recognised movies & TV."_s;
        QTest::newRow("strict folder tooltip") << folderTooltip(
            u"/m"_s, true) << u"/m\nOnly recognised movies & TV are shown. Click to show all videos."_s;
        QTest::newRow("progress") << progressText(u"Identifying titles…"_s, 12, 340) << u"Identifying titles… 12/340"_s;
        QTest::newRow("progress without message") << progressText({}, 3, 5) << u" 3/5"_s;
        // A total of 0 means there is nothing to count against yet, so the message stands alone
        // without "0/0".
        QTest::newRow("progress without total")
            << progressText(u"Looking for video files…"_s, 0, 0) << u"Looking for video files…"_s;
    }
    void pageTexts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }
};

VIDARIUM_TEST_MAIN(TestWallList)
#include "tst_wall_list.moc"
