#include "announcer.h"

#include <QAccessible>
#include <QQuickItem>

namespace vidarium {

void Announcer::announce(QQuickItem *region) const
{
    if (region == nullptr || !region->isVisible() || !QAccessible::isActive())
        return;
    QAccessibleEvent shown(region, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(region, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace vidarium
