// The poster wall's model on a library over a temporary folder with a scripted provider: after every
// notification its rows equal a fresh filter and sort of all items, reached by inserts, removes,
// moves and dataChanged alone, with Qt's model tester watching every signal.
#include "core/library/library_fixture.h"
#include "support/test_main.h"
#include "ui/library_page/library_view_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Eight files: seven titles once identified (two Heats merge), one not found and one failing.
void fillMedia(LibraryFixture &f)
{
    f.folder(u"Media"_s);
    for (const QString &name : {u"The Abyss (1989).mkv"_s, u"Heat.1995.mkv"_s, u"Heat (1996).avi"_s,
             u"Unknown Thing.mkv"_s, u"Broken One.mkv"_s, u"A Quiet Place (2018).mkv"_s, u"Zodiac.2007.mkv"_s})
        f.file(u"Media/"_s + name);
    for (const QString &name : {u"Show.S01E02.mkv"_s, u"Show.S01E01.mkv"_s})
        f.file(u"Media/Show/"_s + name);
    MediaInfo abyss = title(u"tt1"_s, u"The Abyss"_s, 1989);
    abyss.ratings << std::pair{u"IMDb"_s, 7.6};
    MediaInfo heat = title(u"tt2"_s, u"Heat"_s, 1995);
    heat.ratings << std::pair{u"IMDb"_s, 8.3};
    f.provider->titles[u"The Abyss"_s] = abyss;
    f.provider->titles[u"Heat"_s] = heat;
    f.provider->titles[u"A Quiet Place"_s] = title(u"tt3"_s, u"A Quiet Place"_s, 2018);
    f.provider->titles[u"Show"_s] = title(u"tt4"_s, u"Show"_s, std::nullopt, MediaKind::series);
    f.provider->titles[u"Zodiac"_s] = title(u"tt5"_s, u"Zodiac"_s, 2007);
    f.provider->failing << u"Broken One"_s;
    f.provider->delayMs = 5; // lookups end one by one, each with its own notification
}

// What the rows must be for this view state: the pure visible list of all items.
QStringList expected(Library &library, const LibraryViewModel &model)
{
    QStringList ids;
    const auto rows = library_page::visibleRows(library.items(), library_page::Filter(model.filter()), model.query(),
        library_page::Sort(model.sortIndex()), [&](const QString &id) { return library.myRating(id); });
    for (const library_page::Row &row : rows)
        ids << row.item.identity();
    return ids;
}

struct Watched {
    LibraryViewModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QSignalSpy resets{&model, &QAbstractItemModel::modelAboutToBeReset};
    QSignalSpy moves{&model, &QAbstractItemModel::rowsMoved};
    QSignalSpy layouts{&model, &QAbstractItemModel::layoutAboutToBeChanged};
    QStringList mismatches; // a notification after which the rows were wrong

    explicit Watched(Library &library)
    {
        model.setLibrary(&library);
        // After the model's own handler: apply at once and compare.
        QObject::connect(&library, &Library::changed, &model, [this, &library] {
            model.flush();
            if (model.identities() != expected(library, model))
                mismatches << model.identities().join(u", "_s);
        });
    }
};

} // namespace

