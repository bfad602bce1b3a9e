// What a pasted text names: ids and title-page links of IMDb, TMDB and TVmaze, and everything
// else (other sites, other pages, look-alikes, hostile text), which is searched as it is.
#include "providers/pasted_id.h"
#include "support/test_main.h"

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// "service:id:kind", or empty for a text that names no id.
QString described(const std::optional<PastedId> &pasted)
{
    // Turns the result into a single string, so that one comparison covers service, id and kind,
    // and a failed row prints all three.
    if (!pasted)
        return {};
    // An IMDb id does not tell a film from a series, so its kind is unset and shows as "-". TMDB
    // and TVmaze links do tell, by their path.
    const QString kind = pasted->kind ? kindName(*pasted->kind) : u"-"_s;
    return serviceLabel(pasted->service) + u':' + pasted->id + u':' + kind;
}

} // namespace

// parsePastedId works on the text alone, so these tests need no server and no init.
class TestPastedId : public QObject {
    Q_OBJECT

private slots:
    // An empty expected string means that the text names no title and is left for the ordinary
    // search.
    void parsesWhatNamesATitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Shared by every row that names this film, however it is written: the id always comes out
        // bare and in lower case.
        const QString matrix = u"IMDb:tt0133093:-"_s;

        // IMDb ids as they are.
        QTest::newRow("IMDb id") << u"tt0133093"_s << matrix;
        // Blanks are trimmed on both sides, the line break that often comes with copied text
        // included.
        QTest::newRow("blanks around") << u"  tt0133093\n"_s << matrix;
        QTest::newRow("capitals") << u"TT0133093"_s << matrix;
        // Seven and eight digits are accepted, while the rows below refuse six and eleven.
        QTest::newRow("eight digits") << u"tt10872600"_s << u"IMDb:tt10872600:-"_s;
        QTest::newRow("tt alone") << u"tt"_s << QString();
        QTest::newRow("six digits") << u"tt013309"_s << QString();
        QTest::newRow("eleven digits") << u"tt01330930000"_s << QString();
        // The id has to be the whole text. Words beside it make it a search.
        QTest::newRow("id and words") << u"tt0133093 The Matrix"_s << QString();
        QTest::newRow("digits alone") << u"0133093"_s << QString();
        QTest::newRow("a title of digits") << u"1917"_s << QString();
        QTest::newRow("a title") << u"The Matrix"_s << QString();
        // These are the Arabic-Indic digits for 0133093. Only 0 to 9 count, so a check that
        // accepts every Unicode digit would break this row.
        QTest::newRow("other digits") << u"tt\u0660\u0661\u0663\u0663\u0660\u0669\u0663"_s << QString();

        // IMDb's title pages.
        QTest::newRow("IMDb link") << u"https://www.imdb.com/title/tt0133093/"_s << matrix;
        QTest::newRow("no www, no slash, http") << u"http://imdb.com/title/tt0133093"_s << matrix;
        QTest::newRow("mobile with a query") << u"https://m.imdb.com/title/tt0133093/?ref_=fn_al_tt_1"_s << matrix;
        // Whatever follows the id as a further path segment is ignored, as are the query and the
        // fragment in the rows around this one.
        QTest::newRow("a page below the title") << u"https://www.imdb.com/title/tt0133093/reference"_s << matrix;
        QTest::newRow("with a fragment") << u"https://www.imdb.com/title/tt0133093/#cast"_s << matrix;
        // A language segment may stand before "title".
        QTest::newRow("in another language") << u"https://www.imdb.com/de/title/tt0133093/"_s << matrix;
        QTest::newRow("without a scheme") << u"www.imdb.com/title/tt0133093/"_s << matrix;
        // Case is ignored in the path and the id as well as in the scheme and host, and the id is
        // still given in lower case.
        QTest::newRow("shouted") << u"HTTPS://WWW.IMDB.COM/TITLE/TT0133093/"_s << matrix;
        QTest::newRow("a person's page") << u"https://www.imdb.com/name/nm0000206/"_s << QString();
        // The id must fill its path segment completely. It is not cut off at the first character
        // that doesn't fit.
        QTest::newRow("letters after the id") << u"https://www.imdb.com/title/tt0133093x/"_s << QString();
        QTest::newRow("too few digits in a link") << u"https://www.imdb.com/title/tt013/"_s << QString();
        QTest::newRow("the site alone") << u"https://www.imdb.com/"_s << QString();
        // An escaped slash does not separate segments, so the path must be split before it is
        // decoded, if it is decoded at all.
        QTest::newRow("encoded slash") << u"https://www.imdb.com/title%2Ftt0133093/"_s << QString();

