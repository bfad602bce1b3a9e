#include "announcer.h"

#include <QAccessible>
#include <QQuickItem>

namespace vidarium {

void Announcer::announce(QQuickItem *region)
{
    // Not only while a screen reader is known to listen: the bridge may start later than the item.
    if (region == nullptr || !region->isVisible())
        return;
    QAccessibleEvent shown(region, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent named(region, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent alert(region, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    emit announced(region);
}

} // namespace vidarium
