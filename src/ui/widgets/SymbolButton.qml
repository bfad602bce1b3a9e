import QtQuick
import QtQuick.Templates as T
import Vidarium

// A round button that shows only a symbol; its text is what screen readers say and what the
// tooltip shows.
T.Button {
    id: control

    property string symbol
    property color symbolColor: Theme.onSurfaceVariant

    implicitWidth: 40
    implicitHeight: 40
    padding: 8
    hoverEnabled: true
    display: T.AbstractButton.IconOnly

    Accessible.name: text

    Accessible.ignored: !visible // Qt 6.4 lists hidden items too
    Accessible.onPressAction: if (enabled) clicked()
    // A focused button answers Enter and Return as it answers Space.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Symbol {
        name: control.symbol
        size: 24
        color: control.enabled ? control.symbolColor
                               : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: control.symbolColor
            opacity: control.down ? 0.1 : control.hovered || control.visualFocus ? 0.08 : 0
        }

        FocusRing {
            shown: control.visualFocus
            shapeRadius: width / 2 - 5
        }
    }

    M3ToolTip {
        text: control.text
        visible: control.hovered && control.text.length > 0
    }
}
