import QtQuick
import QtQuick.Controls.Material

// A rating on a dark rounded box, until the shared RatingBadge lands.
Rectangle {
    id: badge

    property real value

    radius: 6
    color: Qt.rgba(0, 0, 0, 0.75)
    implicitWidth: content.implicitWidth + 14
    implicitHeight: content.implicitHeight + 6

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 3

        StandInSymbol {
            name: "star"
            size: 15
            color: "#FF9A55"
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: badge.value.toFixed(1)
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
