// Loading the two data files: what survives of broken, partial and wrong-typed documents.
#include "store_fixture.h"
#include "support/keyring.h"
#include "support/test_main.h"

#include "json/json_read.h"

#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Flattens the ordered map into "key=value" lines, so one QCOMPARE checks keys, values and their
// order together and a failure prints the entry that differs. An empty map gives an empty list.
QStringList bookmarkList(const Store &store)
{
    QStringList out;
    for (const auto &entry : store.settings().bookmarks)
        out << entry.key + u'=' + entry.value;
    return out;
}

// An entry whose pointer is null means a remembered lookup without a match. It gets the suffix "
// (none)", so the tests can tell it from a key that is missing altogether.
QStringList matchKeys(const Store &store)
{
    QStringList out;
    for (const auto &entry : store.library().matches)
        out << entry.key + (entry.value ? u"" : u" (none)");
    return out;
}

// QString::number prints a double without needless zeros, so 87.5 becomes "87.5" and 100.0 becomes
// "100". Expected rows have to be spelt that way.
QStringList scoreList(const Store &store)
{
    QStringList out;
    for (const auto &entry : store.library().scores)
        out << entry.key + u'=' + QString::number(entry.value);
    return out;
}

// Same form as scoreList, but for the personal ratings, which are whole numbers: a rating of 8
// prints as "8".
QStringList ratingList(const Store &store)
{
    QStringList out;
    for (const auto &entry : store.library().myRatings)
        out << entry.key + u'=' + QString::number(entry.value);
    return out;
}

// Every field the store holds that is not at its default, one line each.
QStringList contents(const Store &store)
{
    // The order of the lines is fixed here and not by the file: folders, bookmarks, setup,
    // matches, scores, ratings. Expected lists follow this order even where the document gives its
    // sections in another one.
    QStringList out;
    for (const QString &folder : store.settings().folders)
        out << u"folder "_s + folder;
    for (const QString &line : bookmarkList(store))
        out << u"bookmark "_s + line;
    // A false value adds no line, so a row whose document says "setupDone":false expects nothing
    // for it.
    if (store.settings().setupDone)
        out << u"setup done"_s;
    for (const auto &entry : store.library().matches) {
        QString line = u"match "_s + entry.key;
        // A null entry stops at "match k", while a real one goes on with title and ratings, as in
        // "match k X IMDb=8 TMDB=6". That shows which of two values given for one key was taken.
        if (entry.value) {
            line += u' ' + entry.value->title;
            // The ratings are a sequence of pairs and print in stored order, so a source that
            // moved to another place would show up as a difference.
            for (const auto &[source, value] : entry.value->ratings)
                line += u' ' + source + u'=' + QString::number(value);
        }
        out << line;
    }
    for (const QString &line : scoreList(store))
        out << u"score "_s + line;
    for (const QString &line : ratingList(store))
        out << u"rating "_s + line;
    return out;
}

// A match with all its fields spelt out, two of them null. It is spliced as raw text into larger
// documents, so it must stay one complete JSON object without a trailing comma.
const QByteArray matrixJson = R"({"id":"tt0133093","imdbId":"tt0133093","title":"The Matrix","year":1999,"kind":"movie",
"posterUrl":null,"ratings":{"IMDb":8.7},"summary":null,"genres":["Action"],"runtime":"136 min"})";
// The sparse counterpart: year, ratings, genres and the rest are absent, and the entry must still
// be accepted as a whole one.
const QByteArray breakingJson = R"({"id":"tt0903747","title":"Breaking Bad","kind":"series"})";

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The tests on files build their own StoreFixture, so no data file passes from one
// to the next. Most follow one path: write raw bytes, open a store, compare what was taken, save,
// then look at what was kept beside the new file.
class TestStore : public QObject {
    Q_OBJECT

private slots:
    void firstRunHasDefaultsAndWritesNothing()
    {
        StoreFixture fixture;
        const auto store = fixture.open();
        QCOMPARE(store->directory(), fixture.dir.path());
        QVERIFY(store->settings().folders.isEmpty() && store->settings().strictFolders.isEmpty()
            && store->settings().bookmarks.isEmpty());
        QVERIFY(store->settings().tmdbKey.isEmpty());
        QVERIFY(!store->settings().setupDone);
        QVERIFY(store->library().matches.isEmpty() && store->library().pinned.isEmpty()
            && store->library().scores.isEmpty() && store->library().myRatings.isEmpty());
        // Opening alone must not create a data file; the defaults live in memory until a save is
        // asked for.
        QVERIFY(fixture.files().isEmpty());
    }