class TestLibraryViewModel : public QObject {
    Q_OBJECT

private slots:
    void viewStateHoldsThroughAScan_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("final");
        QTest::newRow("all by title") << 0 << 0 << QString()
                                      << QStringList{u"tt1"_s, u"movie|broken one|"_s, u"tt2"_s, u"tt3"_s, u"tt4"_s,
                                             u"movie|unknown thing|"_s, u"tt5"_s};
        QTest::newRow("movies by year") << 1 << 1 << QString() << QStringList{u"tt3"_s, u"tt5"_s, u"tt2"_s, u"tt1"_s};
        QTest::newRow("tv") << 2 << 0 << QString() << QStringList{u"tt4"_s};
        QTest::newRow("unrecognised by modified")
            << 3 << 2 << QString() << QStringList{u"movie|broken one|"_s, u"movie|unknown thing|"_s};
        QTest::newRow("rating, search") << 0 << 3 << u"h"_s
                                        << QStringList{u"tt2"_s, u"tt1"_s, u"tt4"_s, u"movie|unknown thing|"_s};
        QTest::newRow("my rating") << 0 << 4 << u"a"_s << QStringList{u"tt1"_s, u"tt2"_s, u"tt3"_s, u"tt5"_s};
    }
    void viewStateHoldsThroughAScan()
    {
        QFETCH(int, filter);
        QFETCH(int, sort);
        QFETCH(QString, query);
        QFETCH(QStringList, final);
        LibraryFixture f;
        fillMedia(f);
        Watched w(*f.library);
        w.model.setFilter(filter);
        w.model.setSort(sort);
        w.model.setQuery(query);

        f.scan();
        QCoreApplication::processEvents();
        QVERIFY2(w.mismatches.isEmpty(), qPrintable(w.mismatches.join(u'\n')));
        QCOMPARE(w.model.identities(), final);
        QCOMPARE(w.model.filter(), filter);
        QCOMPARE(w.model.sortIndex(), sort);
        QCOMPARE(w.model.query(), query);
        QCOMPARE(w.resets.size(), 0);
        QCOMPARE(w.layouts.size(), 0);
        QCOMPARE(w.model.count(), 7);

        // A rescan finds everything as it was: the rows stand still.
        w.moves.clear();
        QSignalSpy removes(&w.model, &QAbstractItemModel::rowsRemoved);
        f.scan();
        QCoreApplication::processEvents();
        QCOMPARE(w.model.identities(), final);
        QCOMPARE(removes.size() + w.moves.size(), 0);
        QCOMPARE(w.resets.size(), 0);
    }

    void rowsOfIdentifiedTitlesMoveRatherThanGo()
    {
        LibraryFixture f;
        fillMedia(f);
        Watched w(*f.library);
        // Each card of the pending wall, held as the grid holds its delegates.
        QList<QPersistentModelIndex> held;
        QStringList heldTitles;
        QObject::connect(&w.model, &QAbstractItemModel::rowsInserted, &w.model, [&] {
            if (!held.isEmpty())
                return;
            for (int row = 0; row < w.model.rowCount(); ++row) {
                held << QPersistentModelIndex(w.model.index(row));
                heldTitles << w.model.index(row).data(LibraryViewModel::TitleRole).toString();
            }
        });
        f.scan();
        QCoreApplication::processEvents();
        QVERIFY2(w.mismatches.isEmpty(), qPrintable(w.mismatches.join(u'\n')));
        QCOMPARE(w.resets.size(), 0);
        QCOMPARE(held.size(), 8); // both Heats, all pending
        QVERIFY(w.moves.size() > 0);
        int kept = 0;
        for (qsizetype i = 0; i < held.size(); ++i) {
            if (!held[i].isValid())
                continue; // the Heat merged into the other
            ++kept;
            QCOMPARE(held[i].data(LibraryViewModel::TitleRole).toString(), heldTitles[i]);
        }
        QCOMPARE(kept, 7);
        const QModelIndex abyss = w.model.index(int(w.model.identities().indexOf(u"tt1"_s)));
        QCOMPARE(abyss.data(LibraryViewModel::SubtitleRole).toString(), u"1989 · Movie"_s);
        QCOMPARE(abyss.data(LibraryViewModel::RatingRole).toDouble(), 7.6);
        QVERIFY(!abyss.data(LibraryViewModel::MyRatingRole).isValid());
        QCOMPARE(abyss.data(LibraryViewModel::StatusRole).toString(), u"matched"_s);
        QCOMPARE(abyss.data(LibraryViewModel::AccessibleNameRole).toString(), u"The Abyss, 1989 · Movie, IMDb 7.6"_s);
        QVERIFY(!abyss.data(LibraryViewModel::PendingRole).toBool());
        const QModelIndex show = w.model.index(int(w.model.identities().indexOf(u"tt4"_s)));
        QCOMPARE(show.data(LibraryViewModel::FileCountRole).toInt(), 2);
        QCOMPARE(show.data(LibraryViewModel::KindRole).toString(), u"series"_s);
        QVERIFY(!show.data(LibraryViewModel::YearRole).isValid());
    }

    // A scan that finds a file gone, a new one and one changed moves only those rows, by the titles
    // the Library names: after a rescan, and when a start shows the listing the last run kept
    // before it lists the folder again.
    void rowsFollowTheDiskByNamedChanges_data()
    {
        QTest::addColumn<bool>("fromKeptListing");
        QTest::newRow("rescan") << false;
        QTest::newRow("start from the kept listing") << true;
    }
    void rowsFollowTheDiskByNamedChanges()
    {
        QFETCH(bool, fromKeptListing);
        LibraryFixture f;
        fillMedia(f);
        QTemporaryDir cache;
        const QString kept = cache.filePath(u"listing.cache"_s);
        f.library->setListingCache(kept);
        f.scan();
        QVERIFY(QFile::remove(f.path(u"Media/Zodiac.2007.mkv"_s)));
        f.file(u"Media/Alien (1979).mkv"_s);
        f.file(u"Media/The Abyss (1989).mkv"_s, 900 * MiB);
        f.provider->titles[u"Alien"_s] = title(u"tt6"_s, u"Alien"_s, 1979);

        std::unique_ptr<Library> started;
        if (fromKeptListing) {
            started = f.makeLibrary();
            started->setListingCache(kept);
        }
        Library &library = fromKeptListing ? *started : *f.library;
        Watched w(library);
        QCoreApplication::processEvents();
        // Rows that go and come once the wall is up, while the folder is listed again.
        bool wallUp = false;
        int removed = 0;
        int inserted = 0;
        QObject::connect(&library, &Library::changed, &w.model, [&] {
            if (library.messageText() == u"Looking for video files…"_s && w.model.rowCount() == 7)
                wallUp = true;
        });
        QObject::connect(&w.model, &QAbstractItemModel::rowsRemoved, &w.model,
            [&](const QModelIndex &, int first, int last) { removed += wallUp ? last - first + 1 : 0; });
        QObject::connect(&w.model, &QAbstractItemModel::rowsInserted, &w.model,
            [&](const QModelIndex &, int first, int last) { inserted += wallUp ? last - first + 1 : 0; });
        blockingWait(library.scan());
        QCoreApplication::processEvents();
        QVERIFY2(w.mismatches.isEmpty(), qPrintable(w.mismatches.join(u'\n')));
        QVERIFY(wallUp);
        QCOMPARE(w.resets.size(), 0);
        QVERIFY(w.model.identities().contains(u"tt6"_s));
        QVERIFY(!w.model.identities().contains(u"tt5"_s));
        QCOMPARE(w.model.count(), 7);
        QCOMPARE(library.item(u"tt1"_s)->files.first().size, 900 * MiB);
        QCOMPARE(removed, 1); // Zodiac
        QCOMPARE(inserted, 1); // Alien
    }

    // A refreshing scan whose lookups all fail: each identified title stands under its key again,
    // in the row it had, because the Library says which title became which. No row goes.
    void rowsFollowTitlesUnidentifiedByARefresh()
    {
        LibraryFixture f;
        fillMedia(f);
        f.provider->delayMs = 0;
        f.scan();
        Watched w(*f.library);
        QList<QPersistentModelIndex> held;
        QStringList heldTitles;
        for (int row = 0; row < w.model.rowCount(); ++row) {
            held << QPersistentModelIndex(w.model.index(row));
            heldTitles << w.model.index(row).data(LibraryViewModel::TitleRole).toString();
        }
        QSignalSpy removes(&w.model, &QAbstractItemModel::rowsRemoved);
        f.provider->failing << u"The Abyss"_s << u"Heat"_s << u"A Quiet Place"_s << u"Show"_s << u"Zodiac"_s;
        f.scan(true);
        QCoreApplication::processEvents();
        QVERIFY2(w.mismatches.isEmpty(), qPrintable(w.mismatches.join(u'\n')));
        QVERIFY(!w.model.identities().contains(u"tt1"_s));
        QCOMPARE(w.model.rowCount(), held.size() + 1); // the two years of Heat are two titles again
        for (qsizetype i = 0; i < held.size(); ++i) {
            QVERIFY2(held[i].isValid(), qPrintable(heldTitles[i]));
            QCOMPARE(held[i].data(LibraryViewModel::TitleRole).toString(), heldTitles[i]);
        }
        QCOMPARE(removes.size(), 0);
        QCOMPARE(w.resets.size(), 0);
    }

    void viewStateChangesAreDiffs()
    {
        LibraryFixture f;
        fillMedia(f);
        f.provider->delayMs = 0;
        f.scan();
        Watched w(*f.library);
        const QPersistentModelIndex zodiac = w.model.index(int(w.model.identities().indexOf(u"tt5"_s)));
        QSignalSpy dataChanges(&w.model, &QAbstractItemModel::dataChanged);
        const auto check = [&] { return w.model.identities() == expected(*f.library, w.model); };
        for (int sort = 0; sort < 5; ++sort) {
            w.model.setSort(sort);
            QVERIFY(check());
        }
        w.model.setFilter(1);
        QVERIFY(check());
        w.model.setQuery(u"zod"_s);
        QVERIFY(check());
        QCOMPARE(w.model.identities(), QStringList{u"tt5"_s});
        w.model.setQuery({});
        w.model.setFilter(0);
        QVERIFY(check());
        QCOMPARE(w.resets.size(), 0);
        QVERIFY(zodiac.isValid()); // Zodiac was always shown: its row only moved
        QCOMPARE(zodiac.data(LibraryViewModel::IdentityRole).toString(), u"tt5"_s);
        QCOMPARE(dataChanges.size(), 0); // no item changed

        // A personal rating: its card changes, and under "My rating" it moves to the top.
        w.model.setSort(4);
        blockingWait(f.library->setMyRating(u"tt5"_s, 8));
        QCoreApplication::processEvents();
        QVERIFY(w.mismatches.isEmpty());
        QCOMPARE(w.model.identities().first(), u"tt5"_s);
        QCOMPARE(zodiac.row(), 0);
        QCOMPARE(zodiac.data(LibraryViewModel::MyRatingRole).toInt(), 8);
        QCOMPARE(dataChanges.size(), 1);
    }

    // The same lists worked out on a pool thread, as a big wall does: once everything has landed
    // the rows equal the direct ones, reached without a reset; held rows survive a refresh that
    // unidentifies them, and a view state changed while a list was under way wins over it.
    void backgroundListsEndAsTheDirectOnes_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<int>("sortMeanwhile"); // -1: none
        QTest::addColumn<QString>("queryMeanwhile");
        QTest::newRow("scan") << false << -1 << QString();
        QTest::newRow("refresh that unidentifies") << true << -1 << QString();
        QTest::newRow("sort and search meanwhile") << false << 1 << u"a"_s;
        QTest::newRow("refresh, search meanwhile") << true << 3 << u"h"_s;
    }
    void backgroundListsEndAsTheDirectOnes()
    {
        QFETCH(bool, refresh);
        QFETCH(int, sortMeanwhile);
        QFETCH(QString, queryMeanwhile);
        LibraryFixture f;
        fillMedia(f);
        f.provider->delayMs = 0;
        if (refresh)
            f.scan();
        LibraryViewModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        model.setBackgroundFrom(1);
        model.setLibrary(f.library.get());
        const auto settled = [&] { return !model.refreshing() && model.identities() == expected(*f.library, model); };
        QTRY_VERIFY(settled());
        QList<QPersistentModelIndex> held;
        QStringList heldTitles;
        for (int row = 0; row < model.rowCount(); ++row) {
            held << QPersistentModelIndex(model.index(row));
            heldTitles << model.index(row).data(LibraryViewModel::TitleRole).toString();
        }
        bool changedMeanwhile = false;
        QObject::connect(f.library.get(), &Library::changed, &model, [&] {
            model.flush(); // starts the list the notification asks for
            if (changedMeanwhile)
                return;
            // A regroup that names what it changed starts no list; a new order does, and the
            // scan's later notifications come while that list is under way.
            if (!model.refreshing() && sortMeanwhile >= 0 && model.sortIndex() != sortMeanwhile)
                model.setSort(sortMeanwhile);
            if (!model.refreshing())
                return;
            changedMeanwhile = true;
            if (sortMeanwhile >= 0)
                model.setSort(sortMeanwhile);
            if (!queryMeanwhile.isEmpty())
                model.setQuery(queryMeanwhile);
        });
        if (refresh)
            f.provider->failing << u"The Abyss"_s << u"Heat"_s << u"A Quiet Place"_s << u"Show"_s << u"Zodiac"_s;
        f.provider->delayMs = 5;
        f.scan(refresh);
        QTRY_VERIFY(settled());
        QCOMPARE(resets.size(), 0);
        QCOMPARE(model.count(), refresh ? 8 : 7);
        QVERIFY(model.identities().size() > 1);
        if (sortMeanwhile < 0 && queryMeanwhile.isEmpty()) {
            QCOMPARE(model.rowCount(), refresh ? held.size() + 1 : 7);
            if (refresh) {
                QCOMPARE(removes.size(), 0);
                for (qsizetype i = 0; i < held.size(); ++i) {
                    QVERIFY2(held[i].isValid(), qPrintable(heldTitles[i]));
                    QCOMPARE(held[i].data(LibraryViewModel::TitleRole).toString(), heldTitles[i]);
                }
            }
        } else {
            QVERIFY(changedMeanwhile);
            QCOMPARE(model.sortIndex(), sortMeanwhile);
            QCOMPARE(model.query(), queryMeanwhile);
        }
    }

    void bodyStateAndCount()
    {
        LibraryFixture f;
        LibraryViewModel model;
        model.setLibrary(f.library.get());
        QCOMPARE(model.bodyState(), LibraryViewModel::Welcome);
        QCOMPARE(model.bodyText(), u"Let Vidarium find your movies, or add a folder yourself"_s);
        QVERIFY(!model.hasFolders());

        const QString media = f.folder(u"Media"_s);
        QList<LibraryViewModel::BodyState> seen;
        connect(&model, &LibraryViewModel::bodyStateChanged, this, [&] { seen << model.bodyState(); });
        f.scan();
        QCoreApplication::processEvents();
        QCOMPARE(seen, (QList{LibraryViewModel::Scanning, LibraryViewModel::NoVideoFiles}));
        QCOMPARE(model.bodyText(), u"No video files found in these folders."_s);
        QCOMPARE(model.countText(), u"0 titles"_s);
        const QVariantMap chip = model.folderChips().value(0).toMap();
        QCOMPARE(chip.value(u"path"_s).toString(), media);
        QCOMPARE(chip.value(u"label"_s).toString(), u"Media"_s);
        QCOMPARE(chip.value(u"strict"_s).toBool(), false);

        f.file(u"Media/Heat.1995.mkv"_s);
        f.provider->titles[u"Heat"_s] = title(u"tt2"_s, u"Heat"_s, 1995);
        f.scan();
        QCoreApplication::processEvents();
        QCOMPARE(model.bodyState(), LibraryViewModel::Wall);
        QCOMPARE(model.countText(), u"1 titles"_s);
        model.setFilter(2);
        QCOMPARE(model.bodyState(), LibraryViewModel::NothingMatches);
        QCOMPARE(model.bodyText(), u"Nothing matches the current filter."_s);
        QCOMPARE(model.countText(), u"1 titles"_s); // the count is of all items
        QCOMPARE(model.sortChipText(), u"Sort: Title"_s);
        model.setSort(2);
        QCOMPARE(model.sortChipText(), u"Sort: Date modified"_s);

        blockingWait(f.library->setFolderStrict(media, true));
        QCoreApplication::processEvents();
        QVERIFY(model.folderChips().value(0).toMap().value(u"strict"_s).toBool());
        QVERIFY(model.folderChips().value(0).toMap().value(u"tooltip"_s).toString().endsWith(u"show all videos."_s));
    }
};

VIDARIUM_TEST_MAIN(TestLibraryViewModel)
#include "tst_library_view_model.moc"
