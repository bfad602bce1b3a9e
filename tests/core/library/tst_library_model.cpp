// A poster wall's model built on the Library the way the screens will build theirs: it starts
// from items() and then updates only what each notification names. Qt's model tester watches
// every signal it sends; after each edit its rows must equal a fresh filter and sort of items().
#include "library_fixture.h"
#include "support/test_main.h"

#include <QAbstractItemModelTester>
#include <QAbstractListModel>
#include <QSignalSpy>

#include <algorithm>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every title but the failed ones, by sort title.
class WallModel final : public QAbstractListModel {
public:
    // Connects and then fills the rows; apply() can rely on them matching items() from then on.
    // The library is held by reference, so it has to outlive the model.
    explicit WallModel(Library &library) : m_library(library)
    {
        connect(&library, &Library::changed, this, &WallModel::apply);
        reset();
    }

    // A flat list: a valid parent is itself a row and has no children. The model tester asks for
    // this too.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Any role but the display role gets an empty value, as does an index outside the rows, so
        // the subscript below stays in range.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
            return {};
        return m_rows[index.row()].item.title();
    }

    QStringList identities() const
    {
        QStringList ids;
        for (const LibraryItem &item : rows())
            ids << item.identity();
        return ids;
    }
    QList<LibraryItem> rows() const
    {
        QList<LibraryItem> items;
        for (const Row &row : m_rows)
            items << row.item;
        return items;
    }

    // What the rows must be: a filter and sort of all items.
    static QStringList expected(const QList<LibraryItem> &items)
    {
        // Worked out from the items alone, without looking at the rows. It shares shows() and
        // before() with the model, so a mismatch points to the updating of rows and not to the
        // filter or order.
        QList<LibraryItem> kept;
        std::copy_if(items.begin(), items.end(), std::back_inserter(kept), &WallModel::shows);
        std::sort(kept.begin(), kept.end(), [](const LibraryItem &a, const LibraryItem &b) { return before(a, b); });
        QStringList ids;
        for (const LibraryItem &item : kept)
            ids << item.identity();
        return ids;
    }

private:
    struct Row {
        LibraryItem item;
    };

    // A failed title is left out; a title that was merely not identified still shows.
    static bool shows(const LibraryItem &item) { return item.status != ItemStatus::error; }
    // Orders by sort title, then by identity. The second key matters when two titles share a sort
    // title: without it their order would depend on the path taken, and the updated rows could
    // differ from a fresh sort. The facts are read unchecked, so an item must have them to be
    // compared.
    static bool before(const LibraryItem &a, const LibraryItem &b)
    {
        return a.facts->sortTitle != b.facts->sortTitle ? a.facts->sortTitle < b.facts->sortTitle
                                                        : a.identity() < b.identity();
    }

    // Rebuilds all rows from items(). Views drop what they knew of the old rows, so this serves
    // the first fill and the changes that name no single items.
    void reset()
    {
        beginResetModel();
        m_rows.clear();
        for (const LibraryItem &item : m_library.items()) {
            if (shows(item))
                m_rows.append({item});
        }
        std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return before(a.item, b.item); });
        endResetModel();
    }

    // Brings the rows up to date with one change. Each named identity is looked up in the library
    // as it is now, and its row is removed, updated in place, moved or inserted. Between steps the
    // rows stay sorted by the copies they hold, even while other named items still wait their
    // turn, so the order of the set does not matter and the binary search below stays valid.
    void apply(const LibraryChange &change)
    {
        if (change.everything) {
            reset();
            return;
        }
        for (const QString &identity : change.items) {
            // Empty when the identity is gone. After a rename from k to x, k finds nothing and
            // loses its row, while x finds an item and gets one.
            const std::optional<LibraryItem> now = m_library.item(identity);
            const auto old = std::find_if(
                m_rows.begin(), m_rows.end(), [&](const Row &row) { return row.item.identity() == identity; });
            const qsizetype oldRow = old == m_rows.end() ? -1 : old - m_rows.begin();
            // Gone from the library, or failed now. If it had no row either, there is nothing to
            // signal.
            if (!now || !shows(*now)) {
                if (oldRow >= 0) {
                    // First and last row are both inclusive, so the same number twice means one
                    // row. The begin call has to come before the list changes and the end call
                    // after it.
                    beginRemoveRows({}, int(oldRow), int(oldRow));
                    m_rows.removeAt(oldRow);
                    endRemoveRows();
                }
                continue;
            }
            if (oldRow >= 0) {
                // Where it belongs among the others; in place when the order holds.
                const bool stays = (oldRow == 0 || before(m_rows[oldRow - 1].item, *now))
                    && (oldRow + 1 == m_rows.size() || before(*now, m_rows[oldRow + 1].item));
                if (stays) {
                    m_rows[oldRow].item = *now;
                    emit dataChanged(index(int(oldRow)), index(int(oldRow)));
                    continue;
                }
                // A move is signalled as a removal and an insertion. The old row must go before
                // the search: with rows A, B, C and B becoming D, the rows are A, C and the search
                // gives 2, the end. With B still there it would give 3, one past the end of the
                // shortened list.
                beginRemoveRows({}, int(oldRow), int(oldRow));
                m_rows.removeAt(oldRow);
                endRemoveRows();
            }
            const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), *now,
                [](const Row &row, const LibraryItem &item) { return before(row.item, item); });
            // Kept as a number, since it is needed for the signal and the insertion may invalidate
            // the iterator.
            const int newRow = int(at - m_rows.begin());
            beginInsertRows({}, newRow, newRow);
            m_rows.insert(newRow, {*now});
            endInsertRows();
        }
    }

    Library &m_library;
    // Sorted by before() and free of failed titles whenever apply() or reset() returns.
    QList<Row> m_rows;
};

} // namespace

