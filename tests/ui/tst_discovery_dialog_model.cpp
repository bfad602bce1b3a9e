// The discovery dialog's texts, and its states on folder trees made by the test with a scripted
// provider: running, failed, nothing found, the results with their check boxes, and a run that
// ends after the dialog closed or opened again.
#include "discovery_tree.h"
#include "failing_saves.h"
#include "support/test_main.h"
#include "ui/discovery_dialog/discovery_dialog_model.h"
#include "ui/discovery_dialog/discovery_text.h"

#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Reads one role from every row, top to bottom, through data() as a view does, and turns each
// value into text. Booleans come back as "true" and "false", which is what the checks of
// StrictRole and CheckedRole compare with.
QStringList column(const DiscoveryDialogModel &model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row), role).toString();
    return values;
}

// Keeps the event loop turning until the state leaves Running, for at most 20 seconds, and returns
// false on a timeout. Failed and NothingFound end the wait as well as Results, so callers check
// the state next. A model that was not started returns at once.
bool waitForEnd(const DiscoveryDialogModel &model)
{
    return QTest::qWaitFor([&] { return model.state() != DiscoveryDialogModel::Running; }, 20000);
}

} // namespace

// The tests of the texts call plain functions with rows of data. The others build a DiscoveryTree,
// start a model on it, wait for the run and read the rows. The tree is declared before the model,
// so the model is destroyed first, while the library it was given still exists.
class TestDiscoveryDialogModel : public QObject {
    Q_OBJECT

private slots:
    // The values of DiscoveryProgress stand in the order phase, folders searched, videos found,
    // titles checked, titles to check. The last one picks the wording: above zero the line counts
    // titles and there is a fraction; at zero it counts folders and the fraction is -1, meaning
    // none is known.
    void progressLine_data()
    {
        QTest::addColumn<DiscoveryProgress>("progress");
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("fraction");
        QTest::newRow("before the 50th folder")
            << DiscoveryProgress{u"Starting…"_s} << u"0 folders searched, 0 videos found"_s << -1.0;
        QTest::newRow("searching") << DiscoveryProgress{u"Searching folders…"_s, 150, 12}
                                   << u"150 folders searched, 12 videos found"_s << -1.0;
        // The expected fraction is written 5.0 / 12, about 0.417, because 5 / 12 in whole numbers
        // would be 0.
        QTest::newRow("checking") << DiscoveryProgress{u"Checking titles…"_s, 0, 340, 5, 12}
                                  << u"5 of 12 possible titles checked (340 videos found)"_s << 5.0 / 12;
        // The phase says titles are being checked, but there are none to check. The line falls
        // back to folders, which shows that the number of titles decides and not the phase, and -1
        // is expected in place of a division by zero.
        QTest::newRow("nothing to check") << DiscoveryProgress{u"Checking titles…"_s, 0, 57, 0, 0}
                                          << u"0 folders searched, 57 videos found"_s << -1.0;
        QTest::newRow("checked all") << DiscoveryProgress{u"Checking titles…"_s, 0, 8, 3, 3}
                                     << u"3 of 3 possible titles checked (8 videos found)"_s << 1.0;
    }
    void progressLine()
    {
        QFETCH(DiscoveryProgress, progress);
        QFETCH(QString, line);
        QFETCH(double, fraction);
        QCOMPARE(discovery_dialog::progressLine(progress), line);
        QCOMPARE(discovery_dialog::progressFraction(progress), fraction);
    }

