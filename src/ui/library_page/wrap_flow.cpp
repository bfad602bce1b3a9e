/*
 * Positions the visible children in wrapping lines and reports the size this takes as the item's
 * implicit size. Changes to spacing, width, children or visibility don't lay anything out
 * themselves: they call polish(), and Qt Quick then runs updatePolish() once before the next
 * frame, however many changes came together. The line breaking itself is done by
 * library_page::wrap.
 */
#include "wrap_flow.h"

#include "page_layout.h"

namespace vidarium {

namespace {

// A Repeater sits among the items it makes but takes no place.
bool takesPlace(const QQuickItem *child)
{
    return child->isVisible() && !child->inherits("QQuickRepeater");
}

} // namespace

WrapFlow::WrapFlow(QQuickItem *parent) : QQuickItem(parent)
{
}

void WrapFlow::setColumnSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_columnSpacing, spacing))
        return;
    m_columnSpacing = spacing;
    polish();
    emit columnSpacingChanged();
}

void WrapFlow::setRowSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_rowSpacing, spacing))
        return;
    m_rowSpacing = spacing;
    polish();
    emit rowSpacingChanged();
}

void WrapFlow::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        QQuickItem *child = data.item;
        connect(child, &QQuickItem::widthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::heightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Drops the three connections made on adding, so a child that moves to another parent no
        // longer triggers layouts here.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    } else if (change == ItemVisibleHasChanged) {
        // isVisible() is false for children while this item is hidden, so the set of placed
        // children changes with its own visibility.
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void WrapFlow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // Height has no part in the wrapping, so a height that follows the implicit height does not
    // cause another pass.
    if (newGeometry.width() != oldGeometry.width())
        polish();
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

void WrapFlow::updatePolish()
{
    QList<QQuickItem *> placed;
    QList<QSizeF> sizes;
    for (QQuickItem *child : childItems()) {
        if (takesPlace(child)) {
            placed << child;
            sizes << child->size();
        }
    }
    const library_page::Wrapped wrapped = library_page::wrap(sizes, width(), m_columnSpacing, m_rowSpacing);
    // placed and sizes were filled in step, so index i means the same child in both and in the
    // places returned.
    for (qsizetype i = 0; i < placed.size(); ++i)
        placed[i]->setPosition(wrapped.places[i]);
    // What it would take on one line: asked for a width, it must not ask for one by its own.
    qreal oneLine = 0;
    for (const QSizeF &size : sizes)
        oneLine += size.width();
    // Widths 50, 30 and 20 with a spacing of 10 give 100 + 2 * 10 = 120; without children the gap
    // count stays at 0 instead of -1.
    const auto gaps = static_cast<qreal>(std::max<qsizetype>(0, sizes.size() - 1));
    setImplicitSize(oneLine + m_columnSpacing * gaps, wrapped.size.height());
}

} // namespace vidarium
