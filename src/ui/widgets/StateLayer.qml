import QtQuick

// Material 3's state layer: the control's content colour over its shape, at 8 % while the pointer
// rests on it or keyboard focus is on it and 10 % while it is pressed. It fills its parent; give
// it the shape's `radius` and the content `color`.
Rectangle {
    property bool hovered
    property bool pressed
    property bool focused

    objectName: "stateLayer"
    anchors.fill: parent
    opacity: pressed ? 0.1 : hovered || focused ? 0.08 : 0
}