// Each slot is one test, and a slot ending in _data supplies the table for the test of the same
// name. The class is declared in a source file, so the moc output is included at the end.
class TestLibraryModel : public QObject {
    Q_OBJECT

private slots:
    // Takes one model through a scan, a fix by hand, a rating, the trash and a rescan, comparing
    // it with a fresh filter and sort after each step that may touch the rows.
    void modelFollowsEveryEdit()
    {
        LibraryFixture f;
        f.folder(u"Media"_s);
        // The two Heat files differ in year but get the same answer from the provider, so they
        // merge into tt2. Unknown Thing has no answer and keeps an identity made from its name;
        // Broken One fails and must not show.
        for (const QString &name : {u"The Abyss (1989).mkv"_s, u"Heat.1995.mkv"_s, u"Heat (1996).avi"_s,
                 u"Unknown Thing.mkv"_s, u"Broken One.mkv"_s, u"A Quiet Place (2018).mkv"_s})
            f.file(u"Media/"_s + name);
        for (const QString &name : {u"Show.S01E02.mkv"_s, u"Show.S01E01.mkv"_s})
            f.file(u"Media/Show/"_s + name);
        f.provider->titles[u"The Abyss"_s] = title(u"tt1"_s, u"The Abyss"_s, 1989);
        f.provider->titles[u"Heat"_s] = title(u"tt2"_s, u"Heat"_s, 1995);
        f.provider->titles[u"A Quiet Place"_s] = title(u"tt3"_s, u"A Quiet Place"_s, 2018);
        f.provider->titles[u"Show"_s] = title(u"tt4"_s, u"Show"_s, std::nullopt, MediaKind::series);
        f.provider->failing << u"Broken One"_s;
        f.provider->delayMs = 5; // lookups end one by one, each with its own notification

        // Made before the scan, so the scanned titles have to reach the rows through
        // notifications.
        WallModel model(*f.library);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changes(f.library.get(), &Library::changed);
        const auto check = [&] { return model.identities() == WallModel::expected(f.library->items()); };

        f.scan();
        QVERIFY(check());
        // The Abyss comes before Heat and A Quiet Place after it, so the leading article does not
        // count in the sort title. Broken One is missing because its lookup failed.
        QCOMPARE(model.identities(), (QStringList{u"tt1"_s, u"tt2"_s, u"tt3"_s, u"tt4"_s, u"movie|unknown thing|"_s}));
        // Lookups ended title by title: those notifications named their items.
        const auto named = std::count_if(changes.cbegin(), changes.cend(), [](const QList<QVariant> &arguments) {
            const auto change = arguments.first().value<LibraryChange>();
            return !change.everything && !change.items.isEmpty();
        });
        // A lower bound, since the exact number of notifications is not what is tested here.
        QVERIFY(named >= 5);

        // A fix by hand: the unknown title becomes tt9 and moves.
        const LibraryItem unknown = *f.library->item(u"movie|unknown thing|"_s);
        f.provider->titles[u"Zodiac"_s] = title(u"tt9"_s, u"Zodiac"_s, 2007);
        Candidate zodiac;
        zodiac.id = u"tt9"_s;
        zodiac.title = u"Zodiac"_s;
        changes.clear();
        blockingWait(f.library->fixMatch(unknown, zodiac));
        QVERIFY(check());
        QCOMPARE(model.identities().last(), u"tt9"_s);
        // One notification carries both the old and the new identity, so a follower drops one row
        // and adds the other in the same update.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(
            changes.first().first().value<LibraryChange>().items, (QSet<QString>{u"movie|unknown thing|"_s, u"tt9"_s}));

