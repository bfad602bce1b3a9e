pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Vidarium

// The main screen: toolbar, folders strip, progress line and the poster wall or an empty state.
// The view model decides what shows; this file only lays it out and calls the Library's edits.
Item {
    id: page

    required property QtObject library
    required property LibraryTasks tasks

    // The dialogs these open come with their own screens.
    signal findAutomaticallyRequested
    signal settingsRequested
    signal detailRequested(string identity)

    property bool loadProblemsDismissed: false

    Material.theme: Material.Dark

    function addFolder() {
        folderPicker.open();
    }

    LibraryViewModel {
        id: wall
        objectName: "libraryViewModel"
        library: page.library
    }

    FolderDialog {
        id: folderPicker
        onAccepted: page.tasks.addFolder(wall.folderPath(selectedFolder))
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: toolbarRow.implicitHeight + 24
            color: Theme.surfaceContainer

            RowLayout {
                id: toolbarRow
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 12
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                spacing: 0

                Image {
                    source: "qrc:/vidarium/images/vidarium-icon.svg"
                    sourceSize.height: 92
                    Layout.preferredWidth: 92
                    Layout.preferredHeight: 92
                    fillMode: Image.PreserveAspectFit
                    Layout.alignment: Qt.AlignTop
                    Accessible.ignored: true
                }

                ColumnLayout {
                    id: toolbarColumn
                    Layout.leftMargin: 16
                    Layout.fillWidth: true
                    // Its width is what the row leaves, never what its own content asks for:
                    // the content itself depends on that width.
                    Layout.minimumWidth: 0
                    Layout.preferredWidth: 0
                    spacing: 10

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 0

                        // Stands in for the wordmark image.
                        Label {
                            objectName: "wordmark"
                            visible: wall.showsWordmark(toolbarColumn.width)
                            text: "Vidarium"
                            Accessible.name: "Vidarium"
                            color: Theme.primary
                            font.pixelSize: 28
                            font.weight: Font.Bold
                            Layout.preferredHeight: 34
                            Layout.minimumWidth: implicitWidth
                            Layout.rightMargin: 20
                            verticalAlignment: Text.AlignVCenter
                        }

                        TextField {
                            id: search
                            objectName: "search"
                            placeholderText: qsTr("Search library")
                            leftPadding: 44
                            Layout.fillWidth: true
                            // The search box gives way first when the row is short of room.
                            Layout.maximumWidth: 340
                            Layout.preferredWidth: 340
                            Layout.minimumWidth: 120
                            onTextChanged: wall.query = text

                            StandInSymbol {
                                name: "search"
                                size: 20
                                color: Theme.onSurfaceVariant
                                x: 14
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }

                        Item {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 0
                        }

                        StandInSymbolButton {
                            visible: !labelledCommands.visible
                            symbol: "travel_explore"
                            tip: qsTr("Find movies automatically")
                            onClicked: page.findAutomaticallyRequested()
                        }
                        StandInSymbolButton {
                            objectName: "addFolderCompact"
                            visible: !labelledCommands.visible
                            Layout.leftMargin: 6
                            highlighted: true
                            symbol: "create_new_folder"
                            tip: qsTr("Add folder")
                            onClicked: page.addFolder()
                        }
                        RowLayout {
                            id: labelledCommands
                            objectName: "labelledCommands"
                            Layout.minimumWidth: implicitWidth
                            visible: wall.showsLabelledCommands(toolbarColumn.width)
                            spacing: 8
                            Button {
                                text: qsTr("Find automatically")
                                onClicked: page.findAutomaticallyRequested()
                            }
                            Button {
                                text: qsTr("Add folder")
                                highlighted: true
                                onClicked: page.addFolder()
                            }
                        }

                        StandInSymbolButton {
                            objectName: "rescan"
                            Layout.leftMargin: 4
                            symbol: "refresh"
                            tip: qsTr("Rescan folders")
                            enabled: wall.hasFolders
                            onClicked: page.tasks.scan(false)
                        }
                        StandInSymbolButton {
                            symbol: "settings"
                            tip: qsTr("Settings")
                            onClicked: page.settingsRequested()
                        }
                    }

                    Flow {
                        Layout.fillWidth: true
                        spacing: 12

                        Row {
                            Repeater {
                                model: wall.filterLabels
                                delegate: Button {
                                    required property string modelData
                                    required property int index
                                    objectName: "filter" + index
                                    text: modelData
                                    checkable: true
                                    checked: wall.filter === index
                                    highlighted: checked
                                    onClicked: wall.filter = index
                                }
                            }
                        }

                        Button {
                            objectName: "sortChip"
                            flat: true
                            text: "\u21c5  " + wall.sortChipText
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("Sort")
                            onClicked: sortMenu.popup()

                            Menu {
                                id: sortMenu
                                Instantiator {
                                    model: wall.sortEntries
                                    delegate: MenuItem {
                                        required property string modelData
                                        required property int index
                                        text: modelData
                                        checkable: true
                                        checked: wall.sort === index
                                        onTriggered: wall.sort = index
                                    }
                                    onObjectAdded: (index, object) => sortMenu.insertItem(index, object)
                                    onObjectRemoved: (index, object) => sortMenu.removeItem(object)
                                }
                            }
                        }

                        Label {
                            objectName: "count"
                            height: 48
                            verticalAlignment: Text.AlignVCenter
                            text: wall.countText
                            color: Theme.onSurfaceVariant
                        }
                    }
                }

                StandInPromoBanner {
                    objectName: "promoBanner"
                    visible: wall.showsBanner(page.width)
                    Layout.leftMargin: 12
                    Layout.preferredHeight: 92
                    Layout.alignment: Qt.AlignTop
                }
            }
        }

        // Said once: a data file that could not be read whole, and where its copy went.
        Rectangle {
            objectName: "loadProblems"
            visible: wall.loadProblemText.length > 0 && !page.loadProblemsDismissed
            Layout.fillWidth: true
            implicitHeight: problemRow.implicitHeight + 12
            color: Theme.surfaceContainerHigh

            RowLayout {
                id: problemRow
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 12
                Label {
                    Layout.fillWidth: true
                    text: wall.loadProblemText
                    wrapMode: Text.Wrap
                    color: Theme.error
                }
                StandInSymbolButton {
                    symbol: "close"
                    tip: qsTr("Dismiss")
                    onClicked: page.loadProblemsDismissed = true
                }
            }
        }

        Flow {
            objectName: "foldersStrip"
            visible: wall.hasFolders
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 10
            spacing: 8

            Repeater {
                model: wall.folderChips
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    radius: 8
                    color: "transparent"
                    border.color: Theme.outlineVariant
                    implicitWidth: chipRow.implicitWidth + 16
                    implicitHeight: 32

                    MouseArea {
                        id: chipArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: page.tasks.setFolderStrict(chip.modelData.path, !chip.modelData.strict)
                        ToolTip.visible: containsMouse
                        ToolTip.text: chip.modelData.tooltip
                    }

                    Row {
                        id: chipRow
                        anchors.verticalCenter: parent.verticalCenter
                        x: 8
                        spacing: 6
                        StandInSymbol {
                            name: chip.modelData.strict ? "filter_alt" : "folder_open"
                            size: 18
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            text: chip.modelData.label
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        StandInSymbolButton {
                            implicitWidth: 28
                            implicitHeight: 28
                            symbol: "close"
                            tip: qsTr("Remove folder from library (files are not touched)")
                            onClicked: page.tasks.removeFolder(chip.modelData.path)
                        }
                    }
                }
            }
        }

        RowLayout {
            objectName: "progressLine"
            visible: wall.scanning
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 10
            spacing: 12
            ProgressBar {
                Layout.fillWidth: true
                indeterminate: wall.progress < 0
                value: Math.max(0, wall.progress)
            }
            Label {
                text: wall.progressText
                color: Theme.onSurfaceVariant
            }
        }

        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                objectName: "welcome"
                visible: wall.bodyState === LibraryViewModel.Welcome
                anchors.centerIn: parent
                spacing: 16

                StandInSymbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "video_library"
                    size: 72
                    color: Theme.onSurfaceVariant
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: wall.bodyText
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 12
                    Button {
                        text: qsTr("Find movies automatically")
                        highlighted: true
                        onClicked: page.findAutomaticallyRequested()
                    }
                    Button {
                        text: qsTr("Add folder")
                        onClicked: page.addFolder()
                    }
                }
            }

            Label {
                objectName: "bodyText"
                visible: wall.bodyState !== LibraryViewModel.Welcome && wall.bodyState !== LibraryViewModel.Wall
                anchors.centerIn: parent
                text: wall.bodyText
                font.pixelSize: 16
                font.weight: Font.Medium
            }

            GridView {
                id: grid
                objectName: "wall"
                visible: wall.bodyState === LibraryViewModel.Wall
                // The width inside the margins; the cells carry the column gap on their right,
                // so the grid reaches 16 past it (and half a pixel more against rounding).
                readonly property real innerWidth: body.width - 40
                readonly property real columnWidth: wall.columnWidth(innerWidth)
                readonly property int columns: wall.columnCount(innerWidth)
                x: 20
                y: 20
                width: innerWidth + 16.5
                height: body.height - 40
                cellWidth: columnWidth + 16
                cellHeight: 2 * columnWidth + 18
                clip: true
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                model: wall
                ScrollBar.vertical: ScrollBar {}
                delegate: PosterCard {
                    width: grid.columnWidth
                    height: 2 * grid.columnWidth
                    onActivated: identity => page.detailRequested(identity)
                }
            }
        }
    }
}
