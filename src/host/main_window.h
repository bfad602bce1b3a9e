#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QQuickView;

namespace vidarium::host {

// Title, size, place, colour and icon of the main window, then its platform window. False when the
// platform could not create it.
bool prepareMainWindow(QQuickView &view);

// Runs the application in `view` and shows the window once the shell is in place. Ends the event
// loop with 1 when the shell or the scene graph cannot be created, and with 0 when the running
// instance of the same data folder showed its window instead. A failure of start-up itself is
// thrown: the caller reports it.
QCoro::Task<> runMainWindow(QQuickView *view);

// What a failed start leaves on stderr: one fixed line, then the details when there are any.
void reportMainViewFailure(const QString &details = {});

} // namespace vidarium::host
