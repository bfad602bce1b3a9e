#pragma once

#include <QStringList>

namespace vidarium::cli {

// vidarium-cli parse [--windows-paths] [PATH...]
int parseCommand(QStringList args);
extern const char parseUsage[];

} // namespace vidarium::cli
