#pragma once

#include "library/group.h"
#include "models/ordered_map.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vidarium {

// The wall's items kept in step with the groups: built whole after a new grouping, then patched
// for each group that changed, so one identified title costs a few lookups instead of a rebuild.
// Order: unidentified titles first, in group order, then one item per identified title at the
// place of its first group; a title hidden while pending in strict folders only has no item.
class ItemList {
public:
    // The groups were replaced as a whole: the next items() builds from scratch.
    void invalidate();
    // Call before the group under `key` is replaced or removed; `before` is what it was.
    void groupChanging(const QString &key, const GroupPtr &before);

    QList<LibraryItem> items(const OrderedMap<GroupPtr> &groups);
    // The item of that identity as items() has it, without a walk over all of them.
    std::optional<LibraryItem> item(const OrderedMap<GroupPtr> &groups, const QString &identity);

    // The list of these groups built whole: a value a pool thread can make for the Library to
    // take over, so a new grouping's first items() costs nothing on the event loop.
    static ItemList of(const OrderedMap<GroupPtr> &groups);
    // The same list built from scratch, for comparison.
    static QList<LibraryItem> built(const OrderedMap<GroupPtr> &groups);

private:
    struct Member {
        int order;
        QString key;
    };

    void build(const OrderedMap<GroupPtr> &groups);
    void patch(const OrderedMap<GroupPtr> &groups);
    void withdraw(const OrderedMap<GroupPtr> &groups, const QString &key, const Group &before);
    void place(const OrderedMap<GroupPtr> &groups, const Group &group);
    // The identified title `id` made anew from its groups as they are now, at its rank.
    void placeTitle(const OrderedMap<GroupPtr> &groups, const QString &id);
    qsizetype find(qint64 rank) const;
    void put(qint64 rank, LibraryItem item);
    void drop(qint64 rank);
    void merge();

    bool m_built = false;
    QList<LibraryItem> m_items;
    std::vector<qint64> m_ranks; // of m_items, ascending
    // Most titles have one group: kept inline, so that a wall of many titles costs no allocation each.
    using Members = QVarLengthArray<Member, 1>;
    OrderedMap<Members> m_membersOfId; // identified titles' groups, in group order
    QHash<QString, GroupPtr> m_changed; // key -> the group the items still show for it
    // While a big patch runs: what each rank becomes (none: dropped), merged in at its end.
    std::optional<std::map<qint64, std::optional<LibraryItem>>> m_batch;
};

} // namespace vidarium
