/*
 * Keeps the wall's items in a list sorted by rank and brings it up to date only when it is read.
 * `groupChanging` notes what a group was before a change, and the next `items` call either builds
 * the whole list or patches in the noted changes. `m_items` and `m_ranks` run in parallel, so each
 * insertion or removal touches both at the same index. A rank is the group's order for an
 * unidentified title, and `identifiedBase` plus the order of its first member for an identified
 * one: order 5 gives 5 or 4294967301.
 */
#include "library/item_list.h"

#include "library/library.h"

#include <algorithm>
#include <limits>

namespace vidarium {
namespace {

// Identified titles come after every unidentified one, at the place of their first group.
constexpr qint64 identifiedBase = qint64(1) << 32;

} // namespace

void ItemList::invalidate()
{
    // The next read builds from the groups alone, so the changes noted so far are no longer
    // needed.
    m_built = false;
    m_changed.clear();
}

void ItemList::groupChanging(const QString &key, const GroupPtr &before)
{
    // Only the first state noted for a key counts: it is the one the list still shows, while later
    // ones were never placed. Before the first build there is nothing to take back.
    if (m_built && !m_changed.contains(key))
        m_changed.insert(key, before);
}

QList<LibraryItem> ItemList::items(const OrderedMap<GroupPtr> &groups)
{
    if (!m_built)
        build(groups);
    else if (!m_changed.isEmpty())
        patch(groups);
    return m_items;
}

std::optional<LibraryItem> ItemList::item(const OrderedMap<GroupPtr> &groups, const QString &identity)
{
    items(groups); // brings the list up to date
    qint64 rank = -1;
    // An unidentified title is looked up by its group's key, an identified one by the id of its
    // info.
    if (const GroupPtr group = groups.value(identity); group && !group->info && group->shown())
        rank = group->order;
    else if (const Members *members = m_membersOfId.find(identity))
        rank = identifiedBase + members->front().order;
    const qsizetype at = rank < 0 ? -1 : find(rank);
    // `find` gives the first rank not below the one sought, so the rank there must be compared
    // before the item is taken for a match.
    if (at < 0 || at >= static_cast<qsizetype>(m_ranks.size()) || m_ranks[static_cast<std::size_t>(at)] != rank)
        return std::nullopt;
    return m_items.at(at);
}

ItemList ItemList::of(const OrderedMap<GroupPtr> &groups)
{
    ItemList list;
    list.build(groups);
    return list;
}

QList<LibraryItem> ItemList::built(const OrderedMap<GroupPtr> &groups)
{
    return of(groups).m_items;
}

void ItemList::build(const OrderedMap<GroupPtr> &groups)
{
    m_membersOfId.clear();
    m_membersOfId.reserve(groups.size());
    m_changed.clear();
    QList<LibraryItem> unidentified;
    std::vector<qint64> unidentifiedRanks;
    std::vector<const Group *> firsts; // the first group of each identified title, in order
    // Nothing is sorted here: the ranks ascend only if the groups come in ascending `order`, as
    // `finishGrouping` inserts them.
    for (const auto &entry : groups) {
        const Group &group = *entry.value;
        if (!group.shown())
            continue;
        if (!group.info) {
            unidentified.append(group.item);
            unidentifiedRanks.push_back(group.order);
            continue;
        }
        Members &members = m_membersOfId.valueToChange(group.info->id);
        if (members.empty())
            firsts.push_back(&group);
        members.push_back({group.order, group.key});
    }
    m_items = std::move(unidentified);
    m_ranks = std::move(unidentifiedRanks);
    m_items.reserve(m_items.size() + static_cast<qsizetype>(firsts.size()));
    m_ranks.reserve(m_ranks.size() + firsts.size());
    for (const Group *first : firsts) {
        // Most titles have one group: its own item is the title's.
        if (m_membersOfId.find(first->info->id)->size() == 1) {
            m_items.append(first->item);
            m_ranks.push_back(identifiedBase + first->order);
        } else {
            // Titles come in the order of their first groups, so this one lands at the end of the
            // list.
            placeTitle(groups, first->info->id);
        }
    }
    m_built = true;
}

void ItemList::patch(const OrderedMap<GroupPtr> &groups)
{
    const QHash<QString, GroupPtr> changed = std::exchange(m_changed, {});
    // Many changes at once (a burst that nobody read in between) are merged into the list in one
    // pass: each would otherwise shift the items after it.
    constexpr qsizetype mergeFrom = 16;
    // While the batch exists, `put` and `drop` write to it and leave the list alone, until `merge`
    // applies it.
    if (changed.size() >= mergeFrom)
        m_batch.emplace();
    // First every old contribution goes, then the new ones come: a title whose groups changed
    // together is made once more from all of them as they are now.
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        // A group that is new has no earlier state, so there is nothing to withdraw.
        if (it.value())
            withdraw(groups, it.key(), *it.value());
    }
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        // A key that is gone from the groups was withdrawn above and gets no new place.
        if (const GroupPtr now = groups.value(it.key()))
            place(groups, *now);
    }
    if (m_batch)
        merge();
}

