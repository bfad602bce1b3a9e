// The wall's row plan as a table: each plan, replayed on the rows as the view model replays it,
// gives the new list with every staying row carried along, and by the few steps named.
#include "support/test_main.h"
#include "ui/library_page/row_diff.h"

#include <QHash>

#include <algorithm>
#include <optional>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;
using row_diff::Step;

namespace {

QString describe(const Step &step)
{
    switch (step.kind) {
        case Step::Kind::remove: return u"remove %1+%2"_s.arg(step.row).arg(step.count);
        case Step::Kind::move: return u"move %1>%2"_s.arg(step.row).arg(step.to);
        case Step::Kind::insert: return u"insert %1+%2 from %3"_s.arg(step.row).arg(step.count).arg(step.to);
    }
    return {};
}

QStringList describe(const QList<Step> &steps)
{
    QStringList texts;
    for (const Step &step : steps)
        texts << describe(step);
    return texts;
}

// "from>to" pairs.
QHash<QString, QString> renames(const QStringList &pairs)
{
    QHash<QString, QString> renamed;
    for (const QString &pair : pairs)
        renamed.insert(pair.section(u'>', 0, 0), pair.section(u'>', 1, 1));
    return renamed;
}

// The rows once the steps are done as the model does them, each row still named as it was before
// (an inserted one as `after` names it); none when a step reaches past the rows.
std::optional<QStringList> replay(QStringList rows, const QList<Step> &steps, const QStringList &after)
{
    for (const Step &step : steps) {
        switch (step.kind) {
            case Step::Kind::remove:
                if (step.count < 1 || step.row < 0 || step.row + step.count > rows.size())
                    return std::nullopt;
                rows.remove(step.row, step.count);
                break;
            case Step::Kind::move:
                if (step.row < 0 || step.row >= rows.size() || step.to < 0 || step.to >= rows.size()
                    || step.to == step.row)
                    return std::nullopt;
                rows.move(step.row, step.to);
                break;
            case Step::Kind::insert:
                if (step.count < 1 || step.row < 0 || step.row > rows.size() || step.to < 0
                    || step.to + step.count > after.size())
                    return std::nullopt;
                for (qsizetype i = 0; i < step.count; ++i)
                    rows.insert(step.row + i, after[step.to + i]);
                break;
        }
    }
    return rows;
}

// Whether the replayed rows are `after`, a renamed row standing for its new identity.
bool standFor(const QStringList &rows, const QStringList &after, const QHash<QString, QString> &renamed)
{
    if (rows.size() != after.size())
        return false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] != after[i] && renamed.value(rows[i]) != after[i])
            return false;
    }
    return true;
}

} // namespace

