// The edits the screens' view models make, as the pages call them, on a library over a temporary
// data folder with a scripted provider: what a successful edit stores, and what a failed save
// leaves behind: its reason in the screen's problem text, and the screen showing what is stored.
#include "core/library/library_fixture.h"
#include "failing_saves.h"
#include "support/test_main.h"
#include "ui/detail_dialog/detail_dialog_model.h"
#include "ui/fix_match_dialog/fix_match_model.h"
#include "ui/library_page/library_view_model.h"
#include "ui/settings_dialog/settings_dialog_model.h"
#include "ui/setup_page/setup_page_model.h"

#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString storedKey = u"0123456789abcdef0123456789abcdef"_s;

// The library page, a title's detail and fix-match dialogs, the setup page and the settings
// dialog, all on one library with a folder holding one identified film, rated 5, and a stored
// TMDB key.
struct Screens {
    LibraryFixture files;
    BrokenSaves saves{files.data.path()};
    QString media = files.folder(u"Media"_s);
    LibraryViewModel page;
    DetailDialogModel detail;
    FixMatchModel fixMatch;
    SetupPageModel setup;
    SettingsDialogModel settings;

    Screens()
    {
        files.provider->titles[u"Heat"_s] = title(u"tt0113277"_s, u"Heat"_s, 1995);
        files.provider->titles[u"Ran"_s] = title(u"tt0089881"_s, u"Ran"_s, 1985);
        files.file(u"Media/Heat.1995.mkv"_s);
        files.scan();
        blockingWait(files.library->setMyRating(u"tt0113277"_s, 5));
        blockingWait(files.library->setTmdbKey(storedKey));
        page.setLibrary(files.library.get());
        detail.setLibrary(files.library.get());
        detail.setIdentity(u"tt0113277"_s);
        detail.setOpen(true);
        fixMatch.setLibrary(files.library.get());
        setup.setLibrary(files.library.get());
        settings.setLibrary(files.library.get());
        settings.opened();
        settings.keyForm()->attach(settings.storedKey());
    }

    // What the screens show of the stored state, each model brought up to date first.
    QVariantList shown()
    {
        page.flush();
        detail.flush();
        return {page.folderChips(), page.countText(), detail.myRating(), detail.title(), settings.sourceText(),
            settings.storedKey(), files.library->setupDone(), files.library->store().settings().folders,
            files.library->store().library().pinned.values()};
    }

    std::shared_ptr<Store> reopened() const
    {
        return blockingWait(Store::at(files.data.path(), std::make_shared<MemoryVault>()));
    }
};

// One screen's edit: how it starts, which object tells its failure, and where the text shows.
struct Edit {
    std::function<void()> start;
    QObject *screen = nullptr; // its problemChanged tells each failure; none: the key form's line
    std::function<QString()> problem;
};

Edit edit(Screens &s, const QString &name)
{
    if (name == u"rescan")
        return {[&s] { s.page.scan(); }, &s.page, [&s] { return s.page.problem(); }};
    if (name == u"add a folder") {
        const QString more = s.files.path(u"More"_s);
        QDir().mkpath(more);
        return {[&s, more] { s.page.addFolder(more); }, &s.page, [&s] { return s.page.problem(); }};
    }
    if (name == u"remove a folder")
        return {[&s] { s.page.removeFolder(s.media); }, &s.page, [&s] { return s.page.problem(); }};
    if (name == u"strict folder")
        return {[&s] { s.page.setFolderStrict(s.media, true); }, &s.page, [&s] { return s.page.problem(); }};
    if (name == u"rating")
        return {[&s] { s.detail.rate(3); }, &s.detail, [&s] { return s.detail.problem(); }};
    if (name == u"rating cleared")
        return {[&s] { s.detail.rate(0); }, &s.detail, [&s] { return s.detail.problem(); }};
    if (name == u"setup")
        return {[&s] { s.setup.proceed(); }, &s.setup, [&s] { return s.setup.problem(); }};
    if (name == u"re-identify")
        return {[&s] { s.settings.reidentifyAll(); }, &s.settings, [&s] { return s.settings.problem(); }};
    if (name == u"fix match") {
        // Heat corrected to Ran, picked from the hits of a search for it.
        return {[&s] {
                    QVERIFY(s.fixMatch.openFor(u"tt0113277"_s));
                    s.fixMatch.setText(u"Ran"_s);
                    s.fixMatch.search();
                    QTRY_VERIFY(!s.fixMatch.loading() && s.fixMatch.hits().size() == 1);
                    s.fixMatch.pick(0);
                },
            nullptr, [&s] { return s.fixMatch.error(); }};
    }
    if (name == u"key removed") {
        // An emptied field removes the key without asking TMDB.
        return {[&s] {
                    s.settings.keyForm()->edit(QString());
                    s.settings.save();
                },
            nullptr, [&s] { return s.settings.keyForm()->status(); }};
    }
    return {};
}

} // namespace

