// Writing the two data files: their exact form, safe replacement, queued saves and the credential.
#include "store_fixture.h"
#include "support/keyring.h"
#include "support/test_main.h"

#include "models/errors.h"
#include "json/json_writer.h"

#include <boost/json/value.hpp>

#include <QFileInfo>

#include <sys/stat.h>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the permission bits of a file or folder, or -1 if it cannot be examined, which equals no
// real mode and so fails the comparison. The mask removes the file type: a regular file with
// 0100600 gives 0600.
int modeOf(const QString &path)
{
    struct stat details {};
    if (::stat(QFile::encodeName(path).constData(), &details) != 0)
        return -1;
    return static_cast<int>(details.st_mode & 07777);
}

} // namespace

// These tests change a store through its setters, save it, and then judge the bytes on disk or
// what a second store reads from them. A setter changes memory alone; the disk follows when a save
// is waited for.
class TestStoreSaves : public QObject {
    Q_OBJECT

private slots:
    void settingsFileForm()
    {
        StoreFixture fixture;
        auto store = fixture.open();
        // The quotes in the second name must come out escaped, both in the list of folders and in
        // the strict ones.
        store->setFolders({u"/m/Movies"_s, u"/m/TV \"Shows\""_s});
        store->setFolderStrict(u"/m/TV \"Shows\""_s, true);
        store->setSetupDone(true);
        blockingWait(store->saveSettings());
        // The text is compared byte for byte: one space of indent per level, an empty map on one
        // line, no line break at the end. A store without a key writes no entry for it.
        QCOMPARE(fixture.read(u"settings.json"_s),
            QByteArray("{\n \"folders\": [\n  \"/m/Movies\",\n  \"/m/TV \\\"Shows\\\"\"\n ],\n"
                       " \"strictFolders\": [\n  \"/m/TV \\\"Shows\\\"\"\n ],\n \"bookmarks\": {},\n"
                       " \"setupDone\": true\n}"));
        QCOMPARE(fixture.files(), QStringList{u"settings.json"_s}); // no .tmp left behind
    }

    void libraryFileForm()
    {
        StoreFixture fixture;
        auto store = fixture.open();
        MediaInfo info;
        info.id = u"tt0133093"_s;
        info.title = u"The Matrix"_s;
        info.year = 1999;
        // 8.0 is a whole number on purpose. The file must say 8.0 and not 8, while the personal
        // rating below is an integer and is written as 9.
        info.ratings = {{u"IMDb"_s, 8.0}, {u"TMDB"_s, 7.5}};
        store->setMatch(u"movie|the matrix|1999"_s, std::make_shared<const MediaInfo>(info));
        // A null pointer records that the title has no match, which the file shows as null.
        store->setMatch(u"movie|unknown|"_s, nullptr);
        store->pin(u"movie|the matrix|1999"_s);
        store->setScore(u"movie|the matrix|1999"_s, 100.0);
        store->setMyRating(u"tt0133093"_s, 9);
        blockingWait(store->saveLibrary());
        // Unset fields of a match are written as null or an empty list and not left out. Sections
        // and entries stand in a fixed order, so equal libraries give equal files.
        QCOMPARE(fixture.read(u"library.json"_s),
            QByteArray(
                "{\n \"matches\": {\n  \"movie|the matrix|1999\": {\n   \"id\": \"tt0133093\",\n"
                "   \"imdbId\": null,\n   \"title\": \"The Matrix\",\n   \"year\": 1999,\n"
                "   \"kind\": \"movie\",\n   \"posterUrl\": null,\n   \"ratings\": {\n    \"IMDb\": 8.0,\n"
                "    \"TMDB\": 7.5\n   },\n   \"summary\": null,\n   \"genres\": [],\n   \"runtime\": null\n  },\n"
                "  \"movie|unknown|\": null\n },\n \"pinned\": [\n  \"movie|the matrix|1999\"\n ],\n"
                " \"scores\": {\n  \"movie|the matrix|1999\": 100.0\n },\n \"myRatings\": {\n"
                "  \"tt0133093\": 9\n }\n}"));
        QCOMPARE(fixture.files(), QStringList{u"library.json"_s});
    }

