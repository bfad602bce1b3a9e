// The item list patched group by group must always equal the list built from scratch.
#include "library/group_rules.h"
#include "library/item_list.h"
#include "support/test_main.h"

#include <QRandomGenerator>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// What the screens can see of an item.
QString describe(const LibraryItem &item)
{
    QStringList files;
    for (const MediaFile &file : item.files)
        files << file.path;
    // Comparing text lets a failure show what differs. File order counts, the error message is not
    // included, and facts must be set, as the title is read through it unchecked.
    return item.identity() + u" keys=" + item.keys.join(u',') + u" files=" + files.join(u',') + u" status="
        + QString::number(static_cast<int>(item.status)) + u" title=" + item.facts->title;
}

QStringList describe(const QList<LibraryItem> &items)
{
    QStringList lines;
    for (const LibraryItem &item : items)
        lines << describe(item);
    return lines;
}

MediaInfoPtr infoFor(const QString &id, const QString &title)
{
    auto info = std::make_shared<MediaInfo>();
    info->id = id;
    info->title = title;
    return info;
}

// A small world of groups the test changes at will.
class World {
public:
    // Group i gets i % 3 + 1 files, numbered down from episode 3: group 4 holds episodes 3 and 2.
    // Adding them in falling order shows whether the files are really sorted later.
    explicit World(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto group = std::make_shared<Group>();
            group->key = u"movie|title %1|"_s.arg(i);
            group->parsed.title = u"Title %1"_s.arg(i);
            group->order = i;
            for (int f = 0; f <= i % 3; ++f) {
                MediaFile file;
                file.path = u"/m/%1/S01E%2.mkv"_s.arg(i).arg(3 - f);
                file.parsed.season = 1;
                file.parsed.episode = 3 - f;
                group->files << file;
            }
            // Runs once the files are in place, and again after each edit in change, so that it
            // sees the finished group.
            makeItem(*group);
            groups.insert(group->key, group);
        }
    }

    // The change a scan, a fix or the trash makes to one group.
    void change(int index, const std::function<void(Group &)> &edit)
    {
        const QString key = u"movie|title %1|"_s.arg(index);
        const GroupPtr before = groups.value(key);
        // The list is told before the map changes and gets the group as it was. This happens even
        // for a key already removed, where nothing else follows.
        list.groupChanging(key, before);
        if (!before)
            return;
        // The edit goes to a copy, because the old group is shared and whoever still holds it must
        // not see it change.
        auto after = std::make_shared<Group>(*before);
        edit(*after);
        // A group without files leaves the map, so each group in it has at least one file.
        if (after->files.isEmpty()) {
            groups.remove(key);
            return;
        }
        makeItem(*after);
        groups.insert(key, after);
    }

    OrderedMap<GroupPtr> groups;
    ItemList list;
};

// The title is made from the id, so groups given the same id also agree on their title. An error
// left by an earlier step is cleared.
void identify(Group &group, const QString &id)
{
    group.info = infoFor(id, u"Film "_s + id);
    group.status = ItemStatus::matched;
    group.error.reset();
}

} // namespace

class TestItemList : public QObject {
    Q_OBJECT

private slots:
    // Scripted steps; after each one the patched list equals a fresh build.
    void patchedEqualsBuilt_data()
    {
        QTest::addColumn<QStringList>("steps"); // "index:action[:id]"
        QTest::newRow("identified") << QStringList{u"3:id:tt1"_s, u"0:id:tt2"_s};
        QTest::newRow("merged under one id") << QStringList{u"1:id:tt1"_s, u"4:id:tt1"_s, u"2:id:tt1"_s};
        QTest::newRow("merge undone by a fix") << QStringList{u"1:id:tt1"_s, u"4:id:tt1"_s, u"1:id:tt9"_s};
        // Groups 1, 4 and 5 share tt1; once group 1 is gone, the item must be made from 4 and 5
        // alone.
        QTest::newRow("first member leaves its title")
            << QStringList{u"1:id:tt1"_s, u"4:id:tt1"_s, u"5:id:tt1"_s, u"1:drop"_s};
        QTest::newRow("failed then identified") << QStringList{u"2:error"_s, u"2:id:tt3"_s};
        QTest::newRow("strict and pending, then shown") << QStringList{u"2:strict"_s, u"2:id:tt4"_s};
        // Group 2 starts with three files, so the third step empties and removes it; group 0 has
        // one and goes at once.
        QTest::newRow("files moved away") << QStringList{u"2:trash"_s, u"2:trash"_s, u"2:trash"_s, u"0:trash"_s};
        // Group 3 was last seen as tt1. The next look must go straight to its failed state under
        // tt2, with group 4 joining tt2 in the same patch.
        QTest::newRow("one group twice before a look")
            << QStringList{u"3:id:tt1"_s, u"!3:id:tt2"_s, u"!3:error"_s, u"4:id:tt2"_s};
    }

