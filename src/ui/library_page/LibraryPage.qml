pragma ComponentBehavior: Bound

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
        onActivated: toolbar.focusSearch()
    }
    Shortcut {
        sequence: "Ctrl+R"
        enabled: wall.hasFolders
        onActivated: wall.scan()
    }

    property bool loadProblemsDismissed: false

    // The keyboard starts at the page's first control.
    Component.onCompleted: toolbar.focusSearch()

    Material.theme: Material.Dark
    Material.accent: Theme.primary

    function addFolder() {
        folderPicker.open();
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
        // Qt's own picker (where no desktop portal picks folders) shows inside this window, which
        // the dialog does not find by itself: it is made before the page is in the window.
        parentWindow: page.Window.window
        onAccepted: wall.addFolder(wall.folderPath(selectedFolder))
    }

    // The detail dialog: one made for each card opened, gone when it closes; the focus goes back
    // to where it was (the card), as the popup leaves it on the window otherwise.
    Component {
        id: detailDialog

        DetailDialog {
            property Item returnFocus

            onClosed: {
                if (returnFocus)
                    returnFocus.forceActiveFocus();
                destroy();
            }
            // The fix-match dialog opens above the detail dialog.
            onFixMatchRequested: identity => fixMatchDialog.openFor(identity)
        }
    }
    onDetailRequested: identity => detailDialog.createObject(page, {
                                                                  library: page.library,
                                                                  identity: identity,
                                                                  returnFocus: page.Window.activeFocusItem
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

        Toolbar {
            id: toolbar

            Layout.fillWidth: true
            model: wall
            onFindAutomaticallyRequested: page.findAutomaticallyRequested()
            onAddFolderRequested: page.addFolder()
            onSettingsRequested: page.settingsRequested()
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
            id: foldersStrip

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

                    maximumWidth: foldersStrip.width
                    text: modelData.label
                    symbol: modelData.strict ? "filter_alt" : "folder_open"
                    toolTipText: modelData.tooltip
                    // What the tooltip says: the whole path and the folder's mode.
                    Accessible.description: modelData.tooltip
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
            onVisibleChanged: progressText.room = progressText.implicitWidth
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 10
            spacing: 12

            ProgressBar {
                objectName: "progressBar"
                Accessible.name: wall.progressText
                Accessible.ignored: !visible
                Layout.fillWidth: true
                indeterminate: wall.progress < 0
                value: Math.max(0, wall.progress)
            }
            PlainLabel {
                id: progressText

                // The widest text of this scan: the text can empty before the scan ends (every title
                // known, the library being saved), and the bar must not jump across its room.
                property real room: 0

                objectName: "progressText"
                text: wall.progressText
                font: Type.bodyMedium.font
                color: Theme.onSurfaceVariant
                Layout.preferredWidth: room
                onImplicitWidthChanged: room = Math.max(room, implicitWidth)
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
                // so the grid reaches one gap past it (and half a pixel more against rounding).
                readonly property real innerWidth: body.width - 40
                readonly property real columnWidth: wall.columnWidth(innerWidth)
                readonly property int columns: wall.columnsFor(innerWidth)
                x: 20
                y: 20
                width: innerWidth + cellWidth - columnWidth + 0.5
                height: body.height - 40
                cellWidth: wall.cellStepX(innerWidth)
                cellHeight: wall.cellStepY(innerWidth)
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