    // Large libraries are written in pieces on several threads; the joined text must be exactly
    // the one document a single writer makes, and read back whole.
    void largeLibraryIsOneDocument()
    {
        StoreFixture fixture;
        auto store = fixture.open();
        boost::json::object expectedMatches;
        // Of the 9000 keys, 693 are divisible by 13 and get no match and no score. The other 8307
        // get both, so the null entries are spread over the whole text.
        for (int i = 0; i < 9000; ++i) {
            // The quotes need escaping and the é takes two bytes in UTF-8, so the pieces differ in
            // length from their number of characters. The number in the title keeps the keys
            // distinct.
            const QString key = u"movie|title \"%1\" é|%2"_s.arg(i).arg(1950 + i % 70);
            if (i % 13 == 0) {
                store->setMatch(key, nullptr);
                expectedMatches.emplace(key.toStdString(), nullptr);
                continue;
            }
            MediaInfo info;
            info.id = u"tt%1"_s.arg(i);
            info.title = u"Title\t%1"_s.arg(i);
            // Year and kind change in different rhythms, 3 and 4, so present and missing years
            // meet both kinds.
            info.year = i % 3 ? std::optional<int>(1950 + i % 70) : std::nullopt;
            info.kind = i % 4 ? MediaKind::movie : MediaKind::series;
            info.ratings = {{u"IMDb"_s, (i % 100) / 10.0}};
            info.genres = {u"Drama"_s};
            store->setMatch(key, std::make_shared<const MediaInfo>(info));
            expectedMatches.emplace(key.toStdString(), info.toJson());
            store->setScore(key, 35.5 + i % 60);
        }
        blockingWait(store->saveLibrary());

        // Sections are added in the order of the file, because a boost object keeps the order of
        // insertion and the comparison below is on exact text.
        boost::json::object expected;
        expected.emplace("matches", std::move(expectedMatches));
        expected.emplace("pinned", boost::json::array());
        boost::json::object scores;
        for (const auto &entry : store->library().scores)
            scores.emplace(entry.key.toStdString(), entry.value);
        expected.emplace("scores", std::move(scores));
        expected.emplace("myRatings", boost::json::object());
        // One call writes the expected document in one piece. A comma lost or doubled where two
        // pieces meet would show here.
        QCOMPARE(fixture.read(u"library.json"_s),
            QByteArray::fromStdString(json::write(boost::json::value(std::move(expected)), json::Style::pretty)));

        const auto reloaded = fixture.open();
        // Comparing the lists of keys checks the order as well, which a lookup of each key would
        // miss.
        QCOMPARE(reloaded->library().matches.keys(), store->library().matches.keys());
        for (const auto &entry : store->library().matches) {
            const MediaInfoPtr back = reloaded->library().matches.value(entry.key);
            // Both must be set or both null before the pointers are followed.
            QCOMPARE(bool(back), bool(entry.value));
            if (back)
                QCOMPARE(*back, *entry.value);
        }
        QCOMPARE(reloaded->library().scores, store->library().scores);
    }

    void insertionOrderSurvivesEditsAndReload()
    {
        StoreFixture fixture;
        auto store = fixture.open();
        for (const QString &id : {u"c"_s, u"a"_s, u"b"_s, u"d"_s})
            store->setMyRating(id, 1);
        // No value removes the entry. The order is now c, b, d; then "c" changes in place and "a"
        // comes back at the end, which gives c, b, d, a.
        store->setMyRating(u"a"_s, std::nullopt);
        store->setMyRating(u"c"_s, 2); // replacing keeps the place
        store->setMyRating(u"a"_s, 3); // re-adding goes last
        blockingWait(store->saveLibrary());
        const auto reloaded = fixture.open();
        QCOMPARE(reloaded->library().myRatings.keys(), (QStringList{u"c"_s, u"b"_s, u"d"_s, u"a"_s}));
        QCOMPARE(reloaded->library().myRatings.value(u"c"_s), 2);
    }

    void overlappingSavesEndWithTheLatestState()
    {
        StoreFixture fixture;
        auto store = fixture.open();
        // A large document keeps the first write busy while the others are requested.
        for (int i = 0; i < 20000; ++i)
            store->setScore(u"movie|title %1|"_s.arg(i), i);
        // The tasks are collected without waiting, so later saves are asked for while earlier ones
        // may still be running.
        std::vector<QCoro::Task<>> saves;
        for (int round = 0; round < 6; ++round) {
            store->setMyRating(u"round"_s, round);
            saves.push_back(store->saveLibrary());
        }
        for (auto &save : saves)
            blockingWait(std::move(save));
        const auto reloaded = fixture.open();
        // The last round set 5. An older state written after the newest one would leave a smaller
        // number here.
        QCOMPARE(reloaded->library().myRatings.value(u"round"_s), 5);
        QCOMPARE(reloaded->library().scores.size(), 20000);
        QCOMPARE(fixture.files(), QStringList{u"library.json"_s});
    }

