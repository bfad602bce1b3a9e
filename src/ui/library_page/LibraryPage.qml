pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Vidarium

// Stands where the poster wall will be until the library exists.
Item {
    id: page

    Column {
        anchors.centerIn: parent
        spacing: 12

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Vidarium")
            color: Theme.primary
            font.pixelSize: 64
            font.weight: Font.Bold
            font.letterSpacing: 1
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Your library will appear here.")
            color: Theme.onSurfaceVariant
            font.pixelSize: 18
        }
    }
}
