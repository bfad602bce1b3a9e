#pragma once

#include <QAccessibleObject>
#include <QPointer>

class QQuickItem;

namespace vidarium {

// What screen readers see of a Qt Quick ProgressBar: its name and its fraction as a value. Qt 6.4
// gives the bar's node no value interface; this node stands in for the toolkit's, installed as an
// accessibility factory when the application module loads. An indeterminate bar has no value.
class ProgressAccessible final : public QAccessibleObject, public QAccessibleValueInterface {
public:
    explicit ProgressAccessible(QQuickItem *bar);

    QWindow *window() const override;
    QRect rect() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override;
    QAccessible::Role role() const override { return QAccessible::ProgressBar; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &) override {} // read only
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 0.0; }

private:
    QQuickItem *bar() const;
    // A property of the bar's Accessible attached object; empty when it has none.
    QVariant attached(const char *name) const;
};

} // namespace vidarium
