import QtQuick
import QtQuick.Templates as T
import Vidarium

// A plain Material 3 tooltip: inverse surface, small body text.
T.ToolTip {
    id: control

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 4
    implicitWidth: Math.min(320, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(24, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    margins: 8
    delay: 500
    font: Type.bodySmall.font
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: PlainText {
        text: control.text
        font: control.font
        color: Theme.inverseOnSurface
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        radius: 4
        color: Theme.inverseSurface
    }
}
