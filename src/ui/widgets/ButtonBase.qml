pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Vidarium

// What the Material 3 buttons share: a pill of 40 with an optional leading symbol and a state
// layer in the content colour. The kinds differ only in their colours.
T.Button {
    id: control

    property string symbol
    property int symbolSize: 18
    property color containerColor: "transparent"
    property color contentColor: Theme.primary
    property color borderColor: "transparent"
    readonly property color shownContent: enabled ? contentColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g,
                                                                           Theme.onSurface.b, 0.38)

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 40
    leftPadding: symbol.length > 0 ? Space.inset : Space.section
    rightPadding: Space.section
    spacing: Space.gap
    // The label type role, one field at a time: a whole font would leave the Material style's
    // upper-case button font in place.
    font.pixelSize: Type.labelLarge.size
    font.weight: Type.labelLarge.weight
    font.letterSpacing: Type.labelLarge.tracking
    font.capitalization: Font.MixedCase
    hoverEnabled: true

    Accessible.name: text
    Accessible.ignored: !visible // Qt 6.4 lists hidden items too
    // Qt 6.4 does nothing on the accessibility Press action unless the control answers it.
    Accessible.onPressAction: if (enabled) clicked()
    // A focused button answers Enter and Return as it answers Space.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: control.spacing

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.symbol.length > 0
            name: control.symbol
            size: control.symbolSize
            color: control.shownContent
        }

        PlainText {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.shownContent
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: control.enabled || control.containerColor.a === 0
               ? control.containerColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
        border.width: control.borderColor.a > 0 ? 1 : 0
        border.color: control.enabled ? control.borderColor
                                      : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)

        StateLayer {
            radius: parent.radius
            color: control.contentColor
            hovered: control.hovered
            pressed: control.down
            focused: control.visualFocus
        }

        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
