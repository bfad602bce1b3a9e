#include "folder_picker_theme.h"

#include "ui/brand/theme.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QWindow>

namespace vidarium {

void FolderPickerTheme::follow(QObject *folderDialog) const
{
    // Qt makes its picker a child of the dialog's window.
    auto *window = folderDialog ? folderDialog->property("parentWindow").value<QWindow *>() : nullptr;
    if (window == nullptr)
        return;
    const Theme roles;
    for (QObject *picker : window->findChildren<QObject *>()) {
        if (!picker->inherits("QQuickFolderDialogImpl"))
            continue;
        // Its frame and rows are drawn from the palette, its buttons in the Material style; both
        // are set by name, "Material" as the dialog's own QML file imports it.
        QQmlContext *context = qmlContext(folderDialog);
        const auto set = [&](const QString &name, const QVariant &value) {
            QQmlProperty(picker, name, context).write(value);
        };
        const QList<std::pair<const char *, QColor>> palette{
            {"window", roles.surfaceContainerHigh()}, // the frame
            {"light", roles.surfaceContainerHigh()}, // the rows, the header and the footer
            {"midlight", roles.surfaceContainerHighest()}, // a row pressed
            {"dark", roles.outlineVariant()}, // the frame's border
            {"mid", roles.outline()},
            {"button", roles.outline()}, // the path bar's border and separators
            {"base", roles.surfaceContainer()},
            {"highlight", roles.primary()}, // blended into the current row
            {"text", roles.onSurface()},
            {"windowText", roles.onSurface()},
            {"buttonText", roles.onSurface()},
            {"highlightedText", roles.onSurface()}, // on the current row, which stays dark
            {"placeholderText", roles.onSurfaceVariant()},
            {"shadow", roles.scrim()},
        };
        for (const auto &[role, colour] : palette)
            set(QStringLiteral("palette.") + QLatin1String(role), colour);
        // The Material colours on the item that holds the picker's header, list and footer: set on
        // the popup itself they would not reach the controls already made inside it.
        auto *content = picker->property("contentItem").value<QQuickItem *>();
        QQuickItem *holder = content ? content->parentItem() : nullptr;
        if (holder) {
            const auto style = [&](const QString &name, const QVariant &value) {
                QQmlProperty(holder, QStringLiteral("Material.") + name, context).write(value);
            };
            style(QStringLiteral("theme"), 1); // Material.Dark
            style(QStringLiteral("primary"), roles.primary());
            style(QStringLiteral("accent"), roles.primary());
            style(QStringLiteral("background"), roles.surfaceContainerHigh());
            style(QStringLiteral("foreground"), roles.onSurface());
            // Flat, like the app's own dialogs: the raised look's layer is drawn blank by the
            // software renderer.
            style(QStringLiteral("elevation"), 0);
        }
        // The path bar's own background is a plain white rectangle.
        for (QObject *bar : picker->findChildren<QObject *>()) {
            if (!bar->inherits("QQuickFolderBreadcrumbBar"))
                continue;
            if (auto *background = bar->property("background").value<QObject *>())
                background->setProperty("color", roles.surfaceContainer());
        }
    }
}

} // namespace vidarium
