#pragma once

#include "matcher/matcher.h"

#include <QString>

// The texts of the fix-match dialog's hit rows.
namespace vidarium::fix_match_dialog {

// The year (if any), "TV series" or "Movie", and the hint (if not empty), joined with " · ".
QString subLine(const Candidate &candidate);

} // namespace vidarium::fix_match_dialog
