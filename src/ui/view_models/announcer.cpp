#include "announcer.h"

#include <QAccessible>
#include <QQuickItem>

namespace vidarium {

void Announcer::announce(QQuickItem *region) const
{
    // Not only while a screen reader is known to listen: the bridge may start later than the item.
    if (region == nullptr || !region->isVisible())
        return;
    QAccessibleEvent shown(region, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(region, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace vidarium