class TestViewModelEdits : public QObject {
    Q_OBJECT

private slots:
    void successfulEditsAreStored()
    {
        Screens s;
        const QString shows = s.files.path(u"Shows"_s);
        s.files.file(u"Shows/Ran.1985.mkv"_s);

        s.page.addFolder(shows);
        QTRY_COMPARE(s.reopened()->settings().folders, (QStringList{s.media, shows}));
        QTRY_VERIFY(s.files.library->item(u"tt0089881"_s)); // its scan was waited for
        s.page.setFolderStrict(shows, true);
        QTRY_COMPARE(s.reopened()->settings().strictFolders.values(), QStringList{shows});
        s.detail.rate(8);
        QTRY_COMPARE(s.reopened()->library().myRatings.value(u"tt0113277"_s), 8);
        s.setup.proceed();
        QTRY_VERIFY(s.reopened()->settings().setupDone);
        QCOMPARE(s.files.library->store().settings().tmdbKey, storedKey); // kept: setup had no key
        s.settings.reidentifyAll();
        QVERIFY(s.files.library->scanning());
        QTRY_VERIFY(!s.files.library->scanning());
        QCOMPARE(s.files.provider->searchesFor(u"Heat"_s), 2);
        s.page.removeFolder(shows);
        QTRY_COMPARE(s.reopened()->settings().folders, QStringList{s.media});
        QTRY_VERIFY(!s.files.library->item(u"tt0089881"_s));

        for (const QString &problem : {s.page.problem(), s.detail.problem(), s.setup.problem(), s.settings.problem()})
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void ratings_data()
    {
        QTest::addColumn<int>("stars");
        QTest::addColumn<std::optional<int>>("stored");
        QTest::newRow("seven") << 7 << std::optional(7);
        QTest::newRow("ten") << 10 << std::optional(10);
        QTest::newRow("the current star clears it") << 0 << std::optional<int>();
        QTest::newRow("below one clears it") << -2 << std::optional<int>();
    }

    void ratings()
    {
        QFETCH(int, stars);
        QFETCH(std::optional<int>, stored);
        Screens s;
        s.detail.rate(stars);
        const auto inFile = [&] {
            const auto store = s.reopened(); // held while its rating is read
            const int *rating = store->library().myRatings.find(u"tt0113277"_s);
            return rating ? std::optional(*rating) : std::nullopt;
        };
        QTRY_COMPARE(inFile(), stored);
        s.detail.flush();
        QCOMPARE(s.detail.myRating(), stored.value_or(0));
        QVERIFY(s.detail.problem().isEmpty());
    }

    // Every edit whose save fails says why where its screen shows it, with the store's own text,
    // and its screen shows what is stored again: nothing looks done that was not saved. A second
    // failure with the same text is told again.
    void failedSavesAreToldAndUndone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("failure"); // its start
        const QString settings = u"Could not save settings.json: "_s;
        const QString library = u"Could not save library.json: "_s;
        QTest::newRow("rescan") << u"rescan"_s << library;
        QTest::newRow("add a folder") << u"add a folder"_s << settings;
        QTest::newRow("remove a folder") << u"remove a folder"_s << settings;
        QTest::newRow("strict folder") << u"strict folder"_s << settings;
        QTest::newRow("rating") << u"rating"_s << library;
        QTest::newRow("rating cleared") << u"rating cleared"_s << library;
        QTest::newRow("setup") << u"setup"_s << settings;
        QTest::newRow("re-identify") << u"re-identify"_s << library;
        QTest::newRow("fix match") << u"fix match"_s << library;
        QTest::newRow("key removed") << u"key removed"_s << settings;
    }

    void failedSavesAreToldAndUndone()
    {
        QFETCH(QString, name);
        QFETCH(QString, failure);
        Screens s;
        const QVariantList before = s.shown();
        const Edit e = edit(s, name);
        QVERIFY(e.start);
        std::optional<QSignalSpy> told;
        if (e.screen)
            told.emplace(e.screen, SIGNAL(problemChanged()));
        s.saves.breakNow();

        e.start();
        QTRY_VERIFY(!e.problem().isEmpty());
        QVERIFY2(e.problem().startsWith(failure), qPrintable(e.problem()));
        QCOMPARE(s.shown(), before);
        QVERIFY(!s.files.library->scanning()); // a folder edit whose save failed scans nothing

        if (!told)
            return;
        // Cleared as it starts, told as it fails.
        const qsizetype once = told->size();
        e.start();
        QTRY_VERIFY(told->size() >= once + 2 && !e.problem().isEmpty());
        QVERIFY2(e.problem().startsWith(failure), qPrintable(e.problem()));
        QCOMPARE(s.shown(), before);
    }

    // A scan that nobody on the page started (start-up's first) and whose final save fails is told
    // where the page's own edits are, once, and the scan has ended.
    void aFailedScanStartedElsewhereIsTold()
    {
        Screens s;
        QSignalSpy told(&s.page, &LibraryViewModel::problemChanged);
        QSignalSpy detailTold(&s.detail, &DetailDialogModel::problemChanged);
        s.saves.breakNow();
        s.files.library->startScan();
        QTRY_VERIFY(!s.page.problem().isEmpty());
        QVERIFY2(s.page.problem().startsWith(u"Could not save library.json: "_s), qPrintable(s.page.problem()));
        QCOMPARE(told.size(), 1);
        QVERIFY(!s.files.library->scanning());
        QCOMPARE(detailTold.size(), 0); // the page tells it, not every screen
    }
};

VIDARIUM_TEST_MAIN(TestViewModelEdits)
#include "tst_view_model_edits.moc"
