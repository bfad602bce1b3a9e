pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Vidarium

// A round symbol button with a tooltip, until the shared widgets bring theirs.
RoundButton {
    id: button

    property string symbol
    property string tip

    flat: !highlighted
    implicitWidth: 44
    implicitHeight: 44
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    Accessible.name: tip
    contentItem: StandInSymbol {
        name: button.symbol
        size: 22
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: button.highlighted ? Theme.onPrimary : Theme.onSurface
        opacity: button.enabled ? 1 : 0.38
    }
}
