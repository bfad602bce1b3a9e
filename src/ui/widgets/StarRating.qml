pragma ComponentBehavior: Bound

import QtQuick
import Vidarium

// Ten stars for the user's own rating. It never changes `value` itself: a click reports the new
// rating through `changed`, and the owner sets `value` once the rating is stored.
Row {
    id: stars

    // The current rating, 1 to 10; 0 for none.
    property int value: 0
    // The size of one star.
    property real size: 26
    // The star under the pointer, 0 when the pointer is not on the row.
    property int hover: 0
    readonly property int shown: hover > 0 ? hover : Math.max(value, 0)

    // The rating the user clicked, 0 when they clicked the current one (which clears it).
    signal changed(int rating)

    HoverHandler {
        onHoveredChanged: if (!hovered)
            stars.hover = 0
    }

    Repeater {
        model: 10

        Item {
            id: star

            required property int index
            readonly property int number: index + 1
            readonly property bool filled: number <= stars.shown

            objectName: "star" + number
            width: stars.size
            height: stars.size

            // To screen readers each star is a button named by its number.
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Rate %1").arg(number)
            Accessible.onPressAction: stars.changed(star.number === stars.value ? 0 : star.number)

            Text {
                objectName: "glyph"
                anchors.centerIn: parent
                text: star.filled ? "star" : "star_border"
                font.family: "Material Icons"
                font.pixelSize: stars.size
                color: star.filled ? "#fd6f10" : Theme.outline
            }

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onEntered: stars.hover = star.number
                onClicked: stars.changed(star.number === stars.value ? 0 : star.number)
            }
        }
    }
}
