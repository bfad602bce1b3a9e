import QtQuick
import Vidarium

// A brief message (a Material 3 snackbar): show(text) puts it up, and it goes by itself after
// `duration` (showFor: after the time given); a later message replaces the one shown. The host
// places it at the bottom of its window. Screen readers read each message as it comes: it shows
// anew as an alert (AT-SPI reads an alert that starts showing), and the alert event is raised too.
Rectangle {
    id: bar

    property int duration: 4000
    property string text

    function show(message) {
        showFor(message, duration);
    }

    function showFor(message, shownFor) {
        text = message;
        // Hidden and shown again within this turn: nothing flickers, but the bar starts showing.
        visible = false;
        visible = true;
        Announcer.announce(bar); // also when a message replaces the one shown
        timer.interval = shownFor;
        timer.restart();
    }

    visible: false
    implicitWidth: Math.min(label.implicitWidth + 2 * Space.inset, maximumWidth)
    implicitHeight: Math.max(48, label.implicitHeight + 28)
    // Wide enough for the longest message on one line; longer ones wrap.
    property real maximumWidth: 600
    radius: 4
    color: Theme.inverseSurface
    z: 1

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
    Accessible.ignored: !visible

    PlainText {
        id: label

        anchors.fill: parent
        anchors.leftMargin: Space.inset
        anchors.rightMargin: Space.inset
        verticalAlignment: Text.AlignVCenter
        text: bar.text
        font: Type.bodyMedium.font
        color: Theme.inverseOnSurface
        wrapMode: Text.Wrap
    }

    Timer {
        id: timer

        onTriggered: bar.visible = false
    }
}
