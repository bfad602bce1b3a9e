// The Library's edits called from JavaScript: each resolves to { ok, error, value }, on a library
// over a temporary data folder with a scripted provider.
#include "core/library/library_fixture.h"
#include "support/test_main.h"
#include "ui/library_tasks/library_tasks.h"

#include <QCoro/QCoroQml>
#include <QJSValueIterator>
#include <QQmlEngine>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// A library as the shell holds it, its tasks in a JavaScript engine as `tasks`.
struct TasksFixture {
    // Declaration order matters: the library is built from files, and tasks from the library.
    // Destruction runs the other way, so the engine goes before the tasks object that its scripts
    // refer to.
    LibraryFixture files;
    std::shared_ptr<Library> library = files.makeLibrary();
    LibraryTasks tasks{library};
    QQmlEngine engine;

    TasksFixture()
    {
        // newQObject would otherwise give a parentless object to the JavaScript garbage collector,
        // which would then delete a member of this struct.
        QQmlEngine::setObjectOwnership(&tasks, QQmlEngine::CppOwnership);
        engine.globalObject().setProperty(u"tasks"_s, engine.newQObject(&tasks));
    }

    ~TasksFixture()
    {
        // Undoes breakSaves, so that the temporary folder goes with the test.
        if (QFileInfo(files.data.path()).isFile()) {
            QFile::remove(files.data.path());
            QDir().mkpath(files.data.path());
        }
    }

    // Runs `tasks.<call>` and waits for what its `then` receives; undefined when it never resolves.
    QJSValue resolve(const QString &call)
    {
        QJSValue global = engine.globalObject();
        // A default QJSValue is undefined, which is the waiting state below. Resetting it and the
        // counter lets one test call resolve repeatedly without reading the outcome of the
        // previous call.
        global.setProperty(u"outcome"_s, QJSValue());
        global.setProperty(u"resolutions"_s, 0);
        // The call is pasted in as source text, so a syntax error or an exception thrown while
        // starting comes back here as an error value and not through the promise.
        const QJSValue started = engine.evaluate(u"tasks.%1.then(r => { outcome = r; ++resolutions; })"_s.arg(call));
        if (started.isError()) {
            qWarning() << started.toString();
            return {};
        }
        // Waiting runs the event loop, which the tasks need to make progress. The limit is ten
        // seconds.
        if (!QTest::qWaitFor([&] { return !global.property(u"outcome"_s).isUndefined(); }, 10000))
            return {};
        QCoreApplication::processEvents(); // a second resolution would be counted now
        // Two resolutions give undefined just as none does. Reading ok from undefined yields
        // false, so a caller that expects success fails at its first check.
        return global.property(u"resolutions"_s).toInt() == 1 ? global.property(u"outcome"_s) : QJSValue();
    }

