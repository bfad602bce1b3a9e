import QtQuick
import Vidarium

// One Material Icons symbol, drawn from its ligature name ("search", "close"). Without the font
// the name itself shows, smaller, so the control still says what it does.
PlainText {
    id: symbol

    property string name
    property real size: 24

    text: name
    color: Theme.onSurfaceVariant
    font.family: Theme.symbolFont
    font.pixelSize: Theme.symbolsAvailable ? size : Math.max(9, size * 0.45)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
