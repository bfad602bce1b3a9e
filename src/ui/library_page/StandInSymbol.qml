import QtQuick
import QtQuick.Controls.Material
import Vidarium

// A Material Icons symbol by its ligature name, until the shared widgets bring theirs.
Label {
    property string name
    property real size: 24

    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    color: Theme.onSurface
    Accessible.ignored: true
}
