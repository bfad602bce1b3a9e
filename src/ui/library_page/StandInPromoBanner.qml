import QtQuick
import QtQuick.Controls.Material
import Vidarium

// Holds the banner's place in wide windows until the promo banner lands.
Rectangle {
    implicitWidth: 276
    implicitHeight: 92
    radius: 10
    color: Theme.surfaceContainerHigh

    Label {
        anchors.centerIn: parent
        text: "Tavlo"
        color: Theme.onSurfaceVariant
    }
}
