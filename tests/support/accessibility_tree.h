#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QStringList>

#include <functional>

// Reading a window as an assistive technology reads it: its accessibility tree, node by node.
namespace vidarium::test {

// Visits `node` and everything below it, depth first; a tree deeper than any real one is cut off.
inline void walk(QAccessibleInterface *node, const std::function<void(QAccessibleInterface *)> &visit, int depth = 0)
{
    if (node == nullptr || depth > 64)
        return;
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), visit, depth + 1);
}

// Every text a screen reader can read from one node: its name, value, description and help, its
// text and its current value.
inline QStringList readableTexts(QAccessibleInterface *node)
{
    QStringList texts;
    for (const auto kind : {QAccessible::Name, QAccessible::Value, QAccessible::Description, QAccessible::Help})
        texts << node->text(kind);
    if (QAccessibleTextInterface *text = node->textInterface())
        texts << text->text(0, text->characterCount());
    if (QAccessibleValueInterface *value = node->valueInterface())
        texts << value->currentValue().toString();
    return texts;
}

} // namespace vidarium::test
