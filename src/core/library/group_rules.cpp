/*
 * Finishes a single group: `applyStrict` thins its files by the strict rule, and `makeItem` copies
 * its fields into `item`, with facts from `titleFacts`. The strict rule has to run first, since
 * the item takes a copy of the files and does not follow later removals.
 */
#include "library/group_rules.h"

#include "filename_parser/filename_parser.h"
#include "matcher/matcher.h"
#include "media_filter/media_filter.h"

#include <algorithm>

namespace vidarium {

void applyStrict(Group &group)
{
    const bool anyStrict =
        std::any_of(group.files.begin(), group.files.end(), [](const MediaFile &f) { return f.strict; });
    if (!anyStrict)
        return;
    // Without info every strict file goes, whatever the score. The list may end up empty, which
    // `finishGrouping` checks before it makes the item.
    group.files.removeIf([&](const MediaFile &file) {
        return file.strict && (!group.info || !isConfidentMatch(file.path, file.parsed, group.score));
    });
}

std::shared_ptr<const TitleFacts> titleFacts(const ParsedName &parsed, const MediaInfoPtr &info)
{
    auto facts = std::make_shared<TitleFacts>();
    facts->parsedTitle = normalizeTitle(parsed.title);
    facts->title = info ? normalizeTitle(info->title) : facts->parsedTitle;
    facts->sortTitle = Matcher::stripArticle(facts->title);
    facts->year = info && info->year ? info->year : parsed.year;
    if (info) {
        if (const auto rating = info->primaryRating())
            facts->rating = rating->second;
    }
    return facts;
}

void makeItem(Group &group)
{
    LibraryItem &item = group.item;
    // Facts depend on the title alone: a change of files or status keeps them.
    const bool sameTitle = item.facts && item.info == group.info && item.parsed == group.parsed;
    if (item.keys.isEmpty())
        item.keys = {group.key};
    // Overwritten only after `sameTitle` has compared the item's old title with the group's.
    item.parsed = group.parsed;
    item.info = group.info;
    item.status = group.info ? ItemStatus::matched : group.status;
    item.error = group.error;
    item.files = group.files;
    item.matchedBy = group.info ? group.matchedBy : QString();
    // Credits the id only when its place is how the title was matched, so a pinned title gets no
    // such text even with an id beside its files.
    item.identifiedBy = group.info && group.diskId && group.matchedBy == group.diskId->place
        ? QStringLiteral("Identified by ") + group.diskId->description()
        : QString();
    group.strictOnly = std::all_of(group.files.begin(), group.files.end(), [](const MediaFile &f) { return f.strict; });
    if (item.files.size() > 1)
        std::stable_sort(item.files.begin(), item.files.end(), &Library::episodeOrder);
    if (!sameTitle)
        item.facts = titleFacts(group.parsed, group.info);
}

} // namespace vidarium
