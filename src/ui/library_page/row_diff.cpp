#include "row_diff.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace vidarium::row_diff {
namespace {

// Positions (into `sequence`) of one longest strictly increasing subsequence.
std::vector<qsizetype> longestIncreasing(const std::vector<qsizetype> &sequence)
{
    std::vector<qsizetype> tails; // tails[l]: position ending the best run of length l + 1
    std::vector<qsizetype> previous(sequence.size(), -1);
    for (qsizetype i = 0; i < qsizetype(sequence.size()); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), sequence[size_t(i)],
            [&](qsizetype position, qsizetype value) { return sequence[size_t(position)] < value; });
        if (at != tails.begin())
            previous[size_t(i)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<qsizetype> run(tails.size());
    for (qsizetype i = tails.empty() ? -1 : tails.back(), l = qsizetype(tails.size()); i >= 0; i = previous[size_t(i)])
        run[size_t(--l)] = i;
    return run;
}

} // namespace

QList<Step> plan(const QStringList &before, const QStringList &after, const QHash<QString, QString> &renamed)
{
    // The common cases cost one pass: nothing shown yet, or the same titles in the same order (a
    // rescan that finds what was there).
    QList<Step> steps;
    if (before == after)
        return steps;
    if (before.isEmpty()) {
        steps.append({Step::Kind::insert, 0, after.size(), 0});
        return steps;
    }
    QHash<QString, qsizetype> position;
    position.reserve(after.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        position.insert(after[i], i);

    // What each row stands for in `after`: its own identity, or the new one of its title, once.
    QSet<QString> present(before.cbegin(), before.cend());
    QStringList rows;
    rows.reserve(before.size());
    QSet<QString> claimed;
    for (const QString &identity : before) {
        if (!position.contains(identity)) {
            const auto it = renamed.constFind(identity);
            if (it != renamed.cend() && position.contains(*it) && !present.contains(*it) && !claimed.contains(*it)) {
                claimed.insert(*it);
                rows << *it;
                continue;
            }
        }
        rows << identity;
    }

    // Removes, a run of neighbours at a time, from the end.
    for (qsizetype last = rows.size() - 1; last >= 0; --last) {
        if (position.contains(rows[last]))
            continue;
        qsizetype first = last;
        while (first > 0 && !position.contains(rows[first - 1]))
            --first;
        steps.append({Step::Kind::remove, first, last - first + 1, 0});
        rows.remove(first, last - first + 1);
        last = first;
    }

    // The longest run already in order stays; every other row moves once.
    std::vector<qsizetype> order;
    order.reserve(size_t(rows.size()));
    for (const QString &identity : std::as_const(rows))
        order.push_back(position.value(identity));
    QSet<QString> placed;
    for (const qsizetype at : longestIncreasing(order))
        placed.insert(rows[at]);
    present = QSet<QString>(rows.cbegin(), rows.cend());

    qsizetype at = -1; // where the previous row of `after` now stands
    for (qsizetype k = 0; k < after.size();) {
        const QString &identity = after[k];
        if (placed.contains(identity)) {
            at = rows.indexOf(identity, at + 1);
            ++k;
            continue;
        }
        const qsizetype dest = at + 1;
        if (!present.contains(identity)) {
            qsizetype end = k + 1;
            while (end < after.size() && !present.contains(after[end]))
                ++end;
            steps.append({Step::Kind::insert, dest, end - k, k});
            for (qsizetype i = k; i < end; ++i) {
                rows.insert(dest + (i - k), after[i]);
                placed.insert(after[i]);
            }
            at = dest + (end - k) - 1;
            k = end;
            continue;
        }
        const qsizetype from = rows.indexOf(identity);
        if (dest == from || dest == from + 1) {
            at = from;
        } else {
            const qsizetype to = dest > from ? dest - 1 : dest;
            steps.append({Step::Kind::move, from, 1, to});
            rows.move(from, to);
            at = to;
        }
        placed.insert(identity);
        ++k;
    }
    return steps;
}

} // namespace vidarium::row_diff
