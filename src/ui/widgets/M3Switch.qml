import QtQuick
import QtQuick.Templates as T
import Vidarium

// A Material 3 switch: the track fills with primary when on, and the handle grows.
T.Switch {
    id: control

    implicitWidth: implicitIndicatorWidth + (text.length > 0 ? spacing + implicitContentWidth : 0)
    implicitHeight: 40
    spacing: Space.compact
    hoverEnabled: true
    font: Type.bodyLarge.font

    Accessible.name: text
    Accessible.ignored: !visible // Qt 6.4 lists hidden items too
    // A click's effect: the state flips and `toggled` tells the owner.
    Accessible.onPressAction: if (enabled) { toggle(); toggled() }
    Accessible.onToggleAction: if (enabled) { toggle(); toggled() }

    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        radius: height / 2
        color: control.checked ? Theme.primary : Theme.surfaceContainerHighest
        border.width: control.checked ? 0 : 2
        border.color: Theme.outline
        opacity: control.enabled ? 1 : 0.38

        Rectangle {
            readonly property real size: control.checked || control.down ? (control.down ? 28 : 24) : 16
            width: size
            height: size
            radius: size / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? parent.width - width - (32 - size) / 2 : (32 - size) / 2
            color: control.checked ? Theme.onPrimary : Theme.outline
        }
    }

    contentItem: PlainText {
        leftPadding: control.indicator.width + control.spacing
        visible: control.text.length > 0
        text: control.text
        font: control.font
        color: control.enabled ? Theme.onSurface
                               : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
        verticalAlignment: Text.AlignVCenter
    }
}
