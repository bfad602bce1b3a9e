pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vidarium

// The question before files go to the trash. It answers through `answered`: true for the move,
// false for Cancel; closed any other way (Escape, a click beside it) it answers nothing. Cancel is
// the default: it has the focus when the dialog opens, and Enter takes the button in focus.
TrashDialog {
    id: confirm

    required property string content
    required property var names
    required property string more
    required property string confirmText

    signal answered(bool confirmed)

    objectName: "confirmTrashDialog"

    // With its ring: the keyboard is where an Enter would go.
    onOpened: cancel.forceActiveFocus(Qt.TabFocusReason)

    header: Column {
        topPadding: Space.section
        leftPadding: Space.section
        rightPadding: Space.section
        spacing: Space.inset

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "delete"
            size: 24
            color: Theme.error
        }
        PlainLabel {
            objectName: "confirmTitle"
            width: parent.width - parent.leftPadding - parent.rightPadding
            horizontalAlignment: Text.AlignHCenter
            text: confirm.title
            font: Type.headlineSmall.font
            color: Theme.onSurface
            wrapMode: Text.Wrap
        }
    }

    ColumnLayout {
        width: confirm.bodyWidth
        spacing: 0

        PlainLabel {
            objectName: "confirmContent"
            Layout.fillWidth: true
            text: confirm.content
            wrapMode: Text.Wrap
            font: Type.bodyMedium.font
            color: Theme.onSurfaceVariant
        }
        LayoutRepeater {
            model: confirm.names

            PlainLabel {
                required property string modelData
                required property int index

                Layout.fillWidth: true
                Layout.topMargin: index === 0 ? Space.gap : 0
                text: modelData
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Type.bodyMedium.font
                color: Theme.onSurface
            }
        }
        PlainLabel {
            objectName: "confirmMore"
            visible: confirm.more.length > 0
            Layout.fillWidth: true
            text: confirm.more
            font: Type.bodyMedium.font
            color: Theme.onSurfaceVariant
        }
    }

    actions: [
        TextButton {
            id: cancel

            objectName: "cancelTrash"
            text: qsTr("Cancel")
            onClicked: {
                confirm.close();
                confirm.answered(false);
            }
        },
        FilledButton {
            objectName: "confirmTrash"
            text: confirm.confirmText
            symbol: "delete"
            containerColor: Theme.error
            contentColor: Theme.onError
            onClicked: {
                confirm.close();
                confirm.answered(true);
            }
        }
    ]
}