    void settingsLoad_data()
    {
        // The columns after "json" are the state expected after loading. "whole" tells whether the
        // reader took the complete document, which later decides if the first save leaves a
        // backup.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("strict");
        QTest::addColumn<QStringList>("bookmarks");
        QTest::addColumn<bool>("setupDone");
        QTest::addColumn<bool>("whole");

        const QStringList ab{u"/m/a"_s, u"/m/b"_s};
        // The strict folders form a set, so "/m/b" given twice comes out once. The unknown key
        // "extra" is passed over and does not make the document count as partly read.
        QTest::newRow("complete") << QByteArray(R"({"folders":["/m/a","/m/b"],"strictFolders":["/m/b","/m/b"],
            "bookmarks":{"/m/a":"bm"},"setupDone":true,"extra":1})")
                                  << ab << QStringList{u"/m/b"_s} << QStringList{u"/m/a=bm"_s} << true << true;
        // Reading ends at the first value of the wrong type. The folders before it are kept, but
        // the bookmarks and setupDone after it stay at their defaults although they are well
        // formed.
        QTest::newRow("strictFolders a number") << QByteArray(R"({"folders":["/m/a","/m/b"],"strictFolders":3,
            "bookmarks":{"/m/a":"bm"},"setupDone":true})")
                                                << ab << QStringList() << QStringList() << false << false;
        // A settings list is taken complete or not at all: the 7 also costs the valid "/m/a"
        // before it. The pinned list of the library differs and keeps the entries ahead of the bad
        // one.
        QTest::newRow("a folder that is not text") << QByteArray(R"({"folders":["/m/a",7],"setupDone":true})")
                                                   << QStringList() << QStringList() << QStringList() << false << false;
        // The bookmarks object is dropped for its one bad value, while the strict folder read
        // before it stays.
        QTest::newRow("bookmark value not text") << QByteArray(R"({"folders":["/m/a","/m/b"],"strictFolders":["/m/a"],
            "bookmarks":{"/m/a":1},"setupDone":true})")
                                                 << ab << QStringList{u"/m/a"_s} << QStringList() << false << false;
        QTest::newRow("setupDone text") << QByteArray(R"({"folders":["/m/a","/m/b"],"setupDone":"yes"})") << ab
                                        << QStringList() << QStringList() << false << false;
        // Null counts as "not set" for these fields. The document is therefore still whole and the
        // first save makes no backup of it.
        QTest::newRow("nulls are defaults") << QByteArray(R"({"folders":null,"strictFolders":null,"bookmarks":null,
            "tmdbKey":null,"setupDone":null})")
                                            << QStringList() << QStringList() << QStringList() << false << true;
        // The document stops inside the array, so it is not JSON at all and no field is taken from
        // it.
        QTest::newRow("not json") << QByteArray("{\"folders\": [") << QStringList() << QStringList() << QStringList()
                                  << false << false;
        // Valid JSON of the wrong shape ends the same way as broken text: defaults in memory and
        // the original kept at the first save.
        QTest::newRow("not an object") << QByteArray(R"(["/m/a"])") << QStringList() << QStringList() << QStringList()
                                       << false << false;
        // The byte E9 would start a three-byte UTF-8 sequence, but a quote follows it. The text is
        // invalid as a whole, so even setupDone, which is plain ASCII, is not taken.
        QTest::newRow("not utf-8") << QByteArray("{\"folders\":[\"/m/caf\xE9\"],\"setupDone\":true}") << QStringList()
                                   << QStringList() << QStringList() << false << false;
        // Everything up to the last byte would parse, yet nothing may be taken: a syntax error
        // anywhere voids the document, unlike a wrong type, which keeps what came before.
        QTest::newRow("stray brace after the object")
            << QByteArray(R"({"folders":["/m/a"],"setupDone":true}})") << QStringList() << QStringList()
            << QStringList() << false << false;
        // Newline, tab, space and carriage return are the four white space characters of JSON, and
        // all of them may follow the value.
        QTest::newRow("white space after the object")
            << QByteArray("{\"folders\":[\"/m/a\"],\"setupDone\":true}\n\t \r\n") << QStringList{u"/m/a"_s}
            << QStringList() << QStringList() << true << true;
    }

    void settingsLoad()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, strict);
        QFETCH(QStringList, bookmarks);
        QFETCH(bool, setupDone);
        QFETCH(bool, whole);

        StoreFixture fixture;
        fixture.write(u"settings.json"_s, json);
        const auto store = fixture.open();
        QCOMPARE(store->settings().folders, folders);
        // Values come out of a set here. The rows expect at most one strict folder, so the
        // comparison does not depend on the set's order.
        QCOMPARE(store->settings().strictFolders.values(), strict);
        QCOMPARE(bookmarkList(*store), bookmarks);
        QCOMPARE(store->settings().setupDone, setupDone);
        // No row holds text for the key, so it must stay empty whatever happened to the other
        // fields.
        QVERIFY(store->settings().tmdbKey.isEmpty());
        QCOMPARE(fixture.read(u"settings.json"_s), json); // loading never touches the file

        // The first save keeps a document that was not read whole; a whole one is simply replaced.
        blockingWait(store->saveSettings());
        // The backup exists exactly when the document was not read whole. Checking both directions
        // also catches a store that makes backups of good files.
        QCOMPARE(fixture.exists(u"settings.json.bad"_s), !whole);
        if (!whole)
            QCOMPARE(fixture.read(u"settings.json.bad"_s), json);
    }

    void libraryLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("matches");
        QTest::addColumn<QStringList>("pinned");
        QTest::addColumn<QStringList>("scores");
        QTest::addColumn<QStringList>("ratings");
        QTest::addColumn<bool>("whole");

        // The sections that follow "matches" in several rows. Because they come last, they show
        // whether reading went on after the matches or ended there.
        const QByteArray tail = R"("pinned":["movie|the matrix|1999"],"scores":{"movie|the matrix|1999":87.5,"x":100},
            "myRatings":{"tt0133093":8})";
        // A null match is kept as an entry without a match, and "series|breaking bad|" shows a key
        // with no year after its last bar. All of this is a whole document.
        QTest::newRow("complete") << QByteArray("{\"matches\":{\"movie|the matrix|1999\":" + matrixJson
            + ",\"series|breaking bad|\":" + breakingJson + ",\"movie|zz|\":null}," + tail
            + "}") << QStringList{u"movie|the matrix|1999"_s, u"series|breaking bad|"_s, u"movie|zz| (none)"_s}
                                  << QStringList{u"movie|the matrix|1999"_s}
                                  << QStringList{u"movie|the matrix|1999=87.5"_s, u"x=100"_s}
                                  << QStringList{u"tt0133093=8"_s} << true;
        // The unknown kind ends the reading in the middle of the matches. The Matrix before it
        // stays, while Lost itself, Breaking Bad after it and the complete tail are gone.
        QTest::newRow("kind tv in the middle") << QByteArray("{\"matches\":{\"movie|the matrix|1999\":" + matrixJson
            + ",\"series|lost|\":{\"id\":\"tt1\",\"title\":\"Lost\",\"kind\":\"tv\"},\"series|breaking bad|\":"
            + breakingJson + "}," + tail + "}") << QStringList{u"movie|the matrix|1999"_s}
                                               << QStringList() << QStringList() << QStringList() << false;
        // 8.5 is no whole number, so it is refused and not rounded. As it is the first rating, the
        // valid "tt2" behind it is lost too, but pins and scores were read earlier and remain.
        QTest::newRow("personal rating with a fraction")
            << QByteArray(
                   "{\"matches\":{\"movie|the matrix|1999\":" + matrixJson + R"(},"pinned":["movie|the matrix|1999"],
                "scores":{"movie|the matrix|1999":87.5},"myRatings":{"tt0133093":8.5,"tt2":7}})")
            << QStringList{u"movie|the matrix|1999"_s} << QStringList{u"movie|the matrix|1999"_s}
            << QStringList{u"movie|the matrix|1999=87.5"_s} << QStringList() << false;
        // Library entries are taken one by one: "a" and "b" stay, the 3 ends the reading, and
        // neither "c" nor the later score arrives.
        QTest::newRow("pinned entry not text")
            << QByteArray(R"({"matches":{},"pinned":["a","b",3,"c"],"scores":{"a":1}})") << QStringList()
            << QStringList{u"a"_s, u"b"_s} << QStringList() << QStringList() << false;
        // Text that looks like a number is not converted. Score "a" is kept, "b" is refused, and
        // "c" and the personal rating after it are not reached.
        QTest::newRow("score as text") << QByteArray(R"({"scores":{"a":50,"b":"60","c":70},"myRatings":{"tt1":3}})")
                                       << QStringList() << QStringList() << QStringList{u"a=50"_s} << QStringList()
                                       << false;
        // An array where an object belongs fails at the section itself, even when it is empty, so
        // the pinned entry behind it is not read.
        QTest::newRow("matches not an object") << QByteArray(R"({"matches":[],"pinned":["a"]})") << QStringList()
                                               << QStringList() << QStringList() << QStringList() << false;
        QTest::newRow("not json") << QByteArray("{\"matches\":{") << QStringList() << QStringList() << QStringList()
                                  << QStringList() << false;
        // Every section may be missing. Such a document is whole, so saving replaces it without a
        // backup.
        QTest::newRow("empty object") << QByteArray("{}") << QStringList() << QStringList() << QStringList()
                                      << QStringList() << true;
        // Both sections are complete before the extra brace turns up, and still must not appear in
        // the store. Values read on the way can count only once the end of the text has proved
        // valid.
        QTest::newRow("stray brace after the object")
            << QByteArray(R"({"pinned":["a"],"scores":{"a":1}}})") << QStringList() << QStringList() << QStringList()
            << QStringList() << false;
        // The first object must not be taken as the document merely because it is complete; more
        // than white space after it makes the text invalid.
        QTest::newRow("a second document") << QByteArray(R"({"pinned":["a"]} {"pinned":["b"]})") << QStringList()
                                           << QStringList() << QStringList() << QStringList() << false;
        QTest::newRow("white space after the object") << QByteArray("{\"pinned\":[\"a\"]}\n \t\r\n") << QStringList()
                                                      << QStringList{u"a"_s} << QStringList() << QStringList() << true;
    }

    // The streaming reader of library.json must take exactly the documents the strict parser takes.
    void libraryReaderIsAsStrictAsTheParser_data()
    {
        // There is no column for the expected result: the strict parser itself decides each row,
        // and the readers have to agree with it on accepted and refused texts alike.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("object") << QByteArray(R"({"pinned":["a"]})");
        QTest::newRow("stray brace") << QByteArray(R"({"pinned":["a"]}})");
        QTest::newRow("stray letter") << QByteArray("{}x");
        // The length 3 is given because the constructor would otherwise stop at the NUL and pass
        // just "{}", which is valid JSON and would test nothing.
        QTest::newRow("nul after") << QByteArray("{}\0", 3);
        QTest::newRow("two documents") << QByteArray("{} {}");
        QTest::newRow("white space around") << QByteArray(" \n{}\r\n\t ");
        QTest::newRow("comment") << QByteArray("{} // note");
        QTest::newRow("trailing comma") << QByteArray(R"({"pinned":["a",]})");
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{}");
        // The escape stays as six characters in the raw string, so it is the JSON reader that
        // meets half of a surrogate pair.
        QTest::newRow("lone surrogate escape") << QByteArray(R"({"pinned":["\ud800"]})");
        // The bad byte sits in a key that the library does not know, so skipped parts must be
        // checked for valid UTF-8 as well.
        QTest::newRow("invalid utf-8 in a key") << QByteArray("{\"p\xFF\":1}");
        // These two rows lie one level apart: the object and 63 arrays make 64 levels, the object
        // and 64 arrays make 65. The arrays sit under an unknown key, so depth must also be
        // counted in skipped values.
        QTest::newRow("deepest nesting") << QByteArray("{\"x\":" + QByteArray(63, '[') + QByteArray(63, ']') + "}");
        QTest::newRow("too deep") << QByteArray("{\"x\":" + QByteArray(64, '[') + QByteArray(64, ']') + "}");
        QTest::newRow("truncated") << QByteArray(R"({"pinned":["a")");
        QTest::newRow("empty") << QByteArray();
        // An array is the wrong shape for a data file, but it is JSON. This flag is about syntax
        // alone; the shape is reported separately, as loadReports checks.
        QTest::newRow("not an object") << QByteArray("[1] ");
    }

    void libraryReaderIsAsStrictAsTheParser()
    {
        QFETCH(QByteArray, bytes);
        // parseLibrary and parseSettings get the same bytes, since both must draw the line where
        // json::parse does, although no row is a settings document.
        QCOMPARE(parseLibrary(bytes).isJson, json::parse(bytes).has_value());
        QCOMPARE(parseSettings(bytes).isJson, json::parse(bytes).has_value());
    }

    // What the store tells about a file it could not read whole, before and after the save that
    // keeps the original.
    void loadReports_data()
    {
        // "reason" needs to be just the beginning of the report's text. "earlierBackup" puts a
        // file at the first backup name, so the store has to pick the next one.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("earlierBackup");
        // Bytes are counted from 0. The object fills bytes 0 to 15, so the stray brace is byte 16.
        QTest::newRow("library with a stray brace")
            << u"library.json"_s << QByteArray(R"({"pinned":["a"]}})")
            << u"not valid JSON at byte 16: unexpected data after the document's value"_s << false;
        // The text is 15 bytes long, so the position named is the one just after its last byte.
        QTest::newRow("settings cut short") << u"settings.json"_s << QByteArray(R"({"folders":["/m)")
                                            << u"not valid JSON at byte 15: the document ends too early"_s << false;
        // Byte 15 is the quote that opens "b", where a comma or bracket should be. The expected
        // reason ends after the colon, so the wording of the error itself stays open.
        QTest::newRow("syntax error inside")
            << u"library.json"_s << QByteArray(R"({"pinned":["a" "b"]})") << u"not valid JSON at byte 15: "_s << false;
        QTest::newRow("wrong type in settings")
            << u"settings.json"_s << QByteArray(R"({"folders":["/m/a"],"strictFolders":3})")
            << u"the value of \"strictFolders\" has the wrong type"_s << true;
        // For maps the report names both the entry and its section, so that a person can find the
        // spot in a long file.
        QTest::newRow("wrong entry in library") << u"library.json"_s << QByteArray(R"({"scores":{"a":50,"b":"60"}})")
                                                << u"the entry \"b\" of \"scores\" has the wrong type"_s << true;
        // List entries have no key and are counted from 1, so the 3 after "a" is entry 2.
        QTest::newRow("pinned entry") << u"library.json"_s << QByteArray(R"({"pinned":["a",3]})")
                                      << u"entry 2 of \"pinned\" is not text"_s << false;
        QTest::newRow("not an object") << u"library.json"_s << QByteArray("[]")
                                       << u"the document is not a JSON object"_s << false;
        // A number of the right type can still be refused for its range. "tt1" with 8 passes, and
        // the report names "tt2".
        QTest::newRow("a rating above ten") << u"library.json"_s << QByteArray(R"({"myRatings":{"tt1":8,"tt2":99}})")
                                            << u"the rating \"tt2\" is not from 1 to 10"_s << false;
        QTest::newRow("a rating below one") << u"library.json"_s << QByteArray(R"({"myRatings":{"tt1":-3}})")
                                            << u"the rating \"tt1\" is not from 1 to 10"_s << false;
    }

    void loadReports()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QFETCH(bool, earlierBackup);

        StoreFixture fixture;
        fixture.write(name, bytes);
        if (earlierBackup)
            fixture.write(name + u".bad"_s, "earlier");
        // The name of the backup is worked out before the store opens, because the report must
        // already announce it at load time: ".bad", or ".bad.1" when ".bad" is taken.
        const QString keptAs = fixture.path(name + (earlierBackup ? u".bad.1"_s : u".bad"_s));
        const auto store = fixture.open();
        QCOMPARE(store->loadReports().size(), 1);
        // This is a copy from before the save. The checks after the save ask the store again, as
        // the copy would still say that nothing is kept.
        const LoadReport report = store->loadReports().first();
        QCOMPARE(report.file, fixture.path(name));
        QVERIFY2(report.reason.startsWith(reason), qPrintable(report.reason));
        QCOMPARE(report.keptAs, keptAs);
        // Loading merely plans the backup. Until a save is about to replace the original, it stays
        // in its place and no second file exists.
        QVERIFY(!report.kept);
        QVERIFY(!QFile::exists(keptAs));

        // Starts the save for the file under test. The task can be moved but not copied, so it is
        // handed to blockingWait with std::move.
        auto saving = name == u"library.json" ? store->saveLibrary() : store->saveSettings();
        blockingWait(std::move(saving));
        QCOMPARE(store->loadReports().size(), 1);
        QVERIFY(store->loadReports().first().kept);
        QCOMPARE(store->loadReports().first().keptAs, keptAs);
        // fixture.read takes a name relative to the folder, so the folder's path and the slash
        // after it are cut off, which leaves for example "library.json.bad.1".
        QCOMPARE(fixture.read(keptAs.mid(fixture.dir.path().size() + 1)), bytes);
        if (earlierBackup)
            QCOMPARE(fixture.read(name + u".bad"_s), QByteArray("earlier"));
    }

    // A key a hand edit gave twice: its last value is taken in the first one's place, and the file
    // is told about and kept aside, as the earlier value is not taken.
    void keysGivenTwiceKeepTheLast_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("reason"); // empty: read whole, nothing told

        const QString last = u"; the last one is kept"_s;
        // "tt1" is first 3 and later 9. The result is tt1=9 ahead of tt2=5: the new value goes
        // into the old place and is not moved to the end.
        QTest::newRow("a personal rating")
            << u"library.json"_s << QByteArray(R"({"myRatings":{"tt1":3,"tt2":5,"tt1":9}})")
            << QStringList{u"rating tt1=9"_s, u"rating tt2=5"_s}
            << u"the entry \"tt1\" of \"myRatings\" appears more than once"_s + last;
        // The raw string keeps the escape, which JSON reads as "t", so both keys are "tt1". Keys
        // must be compared after decoding, not as they are spelt.
        QTest::newRow("a personal rating spelt with escapes")
            << u"library.json"_s << QByteArray(R"({"myRatings":{"tt1":3,"t\u00741":7}})")
            << QStringList{u"rating tt1=7"_s} << u"the entry \"tt1\" of \"myRatings\" appears more than once"_s + last;
        QTest::newRow("a score") << u"library.json"_s << QByteArray(R"({"scores":{"a":40,"b":50,"a":60.5}})")
                                 << QStringList{u"score a=60.5"_s, u"score b=50"_s}
                                 << u"the entry \"a\" of \"scores\" appears more than once"_s + last;
        // The later null wins over a real match, which leaves an entry without one.
        QTest::newRow("a match") << u"library.json"_s
                                 << QByteArray(R"({"matches":{"k":)" + breakingJson + R"(,"k":null}})")
                                 << QStringList{u"match k"_s}
                                 << u"the entry \"k\" of \"matches\" appears more than once"_s + last;
        // The rule also holds inside a match: IMDb takes 8 but stays ahead of TMDB. The report
        // names the source, the entry and the section.
        QTest::newRow("a rating source of a match")
            << u"library.json"_s
            << QByteArray(R"({"matches":{"k":{"id":"tt1","title":"X","ratings":{"IMDb":7,"TMDB":6,"IMDb":8}}}})")
            << QStringList{u"match k X IMDb=8 TMDB=6"_s}
            << u"the rating \"IMDb\" of the entry \"k\" of \"matches\" appears more than once"_s + last;
        QTest::newRow("a field of a match")
            << u"library.json"_s << QByteArray(R"({"matches":{"k":{"id":"tt1","title":"Old","title":"New"}}})")
            << QStringList{u"match k New"_s}
            << u"the field \"title\" of the entry \"k\" of \"matches\" appears more than once"_s + last;
        // The second "myRatings" replaces the first one and is not merged with it, so "tt1" is
        // gone and just "tt2" is left.
        QTest::newRow("a section of library.json")
            << u"library.json"_s << QByteArray(R"({"myRatings":{"tt1":2},"scores":{"a":1},"myRatings":{"tt2":4}})")
            << QStringList{u"score a=1"_s, u"rating tt2=4"_s}
            << u"the key \"myRatings\" appears more than once"_s + last;
        QTest::newRow("a bookmark") << u"settings.json"_s
                                    << QByteArray(
                                           R"({"folders":["/m/a"],"bookmarks":{"/m/a":"old","/m/b":"b","/m/a":"new"}})")
                                    << QStringList{u"folder /m/a"_s, u"bookmark /m/a=new"_s, u"bookmark /m/b=b"_s}
                                    << u"the entry \"/m/a\" of \"bookmarks\" appears more than once"_s + last;
        QTest::newRow("a setting") << u"settings.json"_s
                                   << QByteArray(R"({"folders":["/m/a"],"setupDone":false,"folders":["/m/b"]})")
                                   << QStringList{u"folder /m/b"_s}
                                   << u"the key \"folders\" appears more than once"_s + last;
        // A value of the wrong type still ends the reading, and is what is told.
        QTest::newRow("a rating given twice, then one out of range")
            << u"library.json"_s << QByteArray(R"({"myRatings":{"tt1":3,"tt1":4,"tt2":11}})")
            << QStringList{u"rating tt1=4"_s} << u"the rating \"tt2\" is not from 1 to 10"_s;
        // Keys need to be unique within one object only; the same id as a score and as a rating is
        // no repetition.
        QTest::newRow("one key in two maps")
            << u"library.json"_s << QByteArray(R"({"scores":{"tt1":70},"myRatings":{"tt1":7}})")
            << QStringList{u"score tt1=70"_s, u"rating tt1=7"_s} << QString();
        // What was seen in one match must be forgotten for the next one, or IMDb in "b" would be
        // reported as given twice.
        QTest::newRow("one source in two matches")
            << u"library.json"_s
            << QByteArray(R"({"matches":{"a":{"id":"1","title":"A","ratings":{"IMDb":7}},)"
                          R"("b":{"id":"2","title":"B","ratings":{"IMDb":6}}}})")
            << QStringList{u"match a A IMDb=7"_s, u"match b B IMDb=6"_s} << QString();
        // Nothing is lost when an ignored key repeats, so it is not reported, neither at the top
        // level nor inside a match.
        QTest::newRow("keys nobody reads") << u"library.json"_s
                                           << QByteArray(R"({"note":1,"note":2,"matches":{"k":{"id":"1","title":"A",)"
                                                         R"("extra":1,"extra":2}}})")
                                           << QStringList{u"match k A"_s} << QString();
        // Equal folders in the list are entries and not keys. Both are kept, unlike the strict
        // folders, which are a set.
        QTest::newRow("settings nobody reads")
            << u"settings.json"_s << QByteArray(R"({"other":{"a":1,"a":2},"folders":["/m/a","/m/a"]})")
            << QStringList{u"folder /m/a"_s, u"folder /m/a"_s} << QString();
    }

    void keysGivenTwiceKeepTheLast()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, kept);
        QFETCH(QString, reason);

        StoreFixture fixture;
        fixture.write(name, bytes);
        const auto store = fixture.open();
        QCOMPARE(contents(*store), kept);
        // An empty reason marks a document read whole. Such a row ends here, as there is no
        // original to keep.
        if (reason.isEmpty()) {
            QVERIFY(store->loadReports().isEmpty());
            return;
        }
        QCOMPARE(store->loadReports().size(), 1);
        QCOMPARE(store->loadReports().first().file, fixture.path(name));
        // The full text is compared, not just its beginning as in loadReports, so the remark about
        // the last value is checked as well.
        QCOMPARE(store->loadReports().first().reason, reason);

        // The save writes what was taken and keeps the hand-edited original beside it.
        auto saving = name == u"library.json" ? store->saveLibrary() : store->saveSettings();
        blockingWait(std::move(saving));
        QCOMPARE(fixture.read(name + u".bad"_s), bytes);
        const auto again = fixture.open();
        // The file now holds each key once. A second store must read it without complaint and get
        // the same contents in the same order.
        QVERIFY(again->loadReports().isEmpty());
        QCOMPARE(contents(*again), kept);
    }

    void wholeFilesLeaveNoReport()
    {
        StoreFixture fixture;
        fixture.write(u"settings.json"_s, R"({"folders":["/m/a"]})");
        // The line break after the object is there on purpose: an editor often adds one, and it
        // must not count as stray data.
        fixture.write(u"library.json"_s, "{}\n");
        QVERIFY(fixture.open()->loadReports().isEmpty());
    }

    // Takes its rows from libraryLoad_data. Loading must leave the file's bytes alone, and the
    // save that follows must make a backup just for the rows that were not read whole.
    void libraryLoad()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, matches);
        QFETCH(QStringList, pinned);
        QFETCH(QStringList, scores);
        QFETCH(QStringList, ratings);
        QFETCH(bool, whole);

        StoreFixture fixture;
        fixture.write(u"library.json"_s, json);
        const auto store = fixture.open();
        QCOMPARE(matchKeys(*store), matches);
        QCOMPARE(store->library().pinned.values(), pinned);
        QCOMPARE(scoreList(*store), scores);
        QCOMPARE(ratingList(*store), ratings);
        QCOMPARE(fixture.read(u"library.json"_s), json);

        blockingWait(store->saveLibrary());
        QCOMPARE(fixture.exists(u"library.json.bad"_s), !whole);
        if (!whole)
            QCOMPARE(fixture.read(u"library.json.bad"_s), json);
    }

    // A file that exists but cannot be read at all (here a folder stands in its place) gives the
    // defaults, and the first save still keeps what was there.
    void unreadableFileIsKeptAside()
    {
        StoreFixture fixture;
        // The folder has another one inside, so it is not empty and the check further down can
        // tell that it was moved with its contents.
        QVERIFY(QDir(fixture.dir.path()).mkpath(u"library.json/inside"_s));
        const auto store = fixture.open();
        QVERIFY(store->library().matches.isEmpty());
        // The score makes the new document recognisable: finding it after reopening proves that a
        // real file took the folder's place.
        store->setScore(u"k"_s, 50.0);
        blockingWait(store->saveLibrary());
        QVERIFY(QFileInfo(fixture.path(u"library.json.bad/inside"_s)).isDir());
        QCOMPARE(fixture.open()->library().scores.value(u"k"_s), 50.0);
    }

    // What is no regular file, or is far too large for a data file, is refused before it is
    // read: no endless device, no pipe that never answers, no gigabytes. The first save moves it
    // aside and writes a file of its own.
    void strangeFilesAreRefusedUnread_data()
    {
        QTest::addColumn<QString>("name");
        // Tells the test which kind of object to create, since none of them can be written as
        // plain bytes.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("settings linked to a device")
            << u"settings.json"_s << u"device"_s << u"it could not be read: it is not a regular file"_s;
        QTest::newRow("library as a named pipe")
            << u"library.json"_s << u"pipe"_s << u"it could not be read: it is not a regular file"_s;
        QTest::newRow("library of 300 MiB")
            << u"library.json"_s << u"huge"_s << u"it could not be read: it is larger than 256 MiB"_s;
    }
    void strangeFilesAreRefusedUnread()
    {
#ifdef Q_OS_WIN
        // symlink and mkfifo do not exist there, so the body is left out of the build and the test
        // reports itself as skipped.
        QSKIP("devices and named pipes are Unix files");
#else
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        StoreFixture fixture;
        const QByteArray path = QFile::encodeName(fixture.path(name));
        // Reading /dev/zero has no end, and opening a pipe for reading waits for a writer. A store
        // that failed to look first would hang here, not just fail a comparison.
        if (kind == u"device")
            QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
        else if (kind == u"pipe")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else {
            QFile huge(fixture.path(name));
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(300LL * 1024 * 1024)); // sparse: no disk used
        }
        const auto store = fixture.open();
        QCOMPARE(store->loadReports().size(), 1);
        QCOMPARE(store->loadReports().first().reason, reason);

        auto saving = name == u"library.json" ? store->saveLibrary() : store->saveSettings();
        blockingWait(std::move(saving));
        // isFile follows links, so this holds only if the link itself was replaced, and not
        // written through to the device.
        QVERIFY(QFileInfo(fixture.path(name)).isFile());
        // A new document without entries is tiny. The limit shows that the file is not the 300 MiB
        // one under its old name.
        QVERIFY(QFileInfo(fixture.path(name)).size() < 1024);
        const QFileInfo kept(fixture.path(name + u".bad"_s));
        QVERIFY(kept.isSymLink() || kept.exists());
        // Of the three, only the huge file is a regular one. The link and the pipe must have been
        // moved as they are, not copied into a regular file.
        QCOMPARE(kept.isFile(), kind == u"huge");
        QVERIFY(fixture.open()->loadReports().isEmpty());
