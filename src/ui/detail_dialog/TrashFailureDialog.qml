pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Vidarium

// Which files stayed where they were after a move to the trash, and why.
TrashDialog {
    id: failure

    required property var lines

    objectName: "trashFailureDialog"

    onOpened: ok.forceActiveFocus(Qt.TabFocusReason)

    Flickable {
        implicitWidth: failure.bodyWidth
        implicitHeight: Math.min(list.implicitHeight, failure.parent ? failure.parent.height * 0.5 : 320)
        contentHeight: list.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: list

            width: parent.width

            Repeater {
                model: failure.lines

                PlainLabel {
                    required property string modelData

                    width: list.width
                    bottomPadding: Space.gap
                    text: modelData
                    wrapMode: Text.Wrap
                    font: Type.bodyMedium.font
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }

    actions: [
        TextButton {
            id: ok

            objectName: "failureOk"
            text: qsTr("OK")
            onClicked: failure.close()
        }
    ]
}
