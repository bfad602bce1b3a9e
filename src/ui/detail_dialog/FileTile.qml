pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vidarium

// One video file of the detail dialog: its name, the line under it, and play, show in folder
// and move to the trash. A dense row without side margins.
RowLayout {
    id: tile

    required property string path
    required property string name
    required property string subtitle
    // The tooltip of the trash button, with the trash's own name.
    property string trashText

    signal playRequested
    signal revealRequested
    signal trashRequested

    spacing: 12

    Accessible.role: Accessible.ListItem
    Accessible.name: name

    Symbol {
        name: "video_file"
        size: 24
        color: Theme.onSurfaceVariant
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        spacing: 0

        PlainLabel {
            objectName: "fileName"
            Layout.fillWidth: true
            text: tile.name
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Type.bodyLarge.font
            color: Theme.onSurface
        }
        PlainLabel {
            objectName: "fileSubtitle"
            Layout.fillWidth: true
            text: tile.subtitle
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Type.bodyMedium.font
            color: Theme.onSurfaceVariant
        }
    }

    SymbolButton {
        objectName: "play"
        symbol: "play_arrow"
        text: qsTr("Play")
        onClicked: tile.playRequested()
    }
    SymbolButton {
        objectName: "reveal"
        symbol: "folder_open"
        text: qsTr("Show in folder")
        onClicked: tile.revealRequested()
    }
    SymbolButton {
        objectName: "trash"
        symbol: "delete"
        text: tile.trashText
        onClicked: tile.trashRequested()
    }
}
