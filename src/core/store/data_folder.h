#pragma once

#include "platform/platform.h"

#include <QString>

namespace vidarium {

// A company or product name made safe as one folder name; empty text when nothing usable is left.
QString cleanFolderName(const QString &name);

// The data folder below `base`: the cleaned company name when there is one, then the cleaned
// product name, or `programBaseName` when the product has none.
QString dataFolderPath(const QString &base, const platform::ProgramNames &names, const QString &programBaseName);

// The data folder of this user and this program.
QString dataFolderPath();

} // namespace vidarium
