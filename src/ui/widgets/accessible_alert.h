#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace vidarium {

// Tells screen readers that an item's text is news to be read out now, as QML's singleton
// `AccessibleAlert`. Qt 6.4's Qt Quick has no announcement of its own: this raises the alert and
// name-change events of the item (its role and name say what is read) through the platform's
// accessibility bridge.
class AccessibleAlert final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void raise(QQuickItem *item);

signals:
    // After the events went out (to the bridge when a screen reader listens).
    void raised(QQuickItem *item);
};

} // namespace vidarium
