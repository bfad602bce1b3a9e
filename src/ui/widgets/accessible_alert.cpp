/*
 * Sends a name change and then an alert for one item to Qt's accessibility layer before emitting
 * `raised`; null does nothing.
 */
#include "accessible_alert.h"

#include <QAccessible>
#include <QQuickItem>

namespace vidarium {

void AccessibleAlert::raise(QQuickItem *item)
{
    if (item == nullptr)
        return;
    QAccessibleEvent named(item, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent alert(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    emit raised(item);
}

} // namespace vidarium
