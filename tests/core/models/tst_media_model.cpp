/*
 * Checks how media records and library items behave: JSON writing and reading, web links, the
 * leading rating, and the values a library item derives from its parts. The reading tests wrap a
 * record's JSON in a small library document and parse that with the store's own parser, so they
 * see what a saved library would give back. Two table-driven tests take their rows from the
 * function with the same name and a _data suffix, which Qt Test runs first. No state is shared
 * between tests; each builds its own records.
 */
#include "models/library_item.h"
#include "models/media_info.h"
#include "settings/settings.h"
#include "store/store_format.h"
#include "support/test_main.h"
#include "json/json_read.h"
#include "json/json_writer.h"

#include <boost/json/value.hpp>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sets every field the round trip compares. Each call builds a new record, so a test may change
// its copy.
MediaInfo matrix()
{
    MediaInfo info;
    info.id = QStringLiteral("tt0133093");
    info.imdbId = QStringLiteral("tt0133093");
    info.title = QStringLiteral("The Matrix");
    info.year = 1999;
    info.kind = MediaKind::movie;
    info.posterUrl = QStringLiteral("https://images.example/matrix.jpg");
    // Sorted by name, IMDb would come before TVmaze, so a reader or writer that sorts the ratings
    // changes this list and fails the comparison.
    info.ratings = {{QStringLiteral("TVmaze"), 7.5}, {QStringLiteral("IMDb"), 8.7}, {QStringLiteral("TMDB"), 8.0}};
    // The quotes, the line break and the non-ASCII letter each need escaping or correct UTF-8 to
    // survive the round trip.
    info.summary = QStringLiteral("A hacker learns \"the truth\".\nÅ new line.");
    info.genres = {QStringLiteral("Action"), QStringLiteral("Sci-Fi")};
    info.runtime = QStringLiteral("136 min");
    return info;
}

// A record as the store reads it: one entry of library.json's "matches".
std::optional<MediaInfo> readInfo(const QByteArray &record)
{
    // The record is pasted in as raw text, so broken JSON in it breaks the whole document. With
    // {"id":"tt1","title":"T"} the parser sees that object stored under the key "k".
    const Parsed<StoredLibrary> parsed = parseLibrary(R"({"matches":{"k":)" + record + "}}");
    const MediaInfoPtr *info = parsed.data.matches.find(u"k"_s);
    // All three must hold: the document read completely, the key present, and its shared pointer
    // set. A rejected record may therefore show in the state or as a missing entry; both give an
    // empty result.
    if (parsed.state != ReadState::whole || !info || !*info)
        return std::nullopt;
    // Copies the record out, because the pointer leads into the local parse result, which ends
    // with this function.
    return **info;
}

// Goes through the streaming writer, whereas toJson() builds a tree first. The key order test
// below holds the two against each other.
QByteArray written(const MediaInfo &info, json::Style style)
{
    json::Writer writer(style);
    info.writeJson(writer);
    return QByteArray::fromStdString(writer.text());
}

} // namespace

class TestMediaModel : public QObject {
    Q_OBJECT

private slots:
    void jsonRoundTripKeepsEveryField()
    {
        const MediaInfo info = matrix();
        const auto back = readInfo(written(info, json::Style::pretty));
        QVERIFY(back);
        QCOMPARE(*back, info);
        QCOMPARE(back->ratings.first().first, QStringLiteral("TVmaze")); // file order, not sorted
    }

    void jsonFormWritesAllKeysInOrderWithNulls()
    {
        MediaInfo info;
        info.id = QStringLiteral("tmdb:tv:1396");
        info.title = QStringLiteral("Breaking Bad");
        info.kind = MediaKind::series;
        // Unset optional fields are written as null, while empty ratings and genres become {} and
        // []. The comparison is by bytes, so a changed key order fails too.
        const QByteArray expected(
            R"({"id":"tmdb:tv:1396","imdbId":null,"title":"Breaking Bad","year":null,"kind":"series",)"
            R"("posterUrl":null,"ratings":{},"summary":null,"genres":[],"runtime":null})");
        QCOMPARE(written(info, json::Style::compact), expected);
        // The tree form is the same document.
        QCOMPARE(QByteArray::fromStdString(json::write(info.toJson(), json::Style::compact)), expected);
    }

