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
    // The corners' radius, and the colour behind the poster that rounds them.
    property real radius: 0
    property color backdrop: "transparent"

    clip: true

    Rectangle {
        objectName: "posterPlaceholder"
        anchors.fill: parent
        color: Theme.surfaceContainerHighest
        visible: image.status !== Image.Ready

        Column {
            anchors.centerIn: parent
            width: parent.width - 2 * Space.compact
            spacing: Space.gap

            Symbol {
                objectName: "posterIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                name: poster.icon
                size: 40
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
        sourceSize.width: Math.ceil(poster.width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(poster.height * Screen.devicePixelRatio)
    }

    // A ring in the backdrop's colour whose inner edge is the box rounded by `radius`: it hides the
    // corners without a layer or a mask per poster, so a scrolling wall stays cheap. Its width
    // reaches the box's corners (radius × (√2 − 1)); the rest lies outside the box, clipped.
    Rectangle {
        readonly property real ring: Math.ceil(poster.radius * (Math.SQRT2 - 1))

        objectName: "posterCorners"
        visible: poster.radius > 0
        x: -ring
        y: -ring
        width: parent.width + 2 * ring
        height: parent.height + 2 * ring
        radius: poster.radius + ring
        color: "transparent"
        border.width: ring
        border.color: poster.backdrop
    }
}
