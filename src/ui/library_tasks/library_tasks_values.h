#pragma once

#include "library/library.h"
#include "matcher/matcher.h"
#include "models/ordered_map.h"

#include <QStringList>
#include <QVariant>

#include <optional>

// What crosses between the Library's values and QML's: pure conversions.
namespace vidarium::library_tasks {

QVariantMap candidateToVariant(const Candidate &candidate);
QVariantList candidatesToVariant(const QList<Candidate> &candidates);
Candidate candidateFromVariant(const QVariantMap &map);

// Undefined, null, not a number, and anything that rounds below 1: none.
std::optional<int> ratingFromVariant(const QVariant &rating);
// Undefined and null: none; anything else as text.
std::optional<QString> textFromVariant(const QVariant &text);

// The Library's failures, then the paths it was never given, as one path -> text map.
QVariantMap failuresToVariant(const OrderedMap<QString> &failures, const QStringList &notInLibrary);

// Each { path, strict } as the library adds it; entries without a path are left out.
QList<Library::ProposedFolder> proposedFoldersFromVariant(const QVariantList &folders);

} // namespace vidarium::library_tasks
