#pragma once

#include <QStringList>

namespace vidarium::cli {

// vidarium-cli folders | trash | rate | fix, over the real Library.
int foldersCommand(QStringList args);
int trashCommand(QStringList args);
int rateCommand(QStringList args);
int fixCommand(QStringList args);
extern const char foldersUsage[];
extern const char trashUsage[];
extern const char rateUsage[];
extern const char fixUsage[];

} // namespace vidarium::cli