class TestRowDiff : public QObject {
    Q_OBJECT

private slots:
    void plans_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("renamed"); // "from>to"
        QTest::addColumn<QStringList>("steps");
        const QStringList none;
        QTest::newRow("empty") << none << none << none << none;
        QTest::newRow("the same") << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s} << none
                                  << none;
        QTest::newRow("all new") << none << QStringList{u"a"_s, u"b"_s} << none << QStringList{u"insert 0+2 from 0"_s};
        QTest::newRow("all gone") << QStringList{u"a"_s, u"b"_s} << none << none << QStringList{u"remove 0+2"_s};
        QTest::newRow("all replaced") << QStringList{u"a"_s, u"b"_s} << QStringList{u"c"_s, u"d"_s} << none
                                      << QStringList{u"remove 0+2"_s, u"insert 0+2 from 0"_s};
        QTest::newRow("inserts in runs") << QStringList{u"a"_s, u"d"_s}
                                         << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s} << none
                                         << QStringList{u"insert 1+2 from 1"_s, u"insert 4+1 from 4"_s};
        QTest::newRow("removals in runs, from the end")
            << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s} << QStringList{u"a"_s, u"d"_s} << none
            << QStringList{u"remove 4+1"_s, u"remove 1+2"_s};
        QTest::newRow("one moves to the end")
            << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} << QStringList{u"b"_s, u"c"_s, u"d"_s, u"a"_s} << none
            << QStringList{u"move 0>3"_s};
        QTest::newRow("one moves to the front")
            << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} << QStringList{u"d"_s, u"a"_s, u"b"_s, u"c"_s} << none
            << QStringList{u"move 3>0"_s};
        QTest::newRow("reversal") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}
                                  << QStringList{u"d"_s, u"c"_s, u"b"_s, u"a"_s} << none
                                  << QStringList{u"move 2>3"_s, u"move 1>3"_s, u"move 0>3"_s};
        QTest::newRow("remove, insert and move together")
            << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} << QStringList{u"c"_s, u"e"_s, u"a"_s} << none
            << QStringList{u"remove 3+1"_s, u"remove 1+1"_s, u"insert 2+1 from 1"_s, u"move 0>2"_s};
        // A title identified: its row stays, under its new identity.
        QTest::newRow("renamed in place")
            << QStringList{u"k"_s, u"b"_s} << QStringList{u"tt"_s, u"b"_s} << QStringList{u"k>tt"_s} << none;
        QTest::newRow("renamed and moved")
            << QStringList{u"k"_s, u"a"_s, u"b"_s} << QStringList{u"a"_s, u"b"_s, u"tt"_s} << QStringList{u"k>tt"_s}
            << QStringList{u"move 0>2"_s};
        // Merged into a title already shown: that title's row stands for it, the other goes.
        QTest::newRow("renamed to a title shown") << QStringList{u"k"_s, u"tt"_s} << QStringList{u"tt"_s}
                                                  << QStringList{u"k>tt"_s} << QStringList{u"remove 0+1"_s};
        QTest::newRow("two renamed to one title")
            << QStringList{u"k1"_s, u"k2"_s} << QStringList{u"tt"_s} << QStringList{u"k1>tt"_s, u"k2>tt"_s}
            << QStringList{u"remove 1+1"_s};
        // Renamed to a title this list leaves out (another filter): the row goes.
        QTest::newRow("renamed out of the list") << QStringList{u"k"_s} << QStringList{u"a"_s} << QStringList{u"k>tt"_s}
                                                 << QStringList{u"remove 0+1"_s, u"insert 0+1 from 0"_s};
        // A rename of a row that stays under its own identity changes nothing.
        QTest::newRow("rename of a row still listed")
            << QStringList{u"x"_s, u"b"_s} << QStringList{u"x"_s, u"tt"_s, u"b"_s} << QStringList{u"x>tt"_s}
            << QStringList{u"insert 1+1 from 1"_s};
    }

    void plans()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, renamed);
        QFETCH(QStringList, steps);
        const QHash<QString, QString> renames = ::renames(renamed);
        const QList<Step> plan = row_diff::plan(before, after, renames);
        QCOMPARE(describe(plan), steps);
        const std::optional<QStringList> rows = replay(before, plan, after);
        QVERIFY(rows);
        QVERIFY2(standFor(*rows, after, renames), qPrintable(rows->join(u',')));
    }

    // Every order of five rows, with one of them gone and a new one at each place as well: the
    // plan replays to it, no row that stays is removed, and each moves at most once.
    void everyReorderingReplays()
    {
        QStringList order{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
        const QStringList before = order;
        do {
            for (int variant = -1; variant < 5; ++variant) {
                QStringList after = order;
                if (variant >= 0) {
                    after.removeAt(variant);
                    after.insert(4 - variant, u"new"_s);
                }
                const QList<Step> plan = row_diff::plan(before, after);
                const std::optional<QStringList> rows = replay(before, plan, after);
                QVERIFY2(rows && *rows == after, qPrintable(after.join(u',') + u": "_s + describe(plan).join(u"; "_s)));
                qsizetype removed = 0, moves = 0;
                for (const Step &step : plan) {
                    if (step.kind == Step::Kind::remove)
                        removed += step.count;
                    else if (step.kind == Step::Kind::move)
                        ++moves;
                }
                QCOMPARE(removed, variant >= 0 ? 1 : 0);
                QVERIFY2(moves < after.size(), qPrintable(describe(plan).join(u"; "_s)));
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
};

VIDARIUM_TEST_MAIN(TestRowDiff)
#include "tst_row_diff.moc"