    void failedSaveThrowsAndKeepsTheTarget()
    {
        StoreFixture fixture;
        auto store = fixture.open();
        store->setFolders({u"/m/first"_s});
        blockingWait(store->saveSettings());
        const QByteArray before = fixture.read(u"settings.json"_s);

        // A folder in the target's place makes the rename fail; the file it held is set aside.
        QVERIFY(QFile::rename(fixture.path(u"settings.json"_s), fixture.path(u"aside"_s)));
        // The folder is not empty, so a rename cannot replace it. The store met no such obstacle
        // when it loaded, so it has nothing to set aside and the save must fail.
        QVERIFY(QDir(fixture.dir.path()).mkpath(u"settings.json/blocker"_s));
        store->setFolders({u"/m/second"_s});
        // Without this flag the test would also pass if the save threw nothing, since the checks
        // in the handler would not run.
        bool failed = false;
        try {
            blockingWait(store->saveSettings());
        } catch (const FileSystemError &error) {
            failed = true;
            // Just the beginning is compared, as the rest depends on the system's own message.
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(u"Could not save settings.json: "_s), error.what());
        }
        QVERIFY(failed);
        QVERIFY(QFileInfo(fixture.path(u"settings.json/blocker"_s)).isDir());
        QCOMPARE(fixture.files(), (QStringList{u"aside"_s, u"settings.json"_s})); // no temporary file left
        QCOMPARE(store->settings().folders, QStringList{u"/m/second"_s}); // memory keeps the change

