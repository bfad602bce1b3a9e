import QtQuick
import Vidarium

// A line that tells how something went or why it failed: plain text on screen, and to assistive
// technology an alert named by its text, which screen readers say as it comes, wherever the
// focus is. (A Label would not do: Qt 6.4 gives every Label the static text role back.) Hidden
// while it has no text.
Item {
    id: line

    property alias text: label.text
    property alias color: label.color
    property alias font: label.font
    property alias horizontalAlignment: label.horizontalAlignment

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    visible: text.length > 0

    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
    Accessible.ignored: !visible

    // Once shown: the visibility follows the text.
    onTextChanged: {
        if (line.text.length > 0)
            // Qt 6.4's qmllint takes Qt.callLater, a method, for a property.
            Qt.callLater(() => Announcer.announce(line)); // qmllint disable type
    }

    PlainText {
        id: label

        width: line.width
        wrapMode: Text.Wrap
        font: Type.bodyMedium.font
    }
}
