/*
 * Checks that the ordered map and set keep entries in insertion order, find them by key and stay
 * independent when copied. Besides small fixed cases, a long run of pseudo-random edits is applied
 * both to the map and to a plain list searched from the front, and the two are compared along the
 * way. The list is slow but has no lookup table that could go out of step with its entries.
 */
#include "models/ordered_map.h"
#include "support/test_main.h"

#include <QRandomGenerator>

#include <map>
#include <vector>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// The obvious implementation, to hold the real one against.
struct ReferenceMap {
    std::vector<std::pair<QString, int>> entries;

    // The pointer leads into the vector, so it holds only until the next insert or remove.
    int *find(const QString &key)
    {
        for (auto &entry : entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    void insert(const QString &key, int value)
    {
        // A known key gets its value changed in place, so it keeps its position; only a new key
        // goes to the end.
        if (int *found = find(key))
            *found = value;
        else
            entries.emplace_back(key, value);
    }
    bool remove(const QString &key)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first == key) {
                // Erasing shifts the later entries forward and keeps their order. It also
                // invalidates the iterator, which is why the loop is left at once.
                entries.erase(it);
                return true;
            }
        }
        return false;
    }
};

// Copies the entries in iteration order, so comparing the result with the reference checks order
// as well as values.
std::vector<std::pair<QString, int>> contents(const OrderedMap<int> &map)
{
    std::vector<std::pair<QString, int>> out;
    for (const auto &entry : map)
        out.emplace_back(entry.key, entry.value);
    return out;
}

} // namespace

class TestOrderedMap : public QObject {
    Q_OBJECT

private slots:
    void keepsInsertionOrderAndPlaceOnReplace()
    {
        OrderedMap<int> map;
        map.insert(u"b"_s, 1);
        map.insert(u"a"_s, 2);
        map.insert(u"c"_s, 3);
        map.insert(u"a"_s, 20);
        QCOMPARE(map.keys(), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
        QCOMPARE(map.value(u"a"_s), 20);
        QVERIFY(map.remove(u"b"_s));
        QVERIFY(!map.remove(u"b"_s));
        // A key that was removed and inserted again counts as new: "b" moves from first place to
        // last.
        map.insert(u"b"_s, 4);
        QCOMPARE(map.keys(), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
        QCOMPARE(map.value(u"missing"_s, -1), -1);
    }

    // Random edits over a small key space force long probe runs, removals inside them and
    // compaction; after every step the map must agree with the reference.
    void agreesWithReferenceUnderRandomEdits_data()
    {
        QTest::addColumn<int>("keySpace");
        QTest::newRow("crowded") << 40;
        QTest::newRow("sparse") << 3000;
    }

    void agreesWithReferenceUnderRandomEdits()
    {
        QFETCH(int, keySpace);
        // The fixed seed repeats the same edits on each run, so a failure can be reproduced.
        QRandomGenerator random(7);
        OrderedMap<int> map;
        ReferenceMap reference;
        for (int step = 0; step < 20000; ++step) {
            const QString key = u"movie|title %1|"_s.arg(random.bounded(keySpace));
            // Two of the three outcomes insert, so entries build up while removals keep leaving
            // gaps.
            switch (random.bounded(3)) {
                case 0:
                case 1:
                    map.insert(key, step);
                    reference.insert(key, step);
                    break;
                // Both removals happen inside the comparison, which checks that they agree on
                // whether the key was there.
                default: QCOMPARE(map.remove(key), reference.remove(key));
            }
            const int *found = reference.find(key);
            QCOMPARE(map.contains(key), found != nullptr);
            if (found)
                QCOMPARE(*map.find(key), *found);
            // Comparing everything costs time in proportion to the size, so it is done only at
            // steps 0, 997, 1994 and so on; the touched key is checked at each step.
            if (step % 997 == 0)
                QCOMPARE(contents(map), reference.entries);
        }
        QCOMPARE(map.size(), static_cast<qsizetype>(reference.entries.size()));
        QCOMPARE(contents(map), reference.entries);
    }

    void copiesAreIndependent()
    {
        OrderedMap<int> original;
        for (int i = 0; i < 100; ++i)
            original.insert(QString::number(i), i);
        // Taken before the edits below, which replace, remove and add one key each, so that each
        // kind of change could show up in the copy.
        const OrderedMap<int> snapshot = original;
        original.insert(u"5"_s, 500);
        original.remove(u"6"_s);
        original.insert(u"new"_s, 1);
        QCOMPARE(snapshot.value(u"5"_s), 5);
        QVERIFY(snapshot.contains(u"6"_s));
        QVERIFY(!snapshot.contains(u"new"_s));
        QCOMPARE(snapshot.size(), 100);
        // One key was removed and one added, so the size is 100 again and the key lookups have to
        // tell the two maps apart.
        QCOMPARE(original.size(), 100);
        QVERIFY(!original.contains(u"6"_s));
        QCOMPARE(original.value(u"new"_s), 1);
        // Both sides keep finding their keys when the other's lookup table grows or loses one.
        for (int i = 100; i < 1000; ++i)
            original.insert(QString::number(i), i);
        // Copied from the snapshot, not the original, so removing "7" must leave the snapshot
        // untouched as well.
        OrderedMap<int> copy = snapshot;
        copy.remove(u"7"_s);
        for (int i = 0; i < 100; ++i) {
            QCOMPARE(snapshot.value(QString::number(i), -1), i);
            QCOMPARE(copy.value(QString::number(i), -1), i == 7 ? -1 : i);
        }
        for (int i = 100; i < 1000; ++i)
            QCOMPARE(original.value(QString::number(i), -1), i);
    }

    void setKeepsFirstPlace()
    {
        OrderedSet set{u"x"_s, u"y"_s};
        // insert() reports whether the value was new; a repeated one returns false and stays where
        // it is.
        QVERIFY(!set.insert(u"x"_s));
        QVERIFY(set.insert(u"z"_s));
        QCOMPARE(set.values(), (QStringList{u"x"_s, u"y"_s, u"z"_s}));
        QVERIFY(set.remove(u"x"_s));
        set.insert(u"x"_s);
        QCOMPARE(set.values(), (QStringList{u"y"_s, u"z"_s, u"x"_s}));
    }
};

VIDARIUM_TEST_MAIN(TestOrderedMap)
#include "tst_ordered_map.moc"