void ItemList::merge()
{
    // The batch is sorted by rank, and an empty value means removal. Ranks 1, 3, 5 with a batch of
    // 2 (an item) and 3 (empty) become 1, 2, 5.
    std::map<qint64, std::optional<LibraryItem>> batch = std::move(*m_batch);
    m_batch.reset();
    QList<LibraryItem> items;
    std::vector<qint64> ranks;
    items.reserve(m_items.size() + qsizetype(batch.size()));
    ranks.reserve(m_ranks.size() + batch.size());
    const bool own = m_items.isDetached(); // else the items stay as they are for their other holder
    auto next = batch.begin();
    const auto takeBatchUpTo = [&](qint64 rank) { // the batch's new ranks before `rank`
        for (; next != batch.end() && next->first < rank; ++next) {
            // An empty entry whose rank is not in the list has nothing to remove and is passed
            // over.
            if (next->second) {
                items.append(std::move(*next->second));
                ranks.push_back(next->first);
            }
        }
    };
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const qint64 rank = m_ranks[size_t(i)];
        takeBatchUpTo(rank);
        if (next != batch.end() && next->first == rank) {
            if (next->second) {
                items.append(std::move(*next->second));
                ranks.push_back(rank);
            }
            ++next;
            continue;
        }
        if (own)
            items.append(std::move(m_items[i]));
        else
            items.append(m_items.at(i));
        ranks.push_back(rank);
    }
    // What is left of the batch ranks after the last old item.
    takeBatchUpTo(std::numeric_limits<qint64>::max());
    m_items = std::move(items);
    m_ranks = std::move(ranks);
}

void ItemList::withdraw(const OrderedMap<GroupPtr> &groups, const QString &key, const Group &before)
{
    if (!before.shown())
        return;
    if (!before.info) {
        drop(before.order);
        return;
    }
    const QString &id = before.info->id;
    Members *found = m_membersOfId.findToChange(id);
    if (!found)
        return;
    Members &members = *found;
    // The title's place comes from its first member, so it is dropped before that member can be
    // erased. With members of orders 4 and 9, losing 4 moves the title from `identifiedBase` + 4
    // to `identifiedBase` + 9.
    drop(identifiedBase + members.front().order);
    members.erase(
        std::remove_if(members.begin(), members.end(), [&](const Member &m) { return m.key == key; }), members.end());
    if (members.empty())
        m_membersOfId.remove(id);
    else
        placeTitle(groups, id); // what is left of the title, perhaps at a later place
}

void ItemList::place(const OrderedMap<GroupPtr> &groups, const Group &group)
{
    if (!group.shown())
        return;
    if (!group.info) {
        put(group.order, group.item);
        return;
    }
    Members &members = m_membersOfId.valueToChange(group.info->id);
    // The new group may come before the present first member and so change the title's rank; the
    // old place has to go while it can still be worked out.
    if (!members.empty())
        drop(identifiedBase + members.front().order);
    // Members stay sorted by order, because `front` decides the rank. A group already among them
    // is not entered twice.
    auto *const at = std::lower_bound(
        members.begin(), members.end(), group.order, [](const Member &m, int order) { return m.order < order; });
    if (at == members.end() || at->key != group.key)
        members.insert(at, {group.order, group.key});
    placeTitle(groups, group.info->id);
}

void ItemList::placeTitle(const OrderedMap<GroupPtr> &groups, const QString &id)
{
    const Members *found = m_membersOfId.find(id);
    if (!found || found->empty())
        return;
    const Members &members = *found;
    // The members as they are now; one that changed to another title meanwhile is left to the
    // patch that brings it there.
    LibraryItem item;
    bool first = true;
    for (const Member &member : members) {
        const GroupPtr group = groups.value(member.key);
        if (!group || !group->shown() || !group->info || group->info->id != id)
            continue;
        if (first) {
            // The first fitting member gives the title its info, status and facts; the others add
            // only their keys and files.
            item = group->item;
            first = false;
        } else {
            item.keys.append(group->key);
            item.files.append(group->item.files);
        }
    }
    if (first)
        return;
    // Each group's files are in episode order, but joined one after another they need not be.
    if (item.keys.size() > 1)
        std::stable_sort(item.files.begin(), item.files.end(), &Library::episodeOrder);
    // The rank comes from the first member even if the loop passed it over, since `withdraw` and
    // `place` work out the place to drop in the same way.
    put(identifiedBase + members.front().order, std::move(item));
}

qsizetype ItemList::find(qint64 rank) const
{
    // Gives the size of the list when every rank is lower, so callers check the bounds before
    // reading.
    return std::lower_bound(m_ranks.begin(), m_ranks.end(), rank) - m_ranks.begin();
}

void ItemList::put(qint64 rank, LibraryItem item)
{
    // The last write for a rank wins: a `drop` followed by a `put` ends as a replacement.
    if (m_batch) {
        (*m_batch)[rank] = std::move(item);
        return;
    }
    const qsizetype at = find(rank);
    if (at < static_cast<qsizetype>(m_ranks.size()) && m_ranks[static_cast<std::size_t>(at)] == rank) {
        m_items[at] = std::move(item);
        return;
    }
    m_items.insert(at, std::move(item));
    m_ranks.insert(m_ranks.begin() + at, rank);
}

void ItemList::drop(qint64 rank)
{
    // Noted even when the list lacks this rank, because an earlier `put` in the same batch may
    // have to be undone.
    if (m_batch) {
        (*m_batch)[rank] = std::nullopt;
        return;
    }
    const qsizetype at = find(rank);
    if (at < static_cast<qsizetype>(m_ranks.size()) && m_ranks[static_cast<std::size_t>(at)] == rank) {
        m_items.removeAt(at);
        m_ranks.erase(m_ranks.begin() + at);
    }
}

} // namespace vidarium