    // The data folder becomes a plain file: every later save fails.
    void breakSaves()
    {
        // A failing QVERIFY returns from this helper only; the calling test carries on.
        QVERIFY(QDir(files.data.path()).removeRecursively());
        QFile blocker(files.data.path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    // Opens a second store over the same folder with a new, empty vault, so what the tests read
    // from it comes from the saved files and not from the memory of the running library.
    std::shared_ptr<Store> reopened() const
    {
        return blockingWait(Store::at(files.data.path(), std::make_shared<MemoryVault>()));
    }
};

// Sorted, so that comparisons do not depend on the order in which the script object lists its
// properties.
QStringList propertyNames(const QJSValue &object)
{
    QStringList names;
    QJSValueIterator it(object);
    while (it.hasNext()) {
        it.next();
        names << it.name();
    }
    names.sort();
    return names;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix _data supplies the rows for
// the one it is named after. With Q_OBJECT in a .cpp file, the moc output has to be included at
// the end.
class TestLibraryTasks : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, because QCoro's task type must be registered before a script can
    // call then() on it.
    void initTestCase() { QCoro::Qml::registerTypes(); }

    void successfulEditsResolveOkWithTheStoreChanged()
    {
        TasksFixture f;
        const QString media = f.files.path(u"Media"_s);
        QDir().mkpath(media);
        f.files.file(u"Media/Heat.1995.mkv"_s);
        f.files.provider->titles[u"Heat"_s] = title(u"tt0113277"_s, u"Heat"_s, 1995);
        const QString folder = u"'%1'"_s.arg(media);

        QJSValue outcome = f.resolve(u"addFolder(%1)"_s.arg(folder));
        // The value property must exist even when an edit has nothing to return; it is then
        // present but undefined.
        QCOMPARE(propertyNames(outcome), (QStringList{u"error"_s, u"ok"_s, u"value"_s}));
        QVERIFY(outcome.property(u"ok"_s).toBool());
        QCOMPARE(outcome.property(u"error"_s).toString(), QString());
        QVERIFY(outcome.property(u"value"_s).isUndefined());
        QCOMPARE(f.library->store().settings().folders, QStringList{media});
        QCOMPARE(f.library->groups().keys(), QStringList{u"movie|heat|1995"_s}); // its scan was waited for

        QVERIFY(f.resolve(u"setFolderStrict(%1, true)"_s.arg(folder)).property(u"ok"_s).toBool());
        QVERIFY(f.library->store().settings().strictFolders.contains(media));
        QVERIFY(f.resolve(u"setMyRating('tt0113277', 8)"_s).property(u"ok"_s).toBool());
        // The blanks around the key must be dropped: the check further down expects plain abc.
        QVERIFY(f.resolve(u"setTmdbKey('  abc  ')"_s).property(u"ok"_s).toBool());
        QVERIFY(f.resolve(u"completeSetup()"_s).property(u"ok"_s).toBool());
        QVERIFY(f.resolve(u"scan(true)"_s).property(u"ok"_s).toBool());

        const auto stored = f.reopened();
        QCOMPARE(stored->settings().strictFolders.values(), QStringList{media});
        QVERIFY(stored->settings().setupDone);
        QCOMPARE(f.library->store().settings().tmdbKey, u"abc"_s); // kept: completeSetup had no key
        QCOMPARE(stored->library().myRatings.value(u"tt0113277"_s), 8);

        // The group disappears with its folder, without a scan being asked for.
        QVERIFY(f.resolve(u"removeFolder(%1)"_s.arg(folder)).property(u"ok"_s).toBool());
        QVERIFY(f.reopened()->settings().folders.isEmpty());
        QVERIFY(f.library->groups().isEmpty());
    }

    void ratingsFromScript_data()
    {
        QTest::addColumn<QString>("argument");
        // The column type must match exactly, so the rows that clear pass std::optional<int>() and
        // not std::nullopt.
        QTest::addColumn<std::optional<int>>("stored");
        QTest::newRow("number") << u"7"_s << std::optional(7);
        QTest::newRow("ten") << u"10"_s << std::optional(10);
        QTest::newRow("zero clears") << u"0"_s << std::optional<int>();
        QTest::newRow("negative clears") << u"-2"_s << std::optional<int>();
        QTest::newRow("null clears") << u"null"_s << std::optional<int>();
        QTest::newRow("undefined clears") << u"undefined"_s << std::optional<int>();
        QTest::newRow("not a number clears") << u"NaN"_s << std::optional<int>();
    }

    void ratingsFromScript()
    {
        QFETCH(QString, argument);
        QFETCH(std::optional<int>, stored);
        TasksFixture f;
        // Stores a 5 first, so that the clearing rows have a rating to remove.
        QVERIFY(f.resolve(u"setMyRating('tt1', 5)"_s).property(u"ok"_s).toBool());
        const QJSValue outcome = f.resolve(u"setMyRating('tt1', %1)"_s.arg(argument));
        QVERIFY(outcome.property(u"ok"_s).toBool());
        QCOMPARE(f.library->myRating(u"tt1"_s), stored);
        // A cleared rating must be absent from the saved library, not stored as 0. For the
        // argument -2, find gives nullptr and stored is empty, so both sides are false.
        QCOMPARE(f.reopened()->library().myRatings.find(u"tt1"_s) != nullptr, stored.has_value());
    }

    void failedSavesResolveWithTheirText_data()
    {
        QTest::addColumn<QString>("call"); // FOLDER: a library folder that exists
        QTest::addColumn<QString>("failure");
        // Only the beginning of the message is compared; what follows the colon is left open.
        const QString settings = u"Could not save settings.json: "_s;
        QTest::newRow("add a folder") << u"addFolder(FOLDER)"_s << settings;
        QTest::newRow("strict folder") << u"setFolderStrict(FOLDER, true)"_s << settings;
        QTest::newRow("remove a folder") << u"removeFolder(FOLDER)"_s << settings;
        QTest::newRow("proposed folders") << u"addFolders([{ path: FOLDER, strict: true }])"_s << settings;
        QTest::newRow("key") << u"setTmdbKey('abc')"_s << settings;
        QTest::newRow("setup") << u"completeSetup('abc')"_s << settings;
        QTest::newRow("rating") << u"setMyRating('tt1', 3)"_s << u"Could not save library.json: "_s;
        QTest::newRow("scan") << u"scan(false)"_s << u"Could not save library.json: "_s;
    }

    void failedSavesResolveWithTheirText()
    {
        QFETCH(QString, call);
        QFETCH(QString, failure);
        TasksFixture f;
        const QString media = f.files.path(u"Media"_s);
        QDir().mkpath(media);
        f.files.file(u"Media/Heat.1995.mkv"_s);
        // Done after the fixture has made its library, so that the call under test is what runs
        // into the broken folder.
        f.breakSaves();
        // Turns addFolder(FOLDER) into a call with the quoted path. Rows without the placeholder
        // pass through unchanged.
        const QJSValue outcome = f.resolve(call.replace(u"FOLDER"_s, u"'%1'"_s.arg(media)));
        QVERIFY2(!outcome.property(u"ok"_s).toBool(), qPrintable(outcome.property(u"error"_s).toString()));
        QVERIFY2(outcome.property(u"error"_s).toString().startsWith(failure),
            qPrintable(outcome.property(u"error"_s).toString()));
        QVERIFY(outcome.property(u"value"_s).isUndefined());
    }

    void searchResolvesWithTheHits_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("hits"); // -1: the search fails
        QTest::newRow("found") << u"Heat"_s << 1;
        QTest::newRow("nothing") << u"Nonsense"_s << 0;
        QTest::newRow("service fails") << u"Broken"_s << -1;
    }

    void searchResolvesWithTheHits()
    {
        QFETCH(QString, query);
        QFETCH(int, hits);
        TasksFixture f;
        f.files.provider->titles[u"Heat"_s] = title(u"tt0113277"_s, u"Heat"_s, 1995);
        // Nonsense is neither a known title nor a failing query, so it gives a successful search
        // with no hits.
        f.files.provider->failing << u"Broken"_s;
        const QJSValue outcome = f.resolve(u"search('%1')"_s.arg(query));
        // Zero hits still count as ok, with an empty array as the value; only -1 expects a
        // failure.
        QCOMPARE(outcome.property(u"ok"_s).toBool(), hits >= 0);
        if (hits < 0) {
            QCOMPARE(outcome.property(u"error"_s).toString(), u"HTTP 503 for the search of Broken"_s);
            return;
        }
        const QJSValue list = outcome.property(u"value"_s);
        QVERIFY(list.isArray());
        QCOMPARE(list.property(u"length"_s).toInt(), hits);
        if (hits == 0)
            return;
        const QJSValue hit = list.property(0);
        QCOMPARE(hit.property(u"id"_s).toString(), u"tt0113277"_s);
        QCOMPARE(hit.property(u"title"_s).toString(), u"Heat"_s);
        QCOMPARE(hit.property(u"year"_s).toInt(), 1995);
        QCOMPARE(hit.property(u"kind"_s).toString(), u"movie"_s);
        // Fields without content arrive as null, not as undefined.
        QVERIFY(hit.property(u"posterUrl"_s).isNull());
        QVERIFY(hit.property(u"hint"_s).isNull());
    }

    void fixMatchTakesAHitAsSearchGaveIt()
    {
        TasksFixture f;
        QDir().mkpath(f.files.path(u"Media"_s));
        f.files.folder(u"Media"_s);
        f.files.file(u"Media/Hete.1995.mkv"_s); // misspelt: not identified
        f.files.provider->titles[u"Heat"_s] = title(u"tt0113277"_s, u"Heat"_s, 1995);
        blockingWait(f.library->scan());
        // The file must start out unidentified, or the match below would prove nothing.
        QVERIFY(!f.library->items().first().info);
        const QString key = u"movie|hete|1995"_s;

        // Assigning to the undeclared name hit creates a global, so the next script can pass the
        // very object that search delivered.
        f.engine.evaluate(u"tasks.search('Heat').then(r => { hit = r.value[0] })"_s);
        QTRY_VERIFY(f.engine.globalObject().property(u"hit"_s).isObject());
        const QJSValue outcome = f.resolve(u"fixMatch(['%1'], hit)"_s.arg(key));
        QVERIFY2(outcome.property(u"ok"_s).toBool(), qPrintable(outcome.property(u"error"_s).toString()));
        QCOMPARE(f.library->items().first().info->id, u"tt0113277"_s);
        const auto stored = f.reopened();
        // The match is saved under the group's key, and the same key is pinned.
        QCOMPARE(stored->library().matches.value(key)->title, u"Heat"_s);
        QVERIFY(stored->library().pinned.contains(key));
    }

    void trashFilesAnswersWhatStayed()
    {
        TasksFixture f;
        QDir().mkpath(f.files.path(u"Media"_s));
        f.files.folder(u"Media"_s);
        const QString moved = f.files.file(u"Media/Heat.1995.mkv"_s, MiB);
        const QString gone = f.files.file(u"Media/Ran.1985.mkv"_s, MiB);
        const QString stranger = f.files.path(u"Elsewhere.mkv"_s);
        QFile(stranger).open(QIODevice::WriteOnly);
        blockingWait(f.library->scan());
        QVERIFY(QFile::remove(gone)); // in the library, but it cannot be moved any more

        // The three-argument arg replaces all the markers in one pass, so a percent sign inside a
        // path is not taken for a marker.
        const QJSValue outcome = f.resolve(u"trashFiles(['%1', '%2', '%3'])"_s.arg(moved, gone, stranger));
        // Files that stay behind do not make the call fail: ok is true, and value maps each
        // remaining path to its reason.
        QVERIFY(outcome.property(u"ok"_s).toBool());
        const QJSValue failures = outcome.property(u"value"_s);
        QCOMPARE(propertyNames(failures), (QStringList{stranger, gone})); // sorted: Elsewhere, Media
        QVERIFY(failures.property(gone).toString().contains(gone));
        QCOMPARE(failures.property(stranger).toString(), u"Not a file of the library."_s);
        QVERIFY(!QFile::exists(moved));
        QVERIFY(QFile::exists(stranger)); // never handed to the trash
        // Ran stays listed although its file is gone, because only a file that was really moved
        // leaves the library.
        QCOMPARE(f.library->groups().keys(), QStringList{u"movie|ran|1985"_s});
    }

    // The discovery dialog's pairs: strict flags kept, a configured folder inside a new one
    // replaced by it, an entry without a path left out, and the scan waited for.
    void addFoldersTakesProposedPairs()
    {
        TasksFixture f;
        // folder() configures a library folder, here a strict one, while path() below only names a
        // location.
        const QString inner = f.files.folder(u"Media/Old"_s, true);
        const QString media = f.files.path(u"Media"_s);
        const QString shows = f.files.path(u"Shows"_s);
        QDir().mkpath(shows);
        f.files.file(u"Media/Old/Heat.1995.mkv"_s);
        f.files.provider->titles[u"Heat"_s] = title(u"tt0113277"_s, u"Heat"_s, 1995);

        const QJSValue outcome = f.resolve(
            u"addFolders([{ path: '%1', strict: false }, { strict: true }, { path: '%2', strict: true }])"_s.arg(
                media, shows));
        QVERIFY2(outcome.property(u"ok"_s).toBool(), qPrintable(outcome.property(u"error"_s).toString()));
        QCOMPARE(f.library->store().settings().folders, (QStringList{media, shows}));
        // Media was proposed as not strict and does not inherit the flag of the inner folder it
        // replaces, which leaves only Shows.
        QCOMPARE(f.library->store().settings().strictFolders.values(), QStringList{shows});
        QCOMPARE(f.library->groups().keys(), QStringList{u"movie|heat|1995"_s});
        const auto stored = f.reopened();
        QCOMPARE(stored->settings().folders, (QStringList{media, shows}));
        QVERIFY(!stored->settings().strictFolders.contains(inner));
    }
};

VIDARIUM_TEST_MAIN(TestLibraryTasks)
#include "tst_library_tasks.moc"
