pragma ComponentBehavior: Bound

import QtQuick
import Vidarium

// Ten stars for the user's own rating. It never changes `value` itself: a click reports the new
// rating through `changed`, and the owner sets `value` once the rating is stored. From the
// keyboard (a Tab stop of its own) Left and Right step the rating, Home and End give 1 and 10,
// Delete and Backspace clear it.
Item {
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

    // To assistive technology the row is a slider from 0 (no rating) to 10 whose value is the
    // rating; its description says it in words.
    readonly property int minimumValue: 0
    readonly property int maximumValue: 10
    readonly property int stepSize: 1

    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("My rating")
    Accessible.description: value > 0 ? qsTr("%1 of 10 stars").arg(value) : qsTr("No rating")
    Keys.onPressed: event => {
        const current = Math.max(stars.value, 0);
        let rating = -1;
        if (event.key === Qt.Key_Right || event.key === Qt.Key_Up)
            rating = Math.min(10, current + 1);
        else if (event.key === Qt.Key_Left || event.key === Qt.Key_Down)
            rating = Math.max(0, current - 1);
        else if (event.key === Qt.Key_Home)
            rating = 1;
        else if (event.key === Qt.Key_End)
            rating = 10;
        else if (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace)
            rating = 0;
        if (rating < 0)
            return;
        event.accepted = true;
        if (rating !== current)
            stars.changed(rating);
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    // The keyboard focus ring.
    Rectangle {
        x: -4
        y: -4
        width: stars.width + 8
        height: stars.height + 8
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: Theme.primary
        visible: stars.activeFocus
    }

    Row {
        id: row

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
                Accessible.checkable: true
                Accessible.checked: number <= stars.value
                Accessible.onPressAction: stars.changed(star.number === stars.value ? 0 : star.number)

                Symbol {
                    objectName: "glyph"
                    anchors.centerIn: parent
                    name: star.filled ? "star" : "star_border"
                    size: stars.size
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
}
