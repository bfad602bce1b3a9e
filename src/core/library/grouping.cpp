#include "library/grouping.h"

#include "async/parallel.h"
#include "library/group_rules.h"
#include "library/listing_cache.h"
#include "media_filter/media_filter.h"

#include <algorithm>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// Files this small in a strict folder are clips, not films.
constexpr qint64 strictMinimumSize = 30ll * 1024 * 1024;
// A regrouping that changes more titles than this says the whole list may differ: a view rebuilds
// faster than it moves that many rows one by one.
constexpr qsizetype mostNamedChanges = 200;

bool onlyStrict(const Group &group)
{
    return std::all_of(group.files.begin(), group.files.end(), [](const MediaFile &f) { return f.strict; });
}

// Whether a group of a new grouping shows the same as the one before it under its key.
bool sameGroup(const Group &before, const Group &now)
{
    const bool sameInfo = before.info == now.info || (before.info && now.info && *before.info == *now.info);
    return sameInfo && before.status == now.status && before.score == now.score && before.error == now.error
        && before.shown() == now.shown() && before.matchedBy == now.matchedBy && before.diskId == now.diskId
        && before.files == now.files;
}

} // namespace

CollectedGroups collectGroups(const QList<QList<MediaFile>> &listed)
{
    OrderedMap<MediaFile> collected;
    qsizetype count = 0;
    for (const QList<MediaFile> &files : listed)
        count += files.size();
    collected.reserve(count);
    for (const QList<MediaFile> &files : listed) {
        for (const MediaFile &file : files) {
            const MediaFile *kept = collected.find(file.path);
            if (!kept || (kept->strict && !file.strict))
                collected.insert(file.path, file); // keeps its first place
        }
    }
    QList<const MediaFile *> candidates;
    candidates.reserve(collected.size());
    for (const auto &entry : collected)
        candidates.append(&entry.value);
    // The keys (and the personal-video test of strict folders) on all cores, the grouping in order.
    std::vector<QString> keys(static_cast<std::size_t>(candidates.size()));
    parallelChunks(candidates.size(), 1024, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const MediaFile &file = *candidates[i];
            if (!(file.strict && (file.size < strictMinimumSize || looksPersonal(file.path))))
                keys[static_cast<std::size_t>(i)] = file.parsed.queryKey();
        }
    });
    std::vector<std::shared_ptr<Group>> groups;
    groups.reserve(static_cast<std::size_t>(candidates.size()));
    OrderedMap<qsizetype> where;
    where.reserve(candidates.size());
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const MediaFile &file = *candidates[i];
        const QString &key = keys[static_cast<std::size_t>(i)];
        if (key.isNull())
            continue; // not a candidate
        qsizetype at = where.value(key, -1);
        if (at < 0) {
            at = static_cast<qsizetype>(groups.size());
            auto group = std::make_shared<Group>();
            group->key = key;
            group->order = static_cast<int>(at);
            group->parsed = file.parsed;
            groups.push_back(std::move(group));
            where.insert(key, at);
        }
        groups[static_cast<std::size_t>(at)]->files.append(file);
    }

    return CollectedGroups{std::move(groups)};
}

