pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Vidarium

// Material 3 segmented buttons with one choice: the chosen segment is filled and checked.
// `model` holds the segments' texts; a click reports its index through `activated` and the owner
// sets `currentIndex` (the control does not change it itself).
Row {
    id: segments

    property var model: []
    property int currentIndex: -1
    // The chosen segment's check symbol; off where the fill alone says it.
    property bool checkMark: true

    signal activated(int index)

    Repeater {
        model: segments.model

        // A radio button to assistive technology: Qt 6.4 gives every other button the push-button
        // role when a screen reader starts, whatever the item says.
        T.RadioButton {
            id: segment

            required property int index
            required property var modelData
            readonly property bool chosen: index === segments.currentIndex
            readonly property bool first: index === 0
            readonly property bool last: index === segments.model.length - 1

            text: modelData
            implicitWidth: Math.max(48, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: 40
            leftPadding: Space.compact
            rightPadding: Space.compact
            hoverEnabled: true
            font: Type.labelLarge.font
            checkable: false
            checked: chosen

            Accessible.role: Accessible.RadioButton
            Accessible.name: text
            Accessible.ignored: !visible // Qt 6.4 lists hidden items too
            Accessible.checkable: true
            Accessible.checked: chosen
            Accessible.onPressAction: if (enabled) segments.activated(index)
            // A focused segment answers Enter and Return as it answers Space.
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            onClicked: segments.activated(index)

            contentItem: Row {
                spacing: Space.gap

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: segment.chosen && segments.checkMark
                    name: "check"
                    size: 18
                    color: Theme.onSecondaryContainer
                }

                PlainText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: segment.text
                    font: segment.font
                    color: segment.chosen ? Theme.onSecondaryContainer : Theme.onSurface
                }
            }

            // Outer corners round, inner ones square; neighbours share one line.
            background: Item {
                clip: true

                Rectangle {
                    x: segment.first ? 0 : -height
                    width: parent.width + (segment.first ? 0 : height) + (segment.last ? 0 : height)
                    height: parent.height
                    radius: height / 2
                    color: segment.chosen ? Theme.secondaryContainer : "transparent"
                    border.width: 1
                    border.color: Theme.outline
                }

                Rectangle {
                    visible: !segment.first
                    width: 1
                    height: parent.height
                    color: Theme.outline
                }

                StateLayer {
                    color: segment.chosen ? Theme.onSecondaryContainer : Theme.onSurface
                    hovered: segment.hovered
                    pressed: segment.down
                }
            }

            // Beside the background, which clips to the segment's shape.
            FocusRing {
                shown: segment.visualFocus
                shapeRadius: segment.first || segment.last ? height / 2 : 0
            }
        }
    }
}
