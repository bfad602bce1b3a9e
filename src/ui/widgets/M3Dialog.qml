import QtQuick
import QtQuick.Templates as T
import Vidarium

// A Material 3 dialog: centred, modal, on the high surface container with a 28 corner and a
// dimmed scrim behind; the title in the headline type. `actions` (buttons) line up at the bottom
// right.
T.Dialog {
    id: dialog

    property alias actions: actionRow.children

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding + implicitHeaderHeight
                    + implicitFooterHeight
    padding: 24
    topPadding: title.length > 0 ? 16 : 24
    font: Type.bodyMedium.font

    // A dialog is named by its title. Its accessibility node is the popup's own item, which Qt 6.4
    // leaves unnamed.
    Component.onCompleted: contentItem.parent.Accessible.name = Qt.binding(() => dialog.title)

    header: PlainText {
        visible: dialog.title.length > 0
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        text: dialog.title
        font: Type.headlineSmall.font
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }

    footer: Item {
        implicitWidth: actionRow.implicitWidth + 48
        implicitHeight: actionRow.children.length > 0 ? actionRow.implicitHeight + 24 : 0

        Row {
            id: actionRow

            anchors.right: parent.right
            anchors.rightMargin: 24
            spacing: 8
        }
    }

    background: Rectangle {
        implicitWidth: 280
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }
}
