pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vidarium

// One video file of the detail dialog: its name, the line under it, and play, show in folder
// and move to the trash. A dense row without side margins. Names and folders are cut in the
// middle, where the parts that tell files apart (episode numbers, the last folders) survive, and
// point at the whole text in a tooltip.
RowLayout {
    id: tile

    required property string path
    required property string name
    required property string subtitle
    // The subtitle's start (episode and size), shown whole, and the folder after it.
    required property string facts
    required property string folder
    // The tooltip of the trash button, with the trash's own name.
    property string trashText

    signal playRequested
    signal revealRequested
    signal trashRequested

    function focusTrash() {
        trashButton.forceActiveFocus(Qt.TabFocusReason);
    }

    objectName: "fileTile"
    spacing: Space.compact

    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.description: subtitle

    // A line cut in the middle; the pointer on it shows the whole text when it was cut.
    component MiddleCut: PlainLabel {
        id: cut

        elide: Text.ElideMiddle
        maximumLineCount: 1
        Accessible.ignored: true // the row says it whole

        HoverHandler {
            id: hover
        }
        M3ToolTip {
            objectName: "wholeText"
            text: cut.text
            visible: hover.hovered && cut.truncated
        }
    }

    Symbol {
        name: "video_file"
        size: 24
        color: Theme.onSurfaceVariant
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: Space.dense
        Layout.bottomMargin: Space.dense
        spacing: 0

        MiddleCut {
            objectName: "fileName"
            Layout.fillWidth: true
            text: tile.name
            font: Type.bodyLarge.font
            color: Theme.onSurface
        }
        RowLayout {
            objectName: "fileSubtitle"
            readonly property string text: tile.subtitle

            Layout.fillWidth: true
            spacing: 0

            PlainLabel {
                objectName: "fileFacts"
                text: tile.facts
                font: Type.bodyMedium.font
                color: Theme.onSurfaceVariant
                Accessible.ignored: true
            }
            MiddleCut {
                objectName: "fileFolder"
                Layout.fillWidth: true
                // Its width is what the facts leave, never what the path asks for.
                Layout.preferredWidth: 0
                text: tile.folder
                font: Type.bodyMedium.font
                color: Theme.onSurfaceVariant
            }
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
        id: trashButton

        objectName: "trash"
        symbol: "delete"
        text: tile.trashText
        onClicked: tile.trashRequested()
    }
}