    void patchedEqualsBuilt()
    {
        QFETCH(QStringList, steps);
        World world(6);
        // The first look gives the list a state for the steps to patch.
        QCOMPARE(describe(world.list.items(world.groups)), describe(ItemList::built(world.groups)));
        for (QString step : steps) {
            // A step marked "!" is made without looking at the items before it.
            const bool look = !step.startsWith(u'!');
            if (!look)
                step.remove(0, 1);
            // The third part is there only for "id" steps, the one action that reads it.
            const QStringList parts = step.split(u':');
            const int index = parts[0].toInt();
            const QString action = parts[1];
            world.change(index, [&](Group &group) {
                if (action == u"id")
                    identify(group, parts[2]);
                else if (action == u"error")
                    group.status = ItemStatus::error, group.error = u"HTTP 503"_s;
                else if (action == u"strict")
                    for (MediaFile &file : group.files)
                        file.strict = true;
                else if (action == u"trash")
                    group.files.removeLast();
                else if (action == u"drop")
                    group.files.clear();
            });
            if (look)
                QCOMPARE(describe(world.list.items(world.groups)), describe(ItemList::built(world.groups)));
        }
        // A last look, so that a script ending on a "!" step is checked as well.
        QCOMPARE(describe(world.list.items(world.groups)), describe(ItemList::built(world.groups)));
    }

    // Random changes over a world small enough that ids collide often, looked at often (each
    // patch small) or seldom (bursts of many changes merged into the list at once).
    void randomChangesKeepTheListRight_data()
    {
        // A look follows one step in this many on average: over 3000 steps, about 1000 looks or
        // about 50.
        QTest::addColumn<int>("lookOneIn");
        QTest::newRow("looked at often") << 3;
        QTest::newRow("bursts between looks") << 60;
    }
    void randomChangesKeepTheListRight()
    {
        QFETCH(int, lookOneIn);
        QRandomGenerator random(20261231);
        World world(40);
        world.list.items(world.groups);
        for (int step = 0; step < 3000; ++step) {
            const int index = static_cast<int>(random.bounded(40));
            const int what = static_cast<int>(random.bounded(6));
            // Drawn even when the action does not use it, so each change takes the same number of
            // draws.
            const QString id = u"tt%1"_s.arg(random.bounded(12));
            world.change(index, [&](Group &group) {
                switch (what) {
                    case 0:
                    case 1: identify(group, id); break;
                    case 2:
                        group.info.reset();
                        group.status = ItemStatus::unmatched;
                        break;
                    case 3:
                        group.info.reset();
                        group.status = ItemStatus::pending;
                        // Flipping the flag, not setting it, lets a pending group go from strict
                        // to not strict and back.
                        for (MediaFile &file : group.files)
                            file.strict = !file.strict;
                        break;
                    // There is a file to remove, since change drops emptied groups. None are added
                    // again, so the world shrinks from its first 79 files.
                    case 4: group.files.removeLast(); break;
                    // Only the error text changes here; the status and the info stay.
                    default: group.error = u"e%1"_s.arg(step); break;
                }
            });
            if (random.bounded(lookOneIn) == 0) {
                const QStringList patched = describe(world.list.items(world.groups));
                const QStringList built = describe(ItemList::built(world.groups));
                // With the fixed seed, the step number is enough to find the failing change again.
                QVERIFY2(patched == built, qPrintable(u"step %1"_s.arg(step)));
            }
        }
        // Identities are unique: one item per title.
        const QList<LibraryItem> items = world.list.items(world.groups);
        // The set drops repeats, so the sizes agree only when no two items share an identity.
        QSet<QString> identities;
        for (const LibraryItem &item : items)
            identities.insert(item.identity());
        QCOMPARE(identities.size(), items.size());
    }

    // item(identity) answers from the list as items() has it.
    void itemByIdentity()
    {
        World world(4);
        world.change(1, [](Group &group) { identify(group, u"tt7"_s); });
        world.change(3, [](Group &group) { identify(group, u"tt7"_s); });
        // Asked without a call to items() before it, so item() has to take in the two changes
        // itself.
        const std::optional<LibraryItem> merged = world.list.item(world.groups, u"tt7"_s);
        QVERIFY(merged);
        QCOMPARE(merged->keys, (QStringList{u"movie|title 1|"_s, u"movie|title 3|"_s}));
        QCOMPARE(merged->files.size(), 3); // the first group's two files and the other's one, together
        // Group 1 was filled with episode 3 before 2, so finding 2 first shows the merged files in
        // episode order.
        QCOMPARE(merged->files.first().parsed.episode, 2);
        // A group without an id is found under its own key.
        QVERIFY(world.list.item(world.groups, u"movie|title 0|"_s));
        QVERIFY(!world.list.item(world.groups, u"movie|title 1|"_s)); // now part of tt7
        QVERIFY(!world.list.item(world.groups, u"tt8"_s));
    }
};

VIDARIUM_TEST_MAIN(TestItemList)
#include "tst_item_list.moc"