Grouping finishGrouping(CollectedGroups collected, const StoredLibrary &stored, const OrderedMap<GroupPtr> &previous,
    bool refresh, const DiskIdInput &ids)
{
    std::vector<std::shared_ptr<Group>> &groups = collected.groups;

    // Which title each title folder holds: only a folder of one title speaks for it by its name
    // and its movie.nfo or tvshow.nfo.
    // Without .nfo files and tokens in folder names no folder speaks for a title: not worked out.
    QHash<QString, QString> folderTitle; // title folder -> its one key, or empty for several
    if (!ids.nfoNames.isEmpty() || ids.bracketFolders) {
        for (const auto &group : groups) {
            QStringView last; // a group's files mostly share their folder: each is entered once
            for (const MediaFile &file : group->files) {
                const QStringView folder = titleFolderView(file);
                if (!last.isNull() && folder == last)
                    continue;
                last = folder;
                const auto it = folderTitle.find(folder.toString());
                if (it == folderTitle.end())
                    folderTitle.insert(folder.toString(), group->key);
                else if (*it != group->key)
                    it->clear();
            }
        }
    }

    // What the store knows, the strict rule, and the items, on all cores: each group on its own.
    std::vector<char> keep(groups.size(), 1);
    std::vector<char> differs(groups.size(), 0);
    std::vector<DiskIdFinding> findings(groups.size());
    parallelChunks(static_cast<qsizetype>(groups.size()), 256, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            Group &group = *groups[static_cast<std::size_t>(i)];
            const MediaInfoPtr known = stored.matches.value(group.key);
            const bool pinned = stored.pinned.contains(group.key);
            DiskIdFinding &finding = findings[static_cast<std::size_t>(i)];
            const QString &key = group.key;
            finding = findDiskId(
                group.files, ids.nfoNames, [&](const QString &folder) { return folderTitle.value(folder) == key; },
                ids.tmdbKey);
            group.diskId = finding.id;
            // An id beside the files names the title: a stored match of another title gives way,
            // unless the user pinned it.
            const bool stale = group.diskId && !pinned && known && !namesTitle(*known, *group.diskId, ids.resolved);
            if (!known || (refresh && !pinned) || stale) {
                const GroupPtr *before = previous.find(group.key);
                if (!refresh && !stale && before && (*before)->status == ItemStatus::unmatched
                    && (*before)->diskId == group.diskId)
                    group.status = ItemStatus::unmatched;
                // A title looked up before without result and seen only in strict folders stays
                // out of sight.
                if (!refresh && !known && !group.diskId && onlyStrict(group) && stored.scores.contains(group.key))
                    keep[static_cast<std::size_t>(i)] = 0;
            } else {
                group.info = known;
                group.score = pinned ? 100 : stored.scores.value(group.key, 100);
                group.status = ItemStatus::matched;
                group.matchedBy = pinned ? u"pinned"_s : group.diskId ? group.diskId->place : u"search"_s;
                applyStrict(group);
            }
            if (group.files.isEmpty()) {
                keep[static_cast<std::size_t>(i)] = 0;
                continue;
            }
            makeItem(group);
            if (!previous.isEmpty()) {
                const GroupPtr *before = previous.find(group.key);
                differs[static_cast<std::size_t>(i)] = !before || !sameGroup(**before, group) ? 1 : 0;
            }
        }
    });
    Grouping result;
    result.groups.reserve(static_cast<qsizetype>(groups.size()));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (const QString &text : findings[i].badNfos)
            result.idReport.addBadNfo(text);
        for (const QString &text : findings[i].conflicts)
            result.idReport.addIdConflict(text);
        for (const QString &text : findings[i].unresolvable)
            result.idReport.addIdSearched(text);
        if (groups[i]->diskId && !stored.pinned.contains(groups[i]->key))
            result.idReport.addIdUsed(
                u"%1: %2"_s.arg(shownTitleFolder(groups[i]->files.value(0)), groups[i]->diskId->description()));
        if (!keep[i])
            continue;
        const QString key = groups[i]->key;
        // A title shown before under another identity (identified since, or no longer): the first
        // of its groups says what it became.
        if (const GroupPtr *before = previous.find(key); before && (*before)->shown() && groups[i]->shown()) {
            const QString was = (*before)->item.identity();
            const QString now = groups[i]->item.identity();
            if (was != now && !result.renamed.contains(was))
                result.renamed.insert(was, now);
        }
        if (differs[i]) {
            if (groups[i]->shown())
                result.changed.insert(groups[i]->item.identity());
            if (const GroupPtr *before = previous.find(key); before && (*before)->shown())
                result.changed.insert((*before)->item.identity());
        }
        result.groups.insert(key, std::move(groups[i]));
    }
    if (!previous.isEmpty()) {
        for (const auto &entry : previous) {
            if (entry.value->shown() && !result.groups.contains(entry.key))
                result.changed.insert(entry.value->item.identity());
        }
        result.everything = result.changed.size() > mostNamedChanges;
    }
    result.items = ItemList::of(result.groups);
    return result;
}

std::optional<CachedGroups> readCachedGroups(const QString &file)
{
    std::optional<CachedListing> cached = readListingCache(file);
    if (!cached)
        return std::nullopt;
    return CachedGroups{std::move(cached->folders), std::move(cached->strictFolders), collectGroups(cached->listed)};
}

} // namespace vidarium
