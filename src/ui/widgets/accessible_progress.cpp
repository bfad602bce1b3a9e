/*
 * Answers accessibility queries about Qt Quick progress bars with a node that reads the bar afresh
 * for each question. A factory registered at load time makes the node. Qt then asks it for text,
 * state and geometry, and reaches the value methods through interface_cast. The node keeps no copy
 * of name, range or value, so there is nothing to bring up to date when the bar changes.
 */
#include "accessible_progress.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace vidarium {

namespace {

QAccessibleInterface *progressFactory(const QString &, QObject *object)
{
    // Asked for the most derived class first (a QML type of the style's), before the toolkit's own
    // factory answers for any item.
    if (object != nullptr && object->inherits("QQuickProgressBar"))
        return new ProgressAccessible(static_cast<QQuickItem *>(object));
    // Null leaves the object to the other factories.
    return nullptr;
}

void installProgressFactory()
{
    QAccessible::installFactory(progressFactory);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(installProgressFactory)

ProgressAccessible::ProgressAccessible(QQuickItem *bar) : QAccessibleObject(bar)
{
}

QQuickItem *ProgressAccessible::bar() const
{
    // The constructor takes only a QQuickItem, so the cast back needs no check.
    return static_cast<QQuickItem *>(object());
}

QVariant ProgressAccessible::attached(const char *name) const
{
    // The attached object is a child of its item, and its class is private to the toolkit, so it
    // is recognised by class name.
    for (QObject *child : bar()->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child->property(name);
    }
    return {};
}

QWindow *ProgressAccessible::window() const
{
    return bar()->window();
}

QRect ProgressAccessible::rect() const
{
    const QQuickWindow *shown = bar()->window();
    if (shown == nullptr)
        return {};
    const QRectF scene = bar()->mapRectToScene({0, 0, bar()->width(), bar()->height()});
    return {shown->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize()};
}

QAccessibleInterface *ProgressAccessible::parent() const
{
    // The nearest node above that lists this one among its children, as the toolkit's nodes do.
    for (QQuickItem *above = bar()->parentItem(); above != nullptr; above = above->parentItem()) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(above);
        // Nodes that do not list this bar are passed over, so that walking up and walking down the
        // tree agree.
        if (node != nullptr && node->indexOfChild(this) >= 0)
            return node;
    }
    return bar()->window() ? QAccessible::queryAccessibleInterface(bar()->window()) : nullptr;
}

QString ProgressAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
        case QAccessible::Name: return attached("name").toString();
        case QAccessible::Description: return attached("description").toString();
        case QAccessible::Value: {
            const QVariant value = currentValue();
            // A value of 0.256 becomes 25.6 and reads "26%"; an indeterminate bar gives an empty
            // text.
            return value.isValid() ? QString::number(qRound(value.toDouble() * 100)) + u'%' : QString();
        }
        default: return {};
    }
}

QAccessible::State ProgressAccessible::state() const
{
    QAccessible::State state;
    state.invisible = !bar()->isVisible();
    state.readOnly = true;
    if (bar()->property("indeterminate").toBool())
        state.busy = true;
    return state;
}

void *ProgressAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The value interface is a second base with its own address inside the object, so the cast
    // must come before the pointer turns into void *.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleObject::interface_cast(type);
}

QVariant ProgressAccessible::currentValue() const
{
    if (bar()->property("indeterminate").toBool())
        return {};
    return bar()->property("value");
}

QVariant ProgressAccessible::maximumValue() const
{
    return bar()->property("to");
}

QVariant ProgressAccessible::minimumValue() const
{
    return bar()->property("from");
}

} // namespace vidarium
