#pragma once

#include <QPoint>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <QWindow>

// Finding and clicking items of a Qt Quick scene in tests.
namespace vidarium::test {

enum class Visibility { any, visibleOnly };

// The first item at or below `root`, depth first, with this object name.
inline QQuickItem *itemNamed(QQuickItem *root, const QString &name, Visibility visibility = Visibility::any)
{
    if (root == nullptr)
        return nullptr;
    if (root->objectName() == name && (visibility == Visibility::any || root->isVisible()))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = itemNamed(child, name, visibility))
            return found;
    }
    return nullptr;
}

// The first button at or below `root`, depth first, with this text.
inline QQuickItem *buttonWithText(QQuickItem *root, const QString &text, Visibility visibility = Visibility::any)
{
    if (root == nullptr)
        return nullptr;
    if (root->inherits("QQuickAbstractButton") && (visibility == Visibility::any || root->isVisible())
        && root->property("text").toString() == text)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = buttonWithText(child, text, visibility))
            return found;
    }
    return nullptr;
}

// A left click at the item's centre.
inline void clickCentre(QWindow *window, const QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

// Narrows the window from its width down to 320 and back in steps, each laid out and drawn: what
// a closed dialog left behind must follow the window without touching items already gone.
inline void resizeThroughNarrowWidths(QWindow *window)
{
    const int start = window->width();
    for (int width = start; width >= 320; width -= 48) {
        window->resize(width, window->height());
        QTest::qWait(10);
    }
    window->resize(start, window->height());
    QTest::qWait(10);
}

} // namespace vidarium::test
