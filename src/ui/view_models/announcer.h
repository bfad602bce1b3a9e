#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace vidarium {

// Has screen readers say a message without moving the focus, as the singleton `Announcer`:
// Announcer.announce(item) once the item (an alert message named by its text) shows the message.
// Qt 6.4 has no announcement of its own; a live alert is reported as shown anew instead, which is
// what screen readers read out wherever the focus is.
class Announcer final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void announce(QQuickItem *region);

signals:
    // After the events went out (to the bridge when a screen reader listens).
    void announced(QQuickItem *region);
};

} // namespace vidarium
