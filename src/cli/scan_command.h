#pragma once

#include <QStringList>

namespace vidarium::cli {

// vidarium-cli scan: one scan of the library folders, then every title as a JSON line.
int scanCommand(QStringList args);
extern const char scanUsage[];

} // namespace vidarium::cli
