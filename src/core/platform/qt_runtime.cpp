#include "platform/qt_runtime.h"

#include <QByteArray>
#include <QtGlobal>

namespace vidarium::platform {

void prepareQtRuntime()
{
#if defined(Q_OS_WIN) && defined(Q_CC_MINGW)
    // Read once, when Qt compiles its first pattern; set also for an inherited "1", which would
    // bring the hang back.
    qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
#endif
}

} // namespace vidarium::platform
