#pragma once

#include <QStringList>

namespace vidarium::cli {

// vidarium-cli key set|test|remove [--data-dir DIR]
int keyCommand(QStringList args);
extern const char keyUsage[];

} // namespace vidarium::cli
