import QtQuick
import QtQuick.Controls.Material
import QtQuick.Window
import Vidarium

// The poster image over its placeholder, until the shared Poster lands.
Rectangle {
    id: poster

    property string url
    property string title
    property string icon

    radius: 10
    color: Theme.surfaceContainerHighest
    clip: true

    Column {
        anchors.centerIn: parent
        width: parent.width - 24
        spacing: 8
        visible: image.status !== Image.Ready

        StandInSymbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: poster.icon
            size: 40
            color: Theme.onSurfaceVariant
        }
        Label {
            width: parent.width
            text: poster.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            color: Theme.onSurfaceVariant
        }
    }

    Image {
        id: image
        anchors.fill: parent
        source: poster.url
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize: Qt.size(width * Screen.devicePixelRatio, height * Screen.devicePixelRatio)
        visible: status === Image.Ready
    }
}
