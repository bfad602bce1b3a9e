import QtQuick
import QtQuick.Templates as T
import Vidarium

// A Material 3 chip: outlined, 32 high, an optional leading symbol and, when `removable`, a
// trailing close symbol that reports `removeClicked` (the chip's own click stays `clicked`).
// `selected` fills it, as a filter chip that is on.
T.AbstractButton {
    id: chip

    property string symbol
    property bool removable: false
    property bool selected: false
    // What the remove button says to screen readers and in its tooltip.
    property string removeText: qsTr("Remove")
    // Shown while the pointer rests on the chip but not on its remove button; empty for none.
    property string toolTipText
    // Wider text is cut in its middle, where a path's least telling part is; the remove button
    // stays whole.
    property real maximumWidth: Infinity

    // What the symbol and the remove button take beside the text, their gaps included.
    readonly property real besideText: (symbol.length > 0 ? 18 + 8 : 0) + (removable ? 8 + 24 : 0)

    signal removeClicked

    implicitWidth: Math.min(maximumWidth, leftPadding + besideText + label.implicitWidth + rightPadding)
    implicitHeight: 32
    leftPadding: symbol.length > 0 ? Space.gap : Space.inset
    rightPadding: removable ? Space.tight : Space.inset
    hoverEnabled: true
    font: Type.labelLarge.font

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.ignored: !visible // Qt 6.4 lists hidden items too
    Accessible.onPressAction: if (enabled) clicked()
    // A focused chip answers Enter and Return as it answers Space.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    // No style's content item is replaced here, so naming parts inside costs no deferral.
    contentItem: Row { // qmllint disable deferred-property-id
        spacing: Space.gap

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.symbol.length > 0
            name: chip.symbol
            size: 18
            color: chip.selected ? Theme.onSecondaryContainer : Theme.primary
        }

        PlainText {
            id: label

            objectName: "chipLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, chip.availableWidth - chip.besideText))
            text: chip.text
            font: chip.font
            color: chip.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
            elide: Text.ElideMiddle
        }

        T.AbstractButton {
            id: remove

            anchors.verticalCenter: parent.verticalCenter
            visible: chip.removable
            implicitWidth: 24
            implicitHeight: 24
            hoverEnabled: true
            text: chip.removeText

            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.ignored: !visible // Qt 6.4 lists hidden items too
            Accessible.onPressAction: if (enabled) chip.removeClicked()

            onClicked: chip.removeClicked()

            contentItem: Symbol {
                name: "close"
                size: 18
                color: chip.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
            }

            background: StateLayer {
                radius: width / 2
                color: Theme.onSurfaceVariant
                hovered: remove.hovered
                pressed: remove.down
            }

            M3ToolTip {
                text: remove.text
                visible: remove.hovered
            }
        }
    }

    M3ToolTip {
        text: chip.toolTipText
        visible: chip.hovered && !remove.hovered && chip.toolTipText.length > 0
    }

    background: Rectangle {
        radius: 8
        color: chip.selected ? Theme.secondaryContainer : "transparent"
        border.width: chip.selected ? 0 : 1
        border.color: Theme.outlineVariant

        StateLayer {
            radius: parent.radius
            color: chip.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
            hovered: chip.hovered && !remove.hovered
            pressed: chip.down
        }

        FocusRing {
            shown: chip.visualFocus
            shapeRadius: parent.radius
        }
    }
}