        // Look-alikes and other schemes.
        QTest::newRow("host inside another") << u"https://imdb.com.evil.example/title/tt0133093/"_s << QString();
        // The host has to match as a whole. Testing only how it ends would let this one through,
        // and testing only how it begins would accept the row above.
        QTest::newRow("host ending alike") << u"https://evilimdb.com/title/tt0133093/"_s << QString();
        // Everything before the @ is a user name, so the host of this link is evil.example.
        QTest::newRow("host as user") << u"https://imdb.com@evil.example/title/tt0133093/"_s << QString();
        // Here the host is right, but a link with a user name is refused all the same.
        QTest::newRow("user before host") << u"https://someone@www.imdb.com/title/tt0133093/"_s << QString();
        QTest::newRow("link in a query") << u"https://evil.example/?next=https://www.imdb.com/title/tt0133093/"_s
                                         << QString();
        QTest::newRow("host in a path") << u"https://evil.example/www.imdb.com/title/tt0133093/"_s << QString();
        // An explicit port is refused even though host and path are right.
        QTest::newRow("a port") << u"https://www.imdb.com:8443/title/tt0133093/"_s << QString();
        QTest::newRow("javascript") << u"javascript:alert('tt0133093')"_s << QString();
        // Host and path look like a title page, so only the check of the scheme can refuse this
        // text.
        QTest::newRow("javascript with a host")
            << u"javascript://www.imdb.com/title/tt0133093/%0Aalert(1)"_s << QString();
        QTest::newRow("ftp") << u"ftp://www.imdb.com/title/tt0133093/"_s << QString();
        QTest::newRow("file") << u"file:///title/tt0133093"_s << QString();
        // Without the two slashes the text after the colon is a path, and the link has no host to
        // compare.
        QTest::newRow("no slashes after the scheme") << u"https:www.imdb.com/title/tt0133093/"_s << QString();
        QTest::newRow("a link and words") << u"https://www.imdb.com/title/tt0133093/ the matrix"_s << QString();

        // TMDB and TVmaze.
        QTest::newRow("TMDB film") << u"https://www.themoviedb.org/movie/603-the-matrix"_s << u"TMDB:603:movie"_s;
        // The path word gives the kind, "tv" meaning series and "movie" film, and the name after
        // the number is dropped.
        QTest::newRow("TMDB series") << u"https://www.themoviedb.org/tv/1399-game-of-thrones"_s
                                     << u"TMDB:1399:series"_s;
        QTest::newRow("TMDB season page with a query")
            << u"https://www.themoviedb.org/tv/1399-game-of-thrones/season/1?language=de-DE"_s << u"TMDB:1399:series"_s;
        QTest::newRow("TMDB number alone, no scheme") << u"themoviedb.org/movie/603"_s << u"TMDB:603:movie"_s;
        QTest::newRow("TMDB person") << u"https://www.themoviedb.org/person/6384-keanu-reeves"_s << QString();
        // After the number only a dash, a slash or the end is seen to be accepted in these rows;
        // letters directly behind it are not.
        QTest::newRow("TMDB letters after the number") << u"https://www.themoviedb.org/movie/603abc"_s << QString();
        // A number with a leading zero is refused, not shortened to 603.
        QTest::newRow("TMDB leading zero") << u"https://www.themoviedb.org/movie/0603"_s << QString();
        QTest::newRow("TMDB look-alike") << u"https://themoviedb.org.evil.example/movie/603"_s << QString();
        // TVmaze puts the name in a segment of its own. Its shows are reported as series.
        QTest::newRow("TVmaze show") << u"https://www.tvmaze.com/shows/82/game-of-thrones"_s << u"TVmaze:82:series"_s;
        QTest::newRow("TVmaze number alone") << u"tvmaze.com/shows/82"_s << u"TVmaze:82:series"_s;
        QTest::newRow("TVmaze episode") << u"https://www.tvmaze.com/episodes/4952/game-of-thrones-1x01"_s << QString();
        // Accepting a site does not mean accepting its subdomains: "api" is refused where "www"
        // and the bare name are allowed.
        QTest::newRow("TVmaze API address") << u"https://api.tvmaze.com/shows/82"_s << QString();

        // Nothing, and far too much.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks") << u" \t "_s << QString();
        // The same link with a short query is accepted above, so it is the length alone that rules
        // this one out.
        QTest::newRow("long link") << u"https://www.imdb.com/title/tt0133093/?q="_s + QString(100000, u'a')
                                   << QString();
        QTest::newRow("long id") << u"tt"_s + QString(100000, u'1') << QString();
        QTest::newRow("long text") << QString(100000, u'x') << QString();
    }

    void parsesWhatNamesATitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(described(parsePastedId(text)), expected);
    }
};

// The moc output for the class is included after this line, since it needs the class to be defined
// first.
VIDARIUM_TEST_MAIN(TestPastedId)
#include "tst_pasted_id.moc"
