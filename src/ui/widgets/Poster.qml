pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import Vidarium

// A poster filling the box its parent gives it: the image at `url`, scaled to cover the box, or,
// until its first frame and whenever it cannot be loaded, a placeholder with `icon` and `title`.
Item {
    id: poster

    // The image's address; empty: the placeholder alone. Only a web address is loaded: one that a
    // service gave naming a local file (file:, qrc:) would have the window open that file.
    property string url: ""
    readonly property bool webAddress: /^https?:\/\//i.test(url)
    property string title: ""
    // A Material Icons ligature.
    property string icon: "movie"

    clip: true

    Rectangle {
        objectName: "posterPlaceholder"
        anchors.fill: parent
        color: Theme.surfaceContainerHighest
        visible: image.status !== Image.Ready

        Column {
            anchors.centerIn: parent
            width: parent.width - 2 * 12
            spacing: 8

            PlainText {
                objectName: "posterIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                text: poster.icon
                font.family: "Material Icons"
                font.pixelSize: 40
                color: Theme.onSurfaceVariant
            }

            PlainText {
                objectName: "posterTitle"
                width: parent.width
                visible: text.length > 0
                text: poster.title
                color: Theme.onSurfaceVariant
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
        }
    }

    Image {
        id: image

        objectName: "posterImage"
        anchors.fill: parent
        visible: status === Image.Ready
        // Not before the poster has a size: a load at size 0 would fetch and decode it whole.
        source: poster.webAddress && poster.width > 0 && poster.height > 0 ? poster.url : ""
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        // Decoded at the size it is shown in, not at the size it was published in.
        sourceSize: Qt.size(Math.ceil(poster.width * Screen.devicePixelRatio),
                            Math.ceil(poster.height * Screen.devicePixelRatio))
    }
}
