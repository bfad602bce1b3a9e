#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>

class QQuickView;

#if defined(VIDARIUM_APP_BUILD)
#define VIDARIUM_APP_EXPORT Q_DECL_EXPORT
#else
#define VIDARIUM_APP_EXPORT Q_DECL_IMPORT
#endif

namespace vidarium {

// The application's start-up, run once on the UI event loop: opens the store, then puts the shell
// into `view`, showing the library or why the data could not be opened. What start-up makes lives
// as long as `view`. Finishes with false when the shell itself could not be created; never throws.
VIDARIUM_APP_EXPORT QCoro::Task<bool> startApplication(QQuickView *view);

} // namespace vidarium
