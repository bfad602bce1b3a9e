#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace vidarium {

// The name the running application of this user and this data folder answers on.
QString instanceChannelName(const QString &dataFolder);

// The running application's end: a later start asks it to bring its window to the front.
class InstanceServer final : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject *parent = nullptr);

    // Listens on `name`, taking it over from an instance that ended without closing it (the
    // caller holds the data folder's lock, so no live instance has it). False when it cannot.
    bool listen(const QString &name);

signals:
    // Emitted before the asking process is told that the window came to the front.
    void raiseRequested();

private:
    void answer();

    QLocalServer *m_server;
};

// Asks the instance listening on `name` to bring its window to the front. True once it answered
// that it did; false when nobody listens or no answer came within `timeoutMs`.
bool askToRaise(const QString &name, int timeoutMs = 5000);

} // namespace vidarium
