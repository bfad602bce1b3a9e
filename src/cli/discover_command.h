#pragma once

#include <QStringList>

namespace vidarium::cli {

// vidarium-cli discover [--data-dir DIR] [--root DIR]...
int discoverCommand(QStringList args);
extern const char discoverUsage[];

} // namespace vidarium::cli