    void readRecord_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        // The two required keys, without braces, so that each row can append its extra text, which
        // has to start with a comma.
        const QByteArray base = R"("id":"tt1","title":"T")";
        auto row = [&](const char *name, const QByteArray &extra, bool readable) {
            QTest::newRow(name) << QByteArray("{" + base + extra + "}") << readable;
        };
        // A value of the wrong type makes the entire record unreadable instead of falling back to
        // a default. Null counts as absent for the optional keys, but not for id, title or a
        // single rating.
        row("minimal", "", true);
        row("unknown keys ignored", R"(,"votes":12,"nested":{"a":[1]})", true);
        row("kind series", R"(,"kind":"series")", true);
        row("kind null", R"(,"kind":null)", true);
        row("kind tv", R"(,"kind":"tv")", false);
        row("kind number", R"(,"kind":1)", false);
        row("year integer", R"(,"year":1999)", true);
        row("year null", R"(,"year":null)", true);
        // The number must be written as an integer: 1999.0 and 1.999e3 are both rejected although
        // their value is whole.
        row("year real", R"(,"year":1999.0)", false);
        row("year exponent", R"(,"year":1.999e3)", false);
        row("year text", R"(,"year":"1999")", false);
        row("imdbId number", R"(,"imdbId":133093)", false);
        row("posterUrl object", R"(,"posterUrl":{})", false);
        row("summary bool", R"(,"summary":true)", false);
        row("runtime number", R"(,"runtime":136)", false);
        row("ratings array", R"(,"ratings":[8])", false);
        row("ratings text value", R"(,"ratings":{"IMDb":"8.7"})", false);
        row("ratings null value", R"(,"ratings":{"IMDb":null})", false);
        row("ratings null", R"(,"ratings":null)", true);
        row("genres text", R"(,"genres":"Drama")", false);
        row("genres number element", R"(,"genres":["Drama",3])", false);
        row("genres null", R"(,"genres":null)", true);
        QTest::newRow("id missing") << QByteArray(R"({"title":"T"})") << false;
        QTest::newRow("id null") << QByteArray(R"({"id":null,"title":"T"})") << false;
        QTest::newRow("id number") << QByteArray(R"({"id":1,"title":"T"})") << false;
        QTest::newRow("title missing") << QByteArray(R"({"id":"tt1"})") << false;
        QTest::newRow("not an object") << QByteArray(R"(["tt1","T"])") << false;
    }

    void readRecord()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QCOMPARE(readInfo(json).has_value(), readable);
    }

    void readRecordDefaultsAndConversions()
    {
        const auto plain = readInfo(R"({"id":"tt1","title":"T"})");
        QVERIFY(plain);
        // A record without a kind is a movie, so leaving the key out does not make it unreadable.
        QCOMPARE(plain->kind, MediaKind::movie);
        QVERIFY(!plain->year && !plain->imdbId && !plain->posterUrl && !plain->summary && !plain->runtime);
        QVERIFY(plain->ratings.isEmpty() && plain->genres.isEmpty());

        const auto series = readInfo(R"({"id":"tt2","title":"S","kind":"series","year":2008})");
        QVERIFY(series);
        QCOMPARE(series->kind, MediaKind::series);
        QCOMPARE(series->year, 2008);

        const auto rated = readInfo(R"({"id":"tt3","title":"R","ratings":{"IMDb":8,"TVmaze":7.5}})");
        QVERIFY(rated);
        const Ratings expected{{QStringLiteral("IMDb"), 8.0}, {QStringLiteral("TVmaze"), 7.5}};
        QCOMPARE(rated->ratings, expected);
        // The integer 8 is accepted for a rating and becomes 8.0. The primary rating is the first
        // one in file order, here IMDb.
        QCOMPARE(rated->primaryRating(), std::make_optional(std::pair(QStringLiteral("IMDb"), 8.0)));
    }

    void webUrl_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("imdbId");
        QTest::addColumn<QString>("expected");
        // The bases come from the settings, so the rows test only how the path is built and which
        // service is chosen.
        const QString imdb = settings::imdbWebUrl();
        const QString tmdb = settings::tmdbWebUrl();
        QTest::newRow("imdb id") << u"tt0133093"_s << u"tt0133093"_s << QString(imdb + u"/title/tt0133093/");
        QTest::newRow("imdb id wins over tmdb")
            << u"tmdb:movie:603"_s << u"tt0133093"_s << QString(imdb + u"/title/tt0133093/");
        QTest::newRow("tmdb tv") << u"tmdb:tv:1396"_s << QString() << QString(tmdb + u"/tv/1396");
        QTest::newRow("tmdb movie") << u"tmdb:movie:603"_s << QString() << QString(tmdb + u"/movie/603");
        // With the last part missing there is no number to link to, so no address is expected, not
        // even a partial one.
        QTest::newRow("tmdb too short") << u"tmdb:movie"_s << QString() << QString();
        QTest::newRow("imdb-like id without imdbId") << u"tt0133093"_s << QString() << QString();
    }

    void webUrl()
    {
        QFETCH(QString, id);
        QFETCH(QString, imdbId);
        QFETCH(QString, expected);
        MediaInfo info;
        info.id = id;
        info.title = QStringLiteral("T");
        // An empty column stands for an unset field; assigning it would leave the optional set to
        // an empty string, which is a different case.
        if (!imdbId.isEmpty())
            info.imdbId = imdbId;
        // No address and an empty address compare equal here, because both become an empty string.
        QCOMPARE(info.webUrl().value_or(QString()), expected);
    }

    void primaryRatingOfNoRatingsIsNone()
    {
        QVERIFY(!MediaInfo().primaryRating());
        QCOMPARE(matrix().primaryRating()->first, QStringLiteral("TVmaze"));
    }

    void libraryItemDerivedValues()
    {
        MediaFile early{QStringLiteral("/v/a.mkv"), 1, QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC), {}, false};
        MediaFile late{QStringLiteral("/v/b.mkv"), 2, QDateTime(QDate(2023, 5, 1), QTime(12, 0), Qt::UTC), {}, false};
        LibraryItem item;
        item.parsed.title = QStringLiteral("Breaking Bad");
        item.parsed.kind = MediaKind::series;
        // The newest file stands in the middle, so taking the first or the last file's date would
        // fail.
        item.files = {early, late, early};
        QCOMPARE(item.kind(), MediaKind::series);
        QCOMPARE(item.title(), QStringLiteral("Breaking Bad"));
        QCOMPARE(item.modified(), late.modified);

        auto info = std::make_shared<MediaInfo>(matrix());
        item.info = info;
        item.status = ItemStatus::matched;
        // Attached information overrides what was parsed from the file name: the kind changes from
        // series to movie, and the title changes with it.
        QCOMPARE(item.kind(), MediaKind::movie);
        QCOMPARE(item.title(), QStringLiteral("The Matrix"));
    }
};

VIDARIUM_TEST_MAIN(TestMediaModel)
#include "tst_media_model.moc"
