import QtQuick
import QtQuick.Templates as T
import Vidarium

// A row of an M3Menu: an optional leading symbol and the text; `destructive` colours it with the
// error role, as delete and trash actions are.
T.MenuItem {
    id: item

    property string symbol
    property bool destructive: false
    readonly property color contentColor: !enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b,
                                                             0.38)
                                                   : destructive ? Theme.error : Theme.onSurface

    implicitWidth: Math.max(112, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    leftPadding: Space.compact
    rightPadding: Space.compact
    hoverEnabled: true
    font: Type.labelLarge.font

    Accessible.name: text
    Accessible.ignored: !visible // Qt 6.4 lists hidden items too
    Accessible.onPressAction: if (enabled) triggered()

    contentItem: Row {
        spacing: Space.compact

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: item.symbol.length > 0
            name: item.symbol
            size: 24
            color: item.destructive ? item.contentColor : Theme.onSurfaceVariant
        }

        PlainText {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: item.font
            color: item.contentColor
        }
    }

    background: Item {
        StateLayer {
            color: item.contentColor
            hovered: item.highlighted || item.hovered
            pressed: item.down
        }

        // The entry the arrow keys reached; inside the row, which the menu's edges would clip.
        FocusRing {
            anchors.margins: 3
            shown: item.highlighted && item.visualFocus
            shapeRadius: 0
        }
    }
}