#endif
    }

    void backupsNeverReplaceEarlierOnes()
    {
        StoreFixture fixture;
        // Valid JSON with a wrong type: "pinned" is a number, so the document counts as partly
        // read and has to be kept.
        const QByteArray broken = "{\"matches\":{\"a\":null},\"pinned\":7}";
        fixture.write(u"library.json"_s, broken);
        fixture.write(u"library.json.bad"_s, "older");
        const auto store = fixture.open();
        blockingWait(store->saveLibrary());
        QCOMPARE(fixture.read(u"library.json.bad"_s), QByteArray("older"));
        QCOMPARE(fixture.read(u"library.json.bad.1"_s), broken);
        // Changes the library, so that the second save writes a document different from the first.
        // It must replace the store's own file without setting it aside.
        store->pin(u"a"_s);
        blockingWait(store->saveLibrary());
        QCOMPARE(fixture.read(u"library.json.bad.1"_s), broken); // the new document is not "bad"
        QVERIFY(!fixture.exists(u"library.json.bad.2"_s));

        // A file damaged again later goes beside both.
        fixture.write(u"library.json"_s, "{]");
        // A fresh store is needed to notice the damage. The temporary lives until the end of the
        // statement, so it outlasts the save that blockingWait waits for.
        blockingWait(fixture.open()->saveLibrary());
        QCOMPARE(fixture.read(u"library.json.bad"_s), QByteArray("older"));
        QCOMPARE(fixture.read(u"library.json.bad.1"_s), broken);
        QCOMPARE(fixture.read(u"library.json.bad.2"_s), QByteArray("{]"));
    }

    void matchesReadBackEqual()
    {
        StoreFixture fixture;
        fixture.write(
            u"library.json"_s, "{\"matches\":{\"movie|the matrix|1999\":" + matrixJson + ",\"movie|nothing|\":null}}");
        const auto store = fixture.open();
        const MediaInfoPtr matrix = store->library().matches.value(u"movie|the matrix|1999"_s);
        QVERIFY(matrix);
        QCOMPARE(matrix->title, u"The Matrix"_s);
        QCOMPARE(matrix->ratings.first().second, 8.7);
        // contains is asked because value gives a null pointer both for a missing key and for an
        // entry without a match.
        QVERIFY(store->library().matches.contains(u"movie|nothing|"_s));

        blockingWait(store->saveLibrary());
        const auto reloaded = fixture.open();
        // Compares the objects behind the pointers. Two stores build their own objects, so
        // comparing the pointers would fail even for equal matches.
        QCOMPARE(*reloaded->library().matches.value(u"movie|the matrix|1999"_s), *matrix);
        QVERIFY(reloaded->library().matches.contains(u"movie|nothing|"_s));
        QVERIFY(!reloaded->library().matches.value(u"movie|nothing|"_s)); // still an entry without a match
        // The null must be written out. Leaving the entry away would lose the knowledge that this
        // title was looked up without success.
        QVERIFY(fixture.read(u"library.json"_s).contains("\"movie|nothing|\": null"));
    }

    void emptyOrMissingPlainKeyGivesNoKey_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty text") << QByteArray(R"({"tmdbKey":"","setupDone":true})");
        // Blank text counts as empty, so the key is trimmed before it is judged.
        QTest::newRow("blank text") << QByteArray(R"({"tmdbKey":"   ","setupDone":true})");
        QTest::newRow("missing") << QByteArray(R"({"setupDone":true})");
    }

    void emptyOrMissingPlainKeyGivesNoKey()
    {
        VIDARIUM_REQUIRE_PRIVATE_KEYRING();
        QFETCH(QByteArray, json);
        StoreFixture fixture;
        fixture.write(u"settings.json"_s, json);
        // The vault holds nothing yet, so neither source supplies a key.
        QVERIFY(fixture.open()->settings().tmdbKey.isEmpty());

        // ...unless the protected storage holds one.
        blockingWait(fixture.vault->write(u"stored-key"_s));
        const auto store = fixture.open();
        QCOMPARE(store->settings().tmdbKey, u"stored-key"_s);
        // Shows that the settings file was read as usual and that the vault supplied the key
        // alone.
        QVERIFY(store->settings().setupDone);
        // Leaves the vault without a key again, which is the state that the first check of a row
        // expects.
        blockingWait(fixture.vault->remove());
    }
};

VIDARIUM_TEST_MAIN(TestStore)
#include "tst_store.moc"
