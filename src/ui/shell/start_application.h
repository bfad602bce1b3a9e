#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>

class QQuickView;

#if defined(VIDARIUM_APP_BUILD)
#define VIDARIUM_APP_EXPORT Q_DECL_EXPORT
#else
#define VIDARIUM_APP_EXPORT Q_DECL_IMPORT
#endif

// The application module's entry point: the host program hands it the view it made, to fill.
namespace vidarium {

enum class StartOutcome {
    ready, // the shell is in `view`, with the library or why the data could not be opened
    failed, // the shell itself could not be created
    handedOver, // this data folder's running instance brought its window to the front instead
};

// The application's start-up, run once on the UI event loop: opens the store, puts the shell into
// `view`, then starts the first scan when setup is done and folders exist (not waited for). While it runs, a later
// start of the same data folder raises this window instead. What start-up makes lives as long as `view`. Never throws.
VIDARIUM_APP_EXPORT QCoro::Task<StartOutcome> startApplication(QQuickView *view);

// The environment the application's screens read, set before the host starts any thread: a
// variable set while another thread reads the environment can crash that thread. Values the user
// set stay; startApplication sets what is still missing.
VIDARIUM_APP_EXPORT void prepareApplicationEnvironment();

} // namespace vidarium