    // One count feeds both texts. Only exactly 1 takes the singular: 0 is plural, and 11 is there
    // to catch a rule that looks at the last digit alone.
    void countedTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("addButton");
        QTest::newRow("0") << 0 << u"Found 0 folders with movies or TV shows:"_s << u"Add 0 folders"_s;
        QTest::newRow("1") << 1 << u"Found 1 folder with movies or TV shows:"_s << u"Add 1 folder"_s;
        QTest::newRow("2") << 2 << u"Found 2 folders with movies or TV shows:"_s << u"Add 2 folders"_s;
        QTest::newRow("11") << 11 << u"Found 11 folders with movies or TV shows:"_s << u"Add 11 folders"_s;
    }
    void countedTexts()
    {
        QFETCH(int, count);
        QFETCH(QString, header);
        QFETCH(QString, addButton);
        QCOMPARE(discovery_dialog::header(count), header);
        QCOMPARE(discovery_dialog::addButton(count), addButton);
    }

    // Up to four titles are joined in full. From the fifth on, the first four stay and the rest
    // become a number: seven titles give A, B, C, D and 7 - 4 = 3 more. An empty list gives an
    // empty line.
    void titlesLine_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{u"Alien"_s} << u"Alien"_s;
        QTest::newRow("four, no tail") << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << u"A, B, C, D"_s;
        QTest::newRow("five") << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s} << u"A, B, C, D and 1 more"_s;
        QTest::newRow("six") << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s}
                             << u"A, B, C, D and 2 more"_s;
        QTest::newRow("seven") << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s}
                               << u"A, B, C, D and 3 more"_s;
    }
    void titlesLine()
    {
        QFETCH(QStringList, titles);
        QFETCH(QString, line);
        QCOMPARE(discovery_dialog::titlesLine(titles), line);
    }

    // The cases have an order of precedence. A folder in the library says so whatever else is
    // true; then any other videos are counted, strict or not; then a strict folder without others
    // tells of new files; what remains holds only movies and TV.
    void statusLine_data()
    {
        QTest::addColumn<bool>("strict");
        QTest::addColumn<int>("media");
        QTest::addColumn<int>("other");
        QTest::addColumn<bool>("inLibrary");
        QTest::addColumn<QString>("line");
        // Strict and with two other videos, this folder would fit another line too, so the row
        // shows that being in the library is asked first.
        QTest::newRow("in the library, before everything") << true << 4 << 2 << true << u"Already in your library"_s;
        QTest::newRow("only movies") << false << 7 << 0 << false << u"Only movies/TV · 7 files"_s;
        QTest::newRow("others hidden") << true << 5 << 3 << false
                                       << u"5 movie/TV files · 3 other videos will be hidden"_s;
        QTest::newRow("others, not strict")
            << false << 5 << 1 << false << u"5 movie/TV files · 1 other videos will be hidden"_s;
        // The strict flag changes the text only here, where there are no other videos to count.
        // The same numbers without it would give the "Only movies/TV" line.
        QTest::newRow("catch-all folder")
            << true << 2 << 0 << false << u"2 movie/TV files · new non-movie files will be hidden"_s;
    }
    void statusLine()
    {
        QFETCH(bool, strict);
        QFETCH(int, media);
        QFETCH(int, other);
        QFETCH(bool, inLibrary);
        QFETCH(QString, line);
        // The struct is filled by position, and the two counts are neighbours. If its fields
        // change places this may still compile, and only the numbers in the expected lines would
        // tell.
        QCOMPARE(discovery_dialog::statusLine(DiscoveredFolder{u"/m"_s, strict, media, other, {}, inLibrary}), line);
    }

    void fixedTexts()
    {
        QCOMPARE(DiscoveryDialogModel::note(),
            u"Home videos, screen recordings and tutorials are left out.\n"
            u"Your computer may ask for permission to access some folders."_s);
        QCOMPARE(DiscoveryDialogModel::emptyText(),
            u"No folders with recognisable movies or TV shows were found.\n"
            u"You can still add folders by hand with \"Add folder\"."_s);
        // The error's own text follows the prefix unchanged, with its quotes and backslash.
        QCOMPARE(discovery_dialog::failure(u"Exists failed, path = 'D:\\'"_s),
            u"Search failed: Exists failed, path = 'D:\\'"_s);
    }

    void runFollowsProgressThenOffersTheFolders()
    {
        DiscoveryTree f;
        DiscoveryDialogModel model;
        QList<std::tuple<QString, QString, double>> shown;
        // Connected before the run starts, because the first record is told while open() is still
        // running and is checked right after it. The getters are read inside the handler, so the
        // model must have its new values in place before it emits.
        connect(&model, &DiscoveryDialogModel::progressChanged, &model, [&] {
            shown.append({model.phase(), model.progressText(), model.progress()});
        });
        f.open(model, f.root);
        QCOMPARE(model.state(), DiscoveryDialogModel::Running);
        // value(0) gives an empty record when nothing was told, so the comparison fails with a
        // message instead of reading past the end of the list.
        QCOMPARE(shown.value(0), std::make_tuple(u"Starting…"_s, u"0 folders searched, 0 videos found"_s, -1.0));
        QVERIFY(waitForEnd(model));
        QCOMPARE(model.state(), DiscoveryDialogModel::Results);

        // Every record reached the dialog: the search's at the 50th folder, the check's at its
        // start and after every title.
        QVERIFY(std::any_of(shown.begin(), shown.end(), [](const auto &record) {
            return std::get<0>(record) == u"Searching folders…"_s
                && std::get<1>(record).startsWith(u"50 folders searched, "_s) && std::get<2>(record) == -1.0;
        }));
        // The check's records in order, each once (one may be told twice when titles end together).
        QList<std::tuple<QString, QString, double>> checks;
        // Only neighbours are compared. A record told twice in a row counts once, but a count that
        // went back to an earlier number would stay in the list and break the size check below.
        for (const auto &record : std::as_const(shown)) {
            if (std::get<0>(record) == u"Checking titles…"_s && (checks.isEmpty() || checks.last() != record))
                checks << record;
        }
        // Five titles give six records, 0 of 5 to 5 of 5. The size is checked first because the
        // loop indexes the list directly; i = 2, for example, expects "2 of 5 possible titles
        // checked (8 videos found)" and 0.4.
        QCOMPARE(checks.size(), 6);
        for (int i = 0; i <= 5; ++i) {
            QCOMPARE(checks[i],
                std::make_tuple(
                    u"Checking titles…"_s, u"%1 of 5 possible titles checked (8 videos found)"_s.arg(i), i / 5.0));
        }

        QCOMPARE(model.headerText(), u"Found 3 folders with movies or TV shows:"_s);
        // The order of the rows matters for the rest of the test, which addresses them by number:
        // 0 is Films, 1 is Shows and 2 is Old.
        QCOMPARE(column(model, DiscoveryDialogModel::PathRole),
            (QStringList{f.root + u"/Films"_s, f.root + u"/Shows"_s, f.root + u"/Old"_s}));
        QCOMPARE(column(model, DiscoveryDialogModel::TitlesRole),
            (QStringList{u"Alien, Heat, Zodiac"_s, u"Breaking Bad"_s, u"Jaws"_s}));
        QCOMPARE(column(model, DiscoveryDialogModel::StatusRole),
            (QStringList{u"Only movies/TV · 3 files"_s, u"2 movie/TV files · 1 other videos will be hidden"_s,
                u"Already in your library"_s}));
        // Of the three, only Shows holds a video that is neither movie nor TV, and only Shows is
        // strict. The flag travels with the path into the result of add() below.
        QCOMPARE(column(model, DiscoveryDialogModel::StrictRole), (QStringList{u"false"_s, u"true"_s, u"false"_s}));
        // New folders start ticked; the one in the library does not, and cannot be ticked.
        QCOMPARE(column(model, DiscoveryDialogModel::CheckedRole), (QStringList{u"true"_s, u"true"_s, u"false"_s}));
        // The button counts ticked rows, not rows: three folders are listed and two are ticked.
        QCOMPARE(model.addText(), u"Add 2 folders"_s);
        model.setChecked(2, true);
        QCOMPARE(model.data(model.index(2), DiscoveryDialogModel::CheckedRole), false);
        QCOMPARE(model.addText(), u"Add 2 folders"_s);

        // The spy starts after the refused tick of row 2, so it counts just the two changes that
        // follow, one signal for each.
        QSignalSpy rowChanges(&model, &QAbstractItemModel::dataChanged);
        model.setChecked(0, false);
        model.setChecked(1, false);
        QCOMPARE(rowChanges.size(), 2);
        QVERIFY(!model.canAdd());
        QCOMPARE(model.addText(), u"Add 0 folders"_s);
        model.setChecked(1, true);
        QVERIFY(model.canAdd());
        QCOMPARE(model.addText(), u"Add 1 folder"_s);
        // Row 1 was ticked again before row 0, yet the result below has Films first: add() goes by
        // the rows and not by the order of ticking.
        model.setChecked(0, true);

        // The pairs in the rows' order, each with its strict flag; adding closes, then the library
        // takes them and scans.
        const QVariantList chosen = model.add();
        // QVariantMap compares by key and value. The joined paths are wrapped in QString so that
        // the variant holds a plain string, whatever type the + yields.
        QCOMPARE(chosen,
            (QVariantList{QVariantMap{{u"path"_s, QString(f.root + u"/Films"_s)}, {u"strict"_s, false}},
                QVariantMap{{u"path"_s, QString(f.root + u"/Shows"_s)}, {u"strict"_s, true}}}));
        // The dialog closes before add() returns, while saving and scanning go on behind it. That
        // is why the library is checked with waiting macros from here on.
        QCOMPARE(model.state(), DiscoveryDialogModel::Closed);
        const Library &library = *f.files.library;
        // The folder that was already stored keeps its place, and the new ones follow in the order
        // of the rows.
        QTRY_COMPARE(library.store().settings().folders,
            (QStringList{f.root + u"/Old"_s, f.root + u"/Films"_s, f.root + u"/Shows"_s}));
        QCOMPARE(library.store().settings().strictFolders.values(), QStringList{f.root + u"/Shows"_s});
        // The item is asked for together with scanning(), because scanning() alone is also false
        // before the scan has begun.
        QTRY_VERIFY(!library.scanning() && f.files.library->item(u"tt1979"_s));
        QVERIFY(model.problem().isEmpty());
    }

    // Adding outlives the dialog: a save that fails is told through `problem` (for the library
    // page), and the folders stay as stored.
    void aFailedAddIsTold()
    {
        DiscoveryTree f;
        BrokenSaves saves(f.files.data.path());
        DiscoveryDialogModel model;
        f.open(model, f.root);
        QVERIFY(waitForEnd(model));
        QCOMPARE(model.state(), DiscoveryDialogModel::Results);
        QSignalSpy told(&model, &DiscoveryDialogModel::problemChanged);
        // Saving must still work until the results are in: the check saves at its end, and a
        // failure there would end the run as Failed with nothing to add.
        saves.breakNow();

        // The chosen folders are returned although saving them fails later, so the return value
        // does not say that they were stored.
        QCOMPARE(model.add().size(), 2);
        QTRY_VERIFY(!model.problem().isEmpty());
        QVERIFY2(model.problem().startsWith(u"Could not save settings.json: "_s), qPrintable(model.problem()));
        // One failed save tells its problem once. The checks after it make sure that neither the
        // folders nor the strict flags changed and that no scan was started.
        QCOMPARE(told.size(), 1);
        QCOMPARE(f.files.library->store().settings().folders, QStringList{f.root + u"/Old"_s});
        QVERIFY(f.files.library->store().settings().strictFolders.values().isEmpty());
        QVERIFY(!f.files.library->scanning());
    }

    void everyProposalInTheLibraryLeavesNothingToAdd()
    {
        DiscoveryTree f;
        // With this folder added, all three proposals count as in the library, Films and Shows
        // too, which start ticked in the plain tree.
        f.files.folder(u"tree"_s);
        DiscoveryDialogModel model;
        f.open(model, f.root);
        QVERIFY(waitForEnd(model));
        // Found but already known is still Results and not NothingFound: the rows are shown, and
        // only the adding is blocked.
        QCOMPARE(model.state(), DiscoveryDialogModel::Results);
        QCOMPARE(column(model, DiscoveryDialogModel::CheckedRole), (QStringList{u"false"_s, u"false"_s, u"false"_s}));
        QCOMPARE(model.addText(), u"Add 0 folders"_s);
        QVERIFY(!model.canAdd());
        QVERIFY(model.add().isEmpty());
    }

    // Without roots of its own the dialog searches the folders the environment names (the demo's
    // temporary home), never the machine's.
    void environmentNamesTheRoots()
    {
        DiscoveryTree f;
        // Two roots are joined with the platform's list separator. The second is a folder this
        // test does not create, and the three proposals below show that it does not spoil the
        // search of the first.
        qputenv(
            "VIDARIUM_DISCOVERY_ROOTS", QFile::encodeName(f.root + QDir::listSeparator() + f.files.path(u"none"_s)));
        DiscoveryDialogModel model;
        // The model is set up by hand because f.open() also hands it roots, and roots of its own
        // would keep it from asking the environment.
        model.setLibrary(f.files.library.get());
        model.start();
        // Unset at once so that later tests do not inherit it. This works only because start()
        // reads the variable before it returns.
        qunsetenv("VIDARIUM_DISCOVERY_ROOTS");
        QVERIFY(waitForEnd(model));
        QCOMPARE(model.state(), DiscoveryDialogModel::Results);
        QCOMPARE(model.rowCount(), 3);
    }

    void nothingFound()
    {
        DiscoveryTree f;
        // The size is what keeps this file out: another test below uses the same name at the
        // helper's default size, and there its title is checked.
        f.files.file(u"small/Heat.1995.mkv"_s, 20 * MiB); // never looked up
        DiscoveryDialogModel model;
        f.open(model, f.files.path(u"small"_s));
        QVERIFY(waitForEnd(model));
        QCOMPARE(model.state(), DiscoveryDialogModel::NothingFound);
        QCOMPARE(model.rowCount(), 0);
        // The provider was asked nothing, so the result is empty because the file was left out and
        // not because a lookup had no hit.
        QVERIFY(f.files.provider->searches.isEmpty());
    }

    void failureShowsTheErrorsText()
    {
        DiscoveryTree f;
        QString expected;
        {
            // The data folder becomes a plain file: the save at the end of the check fails.
            QVERIFY(QDir(f.files.data.path()).removeRecursively());
            // The scope closes the file before the discovery runs, but the file itself stays on
            // disk in the folder's place. Every save below that path then fails.
            QFile blocker(f.files.data.path());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            try {
                // The same save is made to fail here first, to learn the text that the dialog has
                // to show; it depends on the system and cannot be written into the test.
                blockingWait(f.files.store->saveLibrary());
            } catch (const std::exception &error) {
                expected = QString::fromUtf8(error.what());
            }
        }
        // Without this check a save that succeeded would leave the text empty, and the comparison
        // below would expect the bare prefix.
        QVERIFY(!expected.isEmpty());
        DiscoveryDialogModel model;
        f.open(model, f.root);
        QVERIFY(waitForEnd(model));
        QCOMPARE(model.state(), DiscoveryDialogModel::Failed);
        QCOMPARE(model.errorText(), u"Search failed: "_s + expected);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.add().isEmpty());
        // The file has to go first, because mkpath() cannot make a folder where a file of that
        // name stands.
        QFile::remove(f.files.data.path());
        QDir().mkpath(f.files.data.path());
    }

    // Closed during the check: the discovery stops, its empty answer is dropped, nothing is added.
    void closingCancels()
    {
        DiscoveryTree f;
        // The delay keeps the first lookups under way long enough for close() to arrive in the
        // middle of the check.
        f.files.provider->delayMs = 150;
        DiscoveryDialogModel model;
        f.open(model, f.root);
        QTRY_COMPARE_WITH_TIMEOUT(model.phase(), u"Checking titles…"_s, 20000);
        // A QPointer turns null when its object is destroyed, so it can tell the end of the
        // cancelled run. A plain pointer would be left dangling.
        const QPointer<Discovery> discovery = model.discovery();
        QVERIFY(discovery);
        model.close();
        // Cancelling takes effect at once, but the object lives on until the lookups already sent
        // have come back.
        QVERIFY(discovery->isCancelled());
        QTRY_VERIFY_WITH_TIMEOUT(!discovery, 20000); // its run ended
        QCOMPARE(model.state(), DiscoveryDialogModel::Closed);
        QCOMPARE(model.rowCount(), 0);
        // Four lookups were under way and finished; the fifth title was never taken.
        int neverAsked = 0;
        // Which title comes last is not fixed, so the test counts the titles that were never
        // searched instead of naming one.
        for (const QString &name : {u"Alien"_s, u"Heat"_s, u"Zodiac"_s, u"Breaking Bad"_s, u"Jaws"_s})
            neverAsked += f.files.provider->searchesFor(name) == 0 ? 1 : 0;
        QCOMPARE(neverAsked, 1);
        QCOMPARE(f.files.library->store().settings().folders, QStringList{f.root + u"/Old"_s});
    }

    // Opened again while the first run still waits for its lookups: the first run's late answer
    // (empty, as cancelled) does not end the second opening.
    void anEarlierOpeningsAnswerIsDropped()
    {
        DiscoveryTree f;
        f.files.provider->delayMs = 300;
        // One file means one lookup, which holds the first run open for about 300 ms.
        f.files.file(u"one/Heat.1995.mkv"_s);
        DiscoveryDialogModel model;
        f.open(model, f.files.path(u"one"_s));
        QTRY_COMPARE_WITH_TIMEOUT(model.phase(), u"Checking titles…"_s, 20000);
        const QPointer<Discovery> first = model.discovery();
        model.setRoots({f.root}); // five titles, four at a time: two rounds of lookups
        // start() without close() in between cancels the earlier run by itself. The new run needs
        // two rounds of 300 ms, so it is still Running when the first one, with less than 300 ms
        // to go, has ended.
        model.start();
        QVERIFY(first->isCancelled());
        QTRY_VERIFY_WITH_TIMEOUT(!first, 20000);
        QCOMPARE(model.state(), DiscoveryDialogModel::Running);
        QVERIFY(waitForEnd(model));
        QCOMPARE(model.state(), DiscoveryDialogModel::Results);
        // Three rows are the result of the second root; the first had a single folder with one
        // film.
        QCOMPARE(model.rowCount(), 3);
    }
};

VIDARIUM_TEST_MAIN(TestDiscoveryDialogModel)
#include "tst_discovery_dialog_model.moc"
