pragma ComponentBehavior: Bound

import QtQuick
import Vidarium

// A compact badge: a star and the rating, after its source's name when there is one.
Rectangle {
    id: badge

    property real value: 0
    // The rating's source ("IMDb"); empty for the value alone.
    property string label: ""

    implicitWidth: content.implicitWidth + 2 * 7
    implicitHeight: content.implicitHeight + 2 * 3
    radius: 6
    color: Qt.rgba(0, 0, 0, 0.75)

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 3

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "star"
            size: 15
            color: "#ff9a55"
        }

        PlainText {
            objectName: "ratingText"
            anchors.verticalCenter: parent.verticalCenter
            text: RatingText.of(badge.value, badge.label)
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
