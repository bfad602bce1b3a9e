import QtQuick
import QtQuick.Templates as T
import Vidarium

// A round button that shows only a symbol; its text is what screen readers say and what the
// tooltip shows.
ButtonBase {
    id: control

    property color symbolColor: Theme.onSurfaceVariant

    implicitWidth: 40
    implicitHeight: 40
    padding: Space.gap
    leftPadding: Space.gap
    rightPadding: Space.gap
    display: T.AbstractButton.IconOnly
    contentColor: symbolColor

    contentItem: Symbol {
        name: control.symbol
        size: 24
        color: control.shownContent
    }

    background: Item {
        StateLayer {
            radius: width / 2
            color: control.symbolColor
            hovered: control.hovered
            pressed: control.down
            focused: control.visualFocus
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
