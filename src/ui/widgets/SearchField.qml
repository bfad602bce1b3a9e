import QtQuick
import QtQuick.Templates as T
import Vidarium

// An outlined Material 3 text field with a leading symbol ("search" unless told otherwise) and,
// once something is typed, a trailing button that clears it.
T.TextField {
    id: field

    property string symbol: "search"
    property string clearText: qsTr("Clear")

    implicitWidth: 280
    implicitHeight: 48
    // Room for the symbol (24) and the clear button (40).
    leftPadding: Space.compact + 24 + Space.compact
    rightPadding: text.length > 0 ? Space.tight + 40 + Space.tight : Space.inset
    verticalAlignment: TextInput.AlignVCenter
    font: Type.bodyLarge.font
    color: enabled ? Theme.onSurface : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    placeholderTextColor: Theme.onSurfaceVariant
    selectionColor: Theme.primary
    selectedTextColor: Theme.onPrimary
    hoverEnabled: true
    selectByMouse: true

    // Escape empties the box, as the clear button does.
    Keys.onEscapePressed: event => {
        event.accepted = text.length > 0;
        clear();
    }

    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText
    Accessible.ignored: !visible // Qt 6.4 lists hidden items too

    PlainText {
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height
        verticalAlignment: Text.AlignVCenter
        visible: field.text.length === 0 && field.preeditText.length === 0
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        elide: Text.ElideRight
    }

    Symbol {
        x: Space.compact
        anchors.verticalCenter: parent.verticalCenter
        name: field.symbol
        size: 24
        color: Theme.onSurfaceVariant
    }

    SymbolButton {
        anchors.right: parent.right
        anchors.rightMargin: Space.tight
        anchors.verticalCenter: parent.verticalCenter
        visible: field.text.length > 0
        symbol: "close"
        text: field.clearText
        onClicked: {
            field.clear();
            field.forceActiveFocus();
        }
    }

    background: Rectangle {
        implicitHeight: 48
        radius: 4
        color: "transparent"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.primary : field.hovered ? Theme.onSurface : Theme.outline
    }
}
