pragma ComponentBehavior: Bound

import QtCore
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Vidarium

// The main screen: toolbar, folders strip, progress line and the poster wall or an empty state.
// The view model decides what shows and makes the page's edits; this file only lays it out. What
// failed, here or in a dialog that had closed by then, shows in the snackbar.
Item {
    id: page

    required property Library library

    // The dialogs these open come with their own screens.
    signal findAutomaticallyRequested
    signal settingsRequested
    signal detailRequested(string identity)

    // Keys that work wherever the focus is on the page.
    Shortcut {
        sequence: StandardKey.Find
        onActivated: search.forceActiveFocus()
    }
    Shortcut {
        sequence: "Ctrl+R"
        enabled: wall.hasFolders
        onActivated: wall.scan()
    }

    property bool loadProblemsDismissed: false

    Material.theme: Material.Dark
    Material.accent: Theme.primary

    // A round symbol button with a container: outlined, or filled with the primary role.
    component ToneSymbolButton: SymbolButton {
        id: tone

        property bool filled: false

        symbolColor: filled ? Theme.onPrimary : Theme.onSurfaceVariant
        background: Rectangle {
            radius: width / 2
            color: tone.filled ? Theme.primary : "transparent"
            border.width: tone.filled ? 0 : 1
            border.color: Theme.outline

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: tone.symbolColor
                opacity: tone.down ? 0.1 : tone.hovered || tone.visualFocus ? 0.08 : 0
            }

            FocusRing {
                shown: tone.visualFocus
                shapeRadius: parent.radius
            }
        }
    }

    function addFolder() {
        folderPicker.open();
        FolderPickerTheme.follow(folderPicker); // Qt's own picker, where no portal picks folders
    }

    // The one place where a failed edit is told; failures stay up longer than notes.
    function tell(problem) {
        if (problem.length > 0)
            snackbar.showFor(problem, 8000);
    }

    LibraryViewModel {
        id: wall
        objectName: "libraryViewModel"
        library: page.library
        onProblemChanged: page.tell(problem)
    }

    // Finding movies automatically: both controls that ask for it open this dialog.
    DiscoveryDialog {
        id: discoveryDialog

        objectName: "discoveryDialog"
        library: page.library
        onProblemChanged: page.tell(problem)
    }
    onFindAutomaticallyRequested: discoveryDialog.open()

    FolderDialog {
        id: folderPicker

        objectName: "folderPicker"
        // From the home folder, not from wherever the program was started.
        currentFolder: StandardPaths.writableLocation(StandardPaths.HomeLocation)
        // Qt's own picker (where no desktop portal picks folders) shows inside this window, which
        // the dialog does not find by itself: it is made before the page is in the window.
        parentWindow: page.Window.window
        onAccepted: wall.addFolder(wall.folderPath(selectedFolder))
    }

    // The detail dialog: one made for each card opened, gone when it closes (the focus goes back
    // to the card, as after every dialog).
    Component {
        id: detailDialog

        DetailDialog {
            onClosed: destroy()
            // The fix-match dialog opens above the detail dialog.
            onFixMatchRequested: identity => fixMatchDialog.openFor(identity)
        }
    }
    onDetailRequested: identity => detailDialog.createObject(page, {
                                                                  library: page.library,
                                                                  identity: identity
                                                              }).open()
    // Settings: the dialog, and the brief message at the bottom of the window after a save.
    onSettingsRequested: settingsDialog.open()
    SettingsDialog {
        id: settingsDialog
        library: page.library
        onSaved: message => snackbar.show(message)
        onProblemChanged: page.tell(problem)
    }
    Snackbar {
        id: snackbar
        objectName: "snackbar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        maximumWidth: parent.width - 32
    }
    // Corrects a title; the detail dialog asks for it with the item's identity.
    FixMatchDialog {
        id: fixMatchDialog
        library: page.library
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "toolbar"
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
                    id: icon

                    source: "qrc:/vidarium/images/vidarium-icon.svg"
                    sourceSize.height: 92
                    Layout.preferredWidth: implicitWidth
                    Layout.preferredHeight: 92
                    fillMode: Image.PreserveAspectFit
                    Layout.alignment: Qt.AlignTop
                    Accessible.ignored: true
                }

                ColumnLayout {
                    id: toolbarColumn

                    // The width the row leaves this column.
                    readonly property real columnWidth: page.width - 20 - 12 - icon.implicitWidth - 16
                                                        - (bannerBox.visible ? 12 + bannerBox.implicitWidth : 0)

                    objectName: "toolbarColumn"
                    Layout.leftMargin: 16
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    // Its width is what the row leaves, never what its own content asks for:
                    // the content itself depends on that width.
                    Layout.minimumWidth: 0
                    Layout.preferredWidth: 0
                    spacing: 10

                    // Placed by bindings rather than by a RowLayout: Qt 6.4's layouts can go on
                    // leaving out an item that was hidden or empty when they last gathered their
                    // items (seen when the window is sized before its first frame: the search box
                    // stayed 0 wide under the wordmark).
                    Item {
                        id: commandRow

                        // The width the search box and its gap share: what the fixed controls leave.
                        readonly property real freeWidth: toolbarColumn.columnWidth - (wordmark.visible ? wordmark.implicitWidth + 20 : 0)
                                                          - (labelledCommands.visible ? labelledCommands.implicitWidth
                                                                                      : findCompact.implicitWidth + 6
                                                                                        + addFolderCompact.implicitWidth)
                                                          - 4 - rescan.implicitWidth - settings.implicitWidth

                        Layout.fillWidth: true
                        implicitHeight: Math.max(wordmark.visible ? wordmark.height : 0, search.implicitHeight,
                                                 settings.implicitHeight)

                        Image {
                            id: wordmark

                            objectName: "wordmark"
                            visible: wall.showsWordmark(toolbarColumn.columnWidth)
                            source: "qrc:/vidarium/images/vidarium-wordmark-dark.svg"
                            sourceSize.height: 34
                            fillMode: Image.PreserveAspectFit
                            width: implicitWidth
                            height: 34
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.role: Accessible.Graphic
                            Accessible.name: "Vidarium"
                        }

                        SearchField {
                            id: search

                            objectName: "search"
                            placeholderText: qsTr("Search library")
                            x: wordmark.visible ? wordmark.width + 20 : 0
                            width: Math.round(wall.searchBoxWidth(commandRow.freeWidth))
                            anchors.verticalCenter: parent.verticalCenter
                            onTextChanged: wall.query = text
                        }

                        ToneSymbolButton {
                            id: findCompact

                            objectName: "findCompact"
                            visible: !labelledCommands.visible
                            x: addFolderCompact.x - 6 - width
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "travel_explore"
                            text: qsTr("Find movies automatically")
                            onClicked: page.findAutomaticallyRequested()
                        }
                        ToneSymbolButton {
                            id: addFolderCompact

                            objectName: "addFolderCompact"
                            visible: !labelledCommands.visible
                            x: rescan.x - 4 - width
                            anchors.verticalCenter: parent.verticalCenter
                            filled: true
                            symbol: "create_new_folder"
                            text: qsTr("Add folder")
                            onClicked: page.addFolder()
                        }
                        Row {
                            id: labelledCommands

                            objectName: "labelledCommands"
                            visible: wall.showsLabelledCommands(toolbarColumn.columnWidth)
                            x: rescan.x - 4 - width
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8

                            OutlinedButton {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Find automatically")
                                symbol: "travel_explore"
                                onClicked: page.findAutomaticallyRequested()
                            }
                            FilledButton {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Add folder")
                                symbol: "create_new_folder"
                                onClicked: page.addFolder()
                            }
                        }

                        SymbolButton {
                            id: rescan

                            objectName: "rescan"
                            x: settings.x - width
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "refresh"
                            text: qsTr("Rescan folders")
                            enabled: wall.hasFolders
                            onClicked: wall.scan()
                        }
                        SymbolButton {
                            id: settings

                            objectName: "settings"
                            x: commandRow.width - width
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "settings"
                            text: qsTr("Settings")
                            onClicked: page.settingsRequested()
                        }
                    }

                    WrapFlow {
                        objectName: "viewRow"
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                        columnSpacing: 12
                        rowSpacing: 8

                        SegmentedButtons {
                            objectName: "filter"
                            model: wall.filterLabels
                            currentIndex: wall.filter
                            checkMark: false
                            onActivated: index => wall.filter = index
                        }

                        Chip {
                            id: sortChip

                            objectName: "sortChip"
                            symbol: "sort"
                            text: wall.sortChipText
                            toolTipText: qsTr("Sort")
                            onClicked: sortMenu.popup(0, sortChip.height + 4)

                            M3Menu {
                                id: sortMenu

                                objectName: "sortMenu"

                                Instantiator {
                                    model: wall.sortEntries
                                    delegate: M3MenuItem {
                                        required property string modelData
                                        required property int index

                                        text: modelData
                                        checkable: true
                                        checked: wall.sort === index
                                        // The current entry carries a check; the others keep its room.
                                        symbol: checked ? "check" : ""
                                        leftPadding: checked ? 12 : 12 + 24 + 12
                                        onTriggered: wall.sort = index
                                    }
                                    onObjectAdded: (index, object) => sortMenu.insertItem(index, object)
                                    onObjectRemoved: (index, object) => sortMenu.removeItem(object)
                                }
                            }
                        }

                        PlainLabel {
                            Accessible.ignored: !visible
                            objectName: "count"
                            text: wall.countText
                            font: Type.bodyMedium.font
                            color: Theme.onSurfaceVariant
                        }
                    }
                }

                // The banner's width follows its height: held at 92 in a box of its own, its
                // width never changes while the row lays it out.
                Item {
                    id: bannerBox

                    objectName: "promoBanner"
                    visible: wall.showsBanner(page.width)
                    implicitWidth: banner.implicitWidth
                    implicitHeight: 92
                    Layout.leftMargin: 12
                    Layout.alignment: Qt.AlignTop

                    PromoBanner {
                        id: banner

                        width: implicitWidth
                        height: 92
                    }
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

                PlainLabel {
                    Accessible.ignored: !visible
                    Layout.fillWidth: true
                    text: wall.loadProblemText
                    wrapMode: Text.Wrap
                    font: Type.bodyMedium.font
                    color: Theme.error
                }
                SymbolButton {
                    symbol: "close"
                    text: qsTr("Dismiss")
                    onClicked: page.loadProblemsDismissed = true
                }
            }
        }

        WrapFlow {
            objectName: "foldersStrip"
            visible: wall.hasFolders
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 10
            columnSpacing: 8
            rowSpacing: 6

            Repeater {
                model: wall.folderChips

                delegate: Chip {
                    id: folderChip

                    required property var modelData

                    text: modelData.label
                    symbol: modelData.strict ? "filter_alt" : "folder_open"
                    toolTipText: modelData.tooltip
                    removable: true
                    removeText: qsTr("Remove folder from library (files are not touched)")
                    onClicked: wall.setFolderStrict(folderChip.modelData.path, !folderChip.modelData.strict)
                    onRemoveClicked: wall.removeFolder(folderChip.modelData.path)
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
                Accessible.ignored: !visible
                Layout.fillWidth: true
                indeterminate: wall.progress < 0
                value: Math.max(0, wall.progress)
            }
            PlainLabel {
                Accessible.ignored: !visible
                objectName: "progressText"
                text: wall.progressText
                font: Type.bodyMedium.font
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

                Symbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "video_library"
                    size: 72
                    color: Theme.onSurfaceVariant
                }
                PlainLabel {
                    Accessible.ignored: !visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: wall.bodyText
                    font: Type.titleMedium.font
                    color: Theme.onSurface
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 12

                    FilledButton {
                        text: qsTr("Find movies automatically")
                        onClicked: page.findAutomaticallyRequested()
                    }
                    OutlinedButton {
                        text: qsTr("Add folder")
                        onClicked: page.addFolder()
                    }
                }
            }

            PlainLabel {
                Accessible.ignored: !visible
                objectName: "bodyText"
                visible: wall.bodyState !== LibraryViewModel.Welcome && wall.bodyState !== LibraryViewModel.Wall
                anchors.centerIn: parent
                text: wall.bodyText
                font: Type.titleMedium.font
                color: Theme.onSurface
            }

            GridView {
                id: grid
                objectName: "wall"
                visible: wall.bodyState === LibraryViewModel.Wall
                // The width inside the margins; the cells carry the column gap on their right,
                // so the grid reaches 16 past it (and half a pixel more against rounding).
                readonly property real innerWidth: body.width - 40
                readonly property real columnWidth: wall.columnWidth(innerWidth)
                readonly property int columns: wall.columnsFor(innerWidth)
                x: 20
                y: 20
                width: innerWidth + 16.5
                height: body.height - 40
                cellWidth: columnWidth + 16
                cellHeight: 2 * columnWidth + 18
                clip: true
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                // Last in the Tab order; the arrow keys move through the cards, Enter or Space
                // opens the one in focus.
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightFollowsCurrentItem: false
                onActiveFocusChanged: {
                    if (activeFocus && currentIndex < 0 && count > 0)
                        currentIndex = 0;
                }
                Keys.onReturnPressed: openCurrent()
                Keys.onEnterPressed: openCurrent()
                Keys.onSpacePressed: openCurrent()
                function openCurrent() {
                    if (currentItem)
                        page.detailRequested(currentItem.identity);
                }
                model: wall
                ScrollBar.vertical: ScrollBar {}
                delegate: PosterCard {
                    id: posterCard
                    width: grid.columnWidth
                    height: 2 * grid.columnWidth
                    keyboardFocus: posterCard.GridView.isCurrentItem && grid.activeFocus
                    onActivated: identity => page.detailRequested(identity)
                    // A card waiting in the view's pool of reusable delegates stays visible (only
                    // culled): out of the accessibility tree until it stands for a title again.
                    GridView.onPooled: pooled = true
                    GridView.onReused: pooled = false
                }
            }
        }
    }
}
