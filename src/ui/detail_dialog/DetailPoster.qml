import QtQuick
import QtQuick.Layouts
import Vidarium

// The title's poster in its 2:3 box with rounded corners.
Item {
    id: posterBox

    required property real boxWidth
    required property string url
    required property string title

    objectName: "detailPoster"
    Layout.preferredWidth: boxWidth
    Layout.preferredHeight: boxWidth * 3 / 2
    Layout.alignment: Qt.AlignTop | Qt.AlignLeft

    Poster {
        anchors.fill: parent
        // Not before the box has its size: each size on the way would fetch it anew.
        url: posterBox.boxWidth > 0 && posterBox.width === posterBox.boxWidth
             && posterBox.height === posterBox.boxWidth * 3 / 2 ? posterBox.url : ""
        title: posterBox.title
        icon: "movie"
        radius: 10
        backdrop: Theme.surfaceContainerHigh
    }
}
