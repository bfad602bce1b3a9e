#pragma once

#include <QStringList>

namespace vidarium::cli {

// vidarium-cli scan | folders | trash | rate | fix, over the real Library.
int scanCommand(QStringList args);
int foldersCommand(QStringList args);
int trashCommand(QStringList args);
int rateCommand(QStringList args);
int fixCommand(QStringList args);
extern const char scanUsage[];
extern const char foldersUsage[];
extern const char trashUsage[];
extern const char rateUsage[];
extern const char fixUsage[];

} // namespace vidarium::cli
