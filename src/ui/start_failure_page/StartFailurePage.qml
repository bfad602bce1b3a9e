pragma ComponentBehavior: Bound

import QtQuick
import Vidarium

// Shown in place of everything when start-up could not open the data folder.
Item {
    id: page

    // The failure's own text, which names the folder.
    required property string details

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 96, 720)
        spacing: Space.inset

        PlainLabel {
            width: parent.width
            text: qsTr("Vidarium could not open its data folder.")
            color: Theme.error
            font.pixelSize: 28
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }

        // Selectable, so the folder and the reason can be copied into a search or a report.
        TextEdit {
            width: parent.width
            text: page.details
            color: Theme.onSurface
            selectionColor: Theme.primary
            selectedTextColor: Theme.onPrimary
            font.pixelSize: 16
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
        }

        PlainLabel {
            width: parent.width
            text: qsTr("Check that this folder can be created and written, then start Vidarium again.")
            color: Theme.onSurfaceVariant
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
    }
}
