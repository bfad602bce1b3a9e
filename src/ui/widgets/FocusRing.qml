import QtQuick
import Vidarium

// Material 3's focus indicator: a 3-wide outline in the secondary colour, 2 outside the shape it
// surrounds, for keyboard focus only (`shown` is the control's visualFocus). It fills its parent:
// the control's shape, whose corner radius `shapeRadius` follows.
Rectangle {
    property bool shown
    property real shapeRadius

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -5
    radius: shapeRadius + 5
    color: "transparent"
    border.width: 3
    border.color: Theme.secondary
    visible: shown
}
