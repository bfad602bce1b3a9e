#pragma once

#include <QStringList>

namespace vidarium::cli {

// vidarium-cli search QUERY
int searchCommand(const QStringList &args);
extern const char searchUsage[];

// vidarium-cli identify [--kind movie|series] [--year N] TITLE
int identifyCommand(QStringList args);
extern const char identifyUsage[];

// vidarium-cli identify-file [--windows-paths] PATH
int identifyFileCommand(QStringList args);
extern const char identifyFileUsage[];

} // namespace vidarium::cli