        // A personal rating names its title and changes no item.
        const QList<LibraryItem> before = f.library->items();
        changes.clear();
        blockingWait(f.library->setMyRating(u"tt2"_s, 8));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().value<LibraryChange>().items, QSet<QString>{u"tt2"_s});
        // Compares addresses, not contents: the list must still share its data with the copy taken
        // before. That copy keeps the data alive, so the address cannot have been reused.
        QCOMPARE(f.library->items().constData(), before.constData());

        // The trash: one file of the merged title, then the whole of another.
        const LibraryItem heat = *f.library->item(u"tt2"_s);
        // The 1995 and the 1996 file, merged under one identity.
        QCOMPARE(heat.files.size(), 2);
        QVERIFY(blockingWait(f.library->trashFiles({heat.files.first()})).isEmpty());
        QVERIFY(check());
        // The title stays as long as a file is left; below, trashing the whole list of tt3 takes
        // the title away.
        QCOMPARE(f.library->item(u"tt2"_s)->files.size(), 1);
        const LibraryItem quiet = *f.library->item(u"tt3"_s);
        QVERIFY(blockingWait(f.library->trashFiles(quiet.files)).isEmpty());
        QVERIFY(check());
        QVERIFY(!model.identities().contains(u"tt3"_s));

        // A rescan starts the model again from the items.
        f.scan();
        QVERIFY(check());
    }

    // Which title became which, as the Library tells it: every notification an action brings,
    // united as a follower unites them.
    void renamesSayWhichTitleBecameWhich_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("renamed"); // "from>to", sorted
        QTest::newRow("identified by a scan")
            << u"scan"_s << QStringList{u"movie|heat|1995>tt2"_s, u"movie|heat|1996>tt2"_s};
        QTest::newRow("a rescan that finds the same") << u"rescan"_s << QStringList();
        QTest::newRow("fixed by hand") << u"fix the unknown"_s << QStringList{u"movie|unknown thing|>tt9"_s};
        QTest::newRow("merged by hand into a title shown")
            << u"fix the unknown as Heat"_s << QStringList{u"movie|unknown thing|>tt2"_s};
        // Both keys, 1995 and 1996, move along with tt2, yet there is one rename, because
        // followers know the title by its shown identity.
        QTest::newRow("a title of two keys matched anew") << u"fix Heat"_s << QStringList{u"tt2>tt9"_s};
        // Two keys lose tt2 at once, but an old identity can lead to one new one only, and that is
        // the 1995 key.
        QTest::newRow("unidentified by a refresh, then failing")
            << u"refresh while Heat fails"_s << QStringList{u"tt2>movie|heat|1995"_s};
        QTest::newRow("files trashed") << u"trash"_s << QStringList();
    }

    // Runs one action on a small library and compares the united renames with the table. All
    // actions but the first scan start from titles already identified.
    void renamesSayWhichTitleBecameWhich()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, renamed);
        LibraryFixture f;
        f.folder(u"Media"_s);
        for (const QString &name : {u"Heat.1995.mkv"_s, u"Heat (1996).avi"_s, u"Unknown Thing.mkv"_s})
            f.file(u"Media/"_s + name);
        f.provider->titles[u"Heat"_s] = title(u"tt2"_s, u"Heat"_s, 1995);
        f.provider->titles[u"Zodiac"_s] = title(u"tt9"_s, u"Zodiac"_s, 2007);
        LibraryChange seen;
        // Starts from an empty change and returns the connection, so that only notifications from
        // here on are counted.
        const auto listen = [&] {
            seen = {};
            return connect(
                f.library.get(), &Library::changed, this, [&](const LibraryChange &change) { seen.unite(change); });
        };
        const auto candidate = [](const QString &id, const QString &name) {
            Candidate c;
            c.id = id;
            c.title = name;
            return c;
        };
        QMetaObject::Connection listening;
        if (action == u"scan") {
            // Listening has to begin before the scan here, as the first identification is itself
            // the action.
            listening = listen();
            f.scan();
        } else {
            f.scan();
            listening = listen();
            if (action == u"rescan") {
                f.scan();
            } else if (action == u"fix the unknown") {
                blockingWait(
                    f.library->fixMatch(*f.library->item(u"movie|unknown thing|"_s), candidate(u"tt9"_s, u"Zodiac"_s)));
            } else if (action == u"fix the unknown as Heat") {
                blockingWait(
                    f.library->fixMatch(*f.library->item(u"movie|unknown thing|"_s), candidate(u"tt2"_s, u"Heat"_s)));
            } else if (action == u"fix Heat") {
                blockingWait(f.library->fixMatch(*f.library->item(u"tt2"_s), candidate(u"tt9"_s, u"Zodiac"_s)));
            } else if (action == u"refresh while Heat fails") {
                // Fails only after the first scan, so Heat is tt2 to begin with and has an
                // identity to lose.
                f.provider->failing << u"Heat"_s;
                f.scan(true);
            } else if (action == u"trash") {
                QVERIFY(blockingWait(f.library->trashFiles({f.library->item(u"tt2"_s)->files.first()})).isEmpty());
            } else {
                QFAIL("no such action");
            }
        }
        // The slot writes to a local variable that is destroyed before the library, so it is cut
        // off first.
        disconnect(listening);
        QStringList pairs;
        // Sorted below, so the comparison does not depend on the order of the container.
        for (auto it = seen.renamed.cbegin(); it != seen.renamed.cend(); ++it)
            pairs << it.key() + u'>' + it.value();
        pairs.sort();
        QCOMPARE(pairs, renamed);
        // Both ends of each rename are named, and each new identity is an item now.
        for (auto it = seen.renamed.cbegin(); it != seen.renamed.cend(); ++it) {
            QVERIFY(seen.everything || (seen.items.contains(it.key()) && seen.items.contains(it.value())));
            QVERIFY(f.library->item(it.value()));
        }
    }

    // Renames of several changes chain into one change, as a follower unites a burst.
    void renamesChain_data()
    {
        QTest::addColumn<QStringList>("first"); // "from>to" of each change
        QTest::addColumn<QStringList>("later");
        QTest::addColumn<QStringList>("united"); // sorted
        QTest::newRow("identified, then matched anew")
            << QStringList{u"k>x"_s} << QStringList{u"x>y"_s} << QStringList{u"k>y"_s, u"x>y"_s};
        // A title back where it started: only the step back is left, for a row shown as x.
        QTest::newRow("back where it started")
            << QStringList{u"k>x"_s} << QStringList{u"x>k"_s} << QStringList{u"x>k"_s};
        QTest::newRow("apart") << QStringList{u"a>x"_s} << QStringList{u"b>y"_s} << QStringList{u"a>x"_s, u"b>y"_s};
        // An old identity keeps its first target: x>a stands and the later x>b is dropped.
        QTest::newRow("split: the first says")
            << QStringList{u"x>a"_s} << QStringList{u"x>b"_s} << QStringList{u"x>a"_s};
        QTest::newRow("nothing before") << QStringList() << QStringList{u"k>x"_s} << QStringList{u"k>x"_s};
    }

    // Uniting k>x with x>y gives k>y for a row still shown as k, and keeps x>y for a row already
    // shown as x.
    void renamesChain()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, later);
        QFETCH(QStringList, united);
        // Names both ends of each pair as changed items as well, the way the library's own
        // notifications do.
        const auto changeOf = [](const QStringList &pairs) {
            LibraryChange change;
            for (const QString &pair : pairs) {
                change.rename(pair.section(u'>', 0, 0), pair.section(u'>', 1, 1));
                change.items << pair.section(u'>', 0, 0) << pair.section(u'>', 1, 1);
            }
            return change;
        };
        LibraryChange change = changeOf(first);
        const LibraryChange next = changeOf(later);
        change.unite(next);
        QStringList pairs;
        for (auto it = change.renamed.cbegin(); it != change.renamed.cend(); ++it)
            pairs << it.key() + u'>' + it.value();
        pairs.sort();
        QCOMPARE(pairs, united);
        QVERIFY(change.items.contains(next.items));
    }

    void statusPropertiesNotify()
    {
        LibraryFixture f;
        const QString media = f.folder(u"Media"_s);
        f.file(u"Media/Heat.1995.mkv"_s);
        f.provider->titles[u"Heat"_s] = title(u"tt2"_s, u"Heat"_s, 1995);
        Library &library = *f.library;
        QSignalSpy status(&library, &Library::statusChanged);
        QSignalSpy settings(&library, &Library::settingsChanged);
        QStringList seen; // "scanning done/total message" at each status signal
        connect(&library, &Library::statusChanged, this, [&] {
            // Read inside the signal, so each text shows the properties as a listener would find
            // them at that moment. The message goes in last, so a percent sign in it cannot be
            // taken for a placeholder.
            seen << u"%1 %2/%3 %4"_s.arg(library.property("scanning").toString())
                        .arg(library.property("done").toInt())
                        .arg(library.property("total").toInt())
                        .arg(library.property("message").toString());
        });
        f.scan();
        // The scan is announced before any file is counted, hence 0/0.
        QCOMPARE(seen.first(), u"true 0/0 Looking for video files…"_s);
        QVERIFY(seen.contains(u"true 0/1 Identifying titles…"_s));
        // The message is empty at the end, which leaves the trailing space.
        QCOMPARE(seen.last(), u"false 1/1 "_s);
        QCOMPARE(library.property("folders").toStringList(), QStringList{media});

        settings.clear();
        blockingWait(library.setFolderStrict(media, true));
        QCOMPARE(library.property("strictFolders").toStringList(), QStringList{media});
        QCOMPARE(settings.size(), 1); // one change, however many notifications the rescan made
        settings.clear();
        blockingWait(library.setTmdbKey(u"0123456789abcdef0123456789abcdef"_s));
        QVERIFY(library.property("hasTmdbKey").toBool());
        blockingWait(library.completeSetup());
        QVERIFY(library.property("setupDone").toBool());
        // One for the key and one for the finished setup, counted since the clear above.
        QCOMPARE(settings.size(), 2);
        QVERIFY(status.size() >= 3);
    }

    void loadProblemsAreTexts()
    {
        QTemporaryDir data;
        QFile broken(data.filePath(u"library.json"_s));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // An object followed by a stray brace: the start parses, the whole does not.
        broken.write("{}}");
        // Closed first, so the bytes are on disk when the store reads the file.
        broken.close();
        const auto store = blockingWait(Store::at(data.path(), std::make_shared<MemoryVault>()));
        Library library(store);
        const QStringList problems = library.property("loadProblems").toStringList();
        QCOMPARE(problems.size(), 1);
        // Only the start and the end of the text are compared, which leaves the parser's own
        // wording in between open.
        QVERIFY2(problems.first().startsWith(
                     u"Could not read "_s + data.filePath(u"library.json"_s) + u" whole (not valid JSON"_s),
            qPrintable(problems.first()));
        QVERIFY(problems.first().endsWith(u"library.json.bad by the next save"_s));
    }
};

VIDARIUM_TEST_MAIN(TestLibraryModel)
#include "tst_library_model.moc"
