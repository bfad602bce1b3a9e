import QtQuick
import QtQuick.Templates as T
import Vidarium

// A plain Material 3 tooltip: inverse surface, small body text.
T.ToolTip {
    id: control

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - Space.tight
    implicitWidth: Math.min(320, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(24, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: Space.gap
    rightPadding: Space.gap
    topPadding: Space.tight
    bottomPadding: Space.tight
    margins: Space.gap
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