        // Once the obstacle is gone the next save goes through.
        QVERIFY(QDir(fixture.path(u"settings.json"_s)).removeRecursively());
        QVERIFY(QFile::rename(fixture.path(u"aside"_s), fixture.path(u"settings.json"_s)));
        QCOMPARE(fixture.read(u"settings.json"_s), before);
        // Nothing is set again before this save. The change that failed to reach the disk is still
        // in memory and must be written now.
        blockingWait(store->saveSettings());
        QCOMPARE(fixture.open()->settings().folders, QStringList{u"/m/second"_s});
    }

    // Saves never share a temporary file: two stores on one folder (as two processes would be)
    // saving at the same time all succeed, and the file is always one whole document.
    void concurrentSavesUseTheirOwnTemporaryFiles()
    {
        StoreFixture fixture;
        auto first = fixture.open();
        auto second = fixture.open();
        // The two stores use different keys, so a mixture of both would have 8000 scores or a
        // broken text.
        for (int i = 0; i < 4000; ++i) {
            first->setScore(u"movie|first %1|"_s.arg(i), i);
            second->setScore(u"movie|second %1|"_s.arg(i), i);
        }
        for (int round = 0; round < 20; ++round) {
            // Both saves are started before either is waited for, otherwise they would merely run
            // one after the other.
            auto a = first->saveLibrary();
            auto b = second->saveLibrary();
            blockingWait(std::move(a));
            blockingWait(std::move(b));
            const auto reloaded = fixture.open();
            QVERIFY(reloaded->loadReports().isEmpty());
            // Whichever rename comes last wins with its complete document, so the count is 4000 in
            // each round.
            QCOMPARE(reloaded->library().scores.size(), 4000);
        }
        QCOMPARE(fixture.files(), QStringList{u"library.json"_s});
    }

    // A temporary file left by a process that was killed mid-save goes with the next save of its
    // file; other files stay.
    void staleTemporaryFilesAreRemoved()
    {
        StoreFixture fixture;
        // The first two names fit the pattern of this file's temporary files: no middle part, or
        // 16 hex digits. "notes" does not fit, and the last name belongs to the settings, which
        // are not saved here.
        for (const QString &name : {u"library.json.tmp"_s, u"library.json.0123456789abcdef.tmp"_s,
                 u"library.json.notes.tmp"_s, u"settings.json.fedcba9876543210.tmp"_s})
            fixture.write(name, "partial");
        blockingWait(fixture.open()->saveLibrary());
        QCOMPARE(fixture.files(),
            (QStringList{u"library.json"_s, u"library.json.notes.tmp"_s, u"settings.json.fedcba9876543210.tmp"_s}));
    }

    // The data folder and every file the store writes into it are this user's alone, also a
    // folder that was there before with a wider mode.
    void filesAreTheUsersAlone_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("a new folder") << false;
        QTest::newRow("one open to all before") << true;
    }
    void filesAreTheUsersAlone()
    {
        QFETCH(bool, existing);
        StoreFixture fixture;
        const QString folder = fixture.path(u"made/data"_s);
        // Made in both cases. For the new folder just the last level is removed again, so the
        // store has to create "data" inside an existing "made".
        QVERIFY(QDir().mkpath(folder));
        // The mode is set explicitly because the one that mkpath gives depends on the umask of the
        // process.
        if (existing)
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        else
            QVERIFY(QDir(folder).rmdir(folder));
        // Filled in by hand because the store has to open a folder below the fixture's own.
        StoreOpening opening;
        opening.directory = folder;
        opening.vault = fixture.vault;
        auto store = blockingWait(Store::open(opening));
        // Checked before any save: opening is what creates or narrows the folder.
        QCOMPARE(modeOf(folder), 0700);
        store->setScore(u"k"_s, 1.0);
        blockingWait(store->saveLibrary());
        blockingWait(store->saveSettings());
        // Closes the first store before its file is changed behind its back.
        store.reset();

        // An original written by someone else with the usual mode is kept privately too.
        QFile original(folder + u"/library.json"_s);
        QVERIFY(original.open(QIODevice::WriteOnly | QIODevice::Truncate));
        original.write("{]");
        original.close();
        // Needed because writing into the existing file keeps the 0600 that the store gave it.
        // Without this the backup would be private anyway and the test would prove nothing.
        QVERIFY(::chmod(QFile::encodeName(original.fileName()).constData(), 0644) == 0);
        auto again = blockingWait(Store::open(opening));
        blockingWait(again->saveLibrary());

        // The backup is the damaged original moved aside, so its mode must have been narrowed from
        // 0644. The lock file is held to the same rule.
        for (const QString &name : {u"library.json"_s, u"settings.json"_s, u"library.json.bad"_s, u"vidarium.lock"_s}) {
            const QFileInfo info(folder + u'/' + name);
            QVERIFY2(info.isFile(), qPrintable(name));
            QCOMPARE(modeOf(info.filePath()), 0600);
        }
    }

    // Whatever else of the file cannot be read, its plain key is read on its own and moves.
    void plainKeyMovesToProtectedStorage_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("folders");
        // The spaces around the key are part of the row: the store must give the trimmed text.
        QTest::newRow("a whole file")
            << QByteArray(R"({"folders":["/m/a"],"tmdbKey":"  plain-secret-123 ","setupDone":true})")
            << QStringList{u"/m/a"_s};
        // The wrong type ends the ordinary reading before the key is reached, so the folders are
        // lost but the key must not be.
        QTest::newRow("a wrong-typed field before it")
            << QByteArray(R"({"folders":"x","tmdbKey":"plain-secret-123"})") << QStringList{};
        // No parser accepts this text, so the key has to be found without one, here with a space
        // before the colon.
        QTest::newRow("not JSON as a whole")
            << QByteArray(R"({"folders":["/m/a"], "tmdbKey" : "plain-secret-123", oops)") << QStringList{};
    }
    void plainKeyMovesToProtectedStorage()
    {
        VIDARIUM_REQUIRE_PRIVATE_KEYRING();
        QFETCH(QByteArray, document);
        QFETCH(QStringList, folders);
        StoreFixture fixture;
        fixture.write(u"settings.json"_s, document);
        auto store = fixture.open();
        // The key is in use right after loading. It leaves the file only with the save below.
        QCOMPARE(store->settings().tmdbKey, u"plain-secret-123"_s);

        blockingWait(store->saveSettings());
        QVERIFY(!fixture.read(u"settings.json"_s).contains("tmdbKey"));
        QVERIFY(!fixture.read(u"settings.json"_s).contains("plain-secret-123"));

        // The file no longer holds the key, so a restarted store can have it just from the vault.
        const auto restarted = fixture.open();
        QCOMPARE(restarted->settings().tmdbKey, u"plain-secret-123"_s);
        QCOMPARE(restarted->settings().folders, folders);
        QCOMPARE(blockingWait(fixture.vault->read()), std::optional<QString>(u"plain-secret-123"_s));

        // An empty key removes the stored one.
        restarted->setTmdbKey(QString());
        blockingWait(restarted->saveSettings());
        QVERIFY(!blockingWait(fixture.vault->read()));
        QVERIFY(fixture.open()->settings().tmdbKey.isEmpty());
    }

    void keyIsNeverWrittenInPlainText()
    {
        VIDARIUM_REQUIRE_PRIVATE_KEYRING();
        StoreFixture fixture;
        auto store = fixture.open();
        // The last part is easy to search for and would show up even if the key were written with
        // something around it.
        store->setTmdbKey(u"eyJhbGciOiJIUzI1NiJ9.secret-token"_s);
        blockingWait(store->saveSettings());
        blockingWait(store->saveLibrary());
        // Goes through whatever files are in the folder, so a copy under an unexpected name is
        // found too.
        for (const QString &name : fixture.files())
            QVERIFY2(!fixture.read(name).contains("secret-token"), qPrintable(name));
        // Shows that the key was really stored elsewhere and not just left out of the files.
        QCOMPARE(fixture.open()->settings().tmdbKey, store->settings().tmdbKey);
        blockingWait(fixture.vault->remove());
    }
};

VIDARIUM_TEST_MAIN(TestStoreSaves)
#include "tst_store_saves.moc"
