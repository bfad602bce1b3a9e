#pragma once

#include <QStringList>

namespace vidarium::cli {

// vidarium-cli store dump|resave [--data-dir DIR]
int storeCommand(QStringList args);
extern const char storeUsage[];

} // namespace vidarium::cli
