#pragma once

#include "library/library.h"

namespace vidarium {

// The strict rule: a strict folder's files stay only when the title is confidently identified.
void applyStrict(Group &group);

// The group's own item, made from its fields: files in episode order, facts worked out.
void makeItem(Group &group);

// Facts for sorting and searching a title by its parsed name and info.
std::shared_ptr<const TitleFacts> titleFacts(const ParsedName &parsed, const MediaInfoPtr &info);

} // namespace vidarium
