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
    // Find is Ctrl+F on every platform; Qt 6.4's qmllint cannot resolve StandardKey.
    Shortcut {
        sequence: "Ctrl+F"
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
        anchors.bottomMargin: Space.inset
        maximumWidth: parent.width - 2 * Space.inset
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
            implicitHeight: problemRow.implicitHeight + 2 * Space.dense
            color: Theme.surfaceContainerHigh

            RowLayout {
                id: problemRow

                anchors.fill: parent
                anchors.leftMargin: Space.page
                anchors.rightMargin: Space.compact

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
            Layout.leftMargin: Space.page
            Layout.rightMargin: Space.page
            Layout.topMargin: Space.stack
            columnSpacing: Space.gap
            rowSpacing: Space.dense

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
            Layout.leftMargin: Space.page
            Layout.rightMargin: Space.page
            Layout.topMargin: Space.stack
            spacing: Space.compact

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
                spacing: Space.inset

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
                    spacing: Space.compact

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
                // The width inside the margins; the cells carry the column gap on their right and
                // the row gap below. The margins lie inside the view, so what a card draws around
                // itself (its focus ring) is not cut off at the first row and column.
                readonly property real innerWidth: body.width - 2 * Space.page
                readonly property real columnWidth: wall.columnWidth(innerWidth)
                readonly property int columns: wall.columnsFor(innerWidth)
                // The beat the spinners of the pending cards in sight share.
                property int waitStep: 0
                // Set while the wall scrolls to the current card itself.
                property bool revealing: false
                readonly property PosterCard currentCard: currentItem as PosterCard

                anchors.fill: parent
                leftMargin: Space.page
                topMargin: Space.page
                bottomMargin: Space.page - 18
                cellWidth: wall.cellStepX(innerWidth)
                cellHeight: wall.cellStepY(innerWidth)
                clip: true
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                // Last in the Tab order; the keys move through the cards (below), Enter or Space
                // opens the current one. The view's own key moves do not scroll without a
                // highlight that follows.
                activeFocusOnTab: true
                keyNavigationEnabled: false
                highlightFollowsCurrentItem: false
                model: wall
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Titles")
                Accessible.ignored: !visible

                // Whether some of the card at this index lies in the viewport.
                function inView(index) {
                    const item = itemAtIndex(index);
                    return item !== null && item.y + item.height > contentY && item.y < contentY + height;
                }
                // The first card whose top lies in the viewport, else the one at its top.
                function firstShown() {
                    if (count === 0)
                        return -1;
                    const top = indexAt(columnWidth / 2, contentY + 1);
                    if (top < 0)
                        return 0;
                    const item = itemAtIndex(top);
                    const next = top + columns;
                    return item && item.y < contentY - 0.5 && next < count && inView(next) ? next : top;
                }
                // Scrolls as little as brings the card with its margin of 20 into the viewport.
                function reveal(index) {
                    revealing = true;
                    positionViewAtIndex(index, GridView.Contain);
                    const item = itemAtIndex(index);
                    if (item) {
                        const lowest = originY - topMargin;
                        const highest = Math.max(lowest, originY + contentHeight + bottomMargin - height);
                        let y = contentY;
                        if (item.y - Space.page < y)
                            y = item.y - Space.page;
                        else if (item.y + item.height + Space.page > y + height)
                            y = item.y + item.height + Space.page - height;
                        contentY = Math.min(highest, Math.max(lowest, y));
                    }
                    revealing = false;
                }
                function moveTo(index) {
                    revealing = true;
                    currentIndex = Math.max(0, Math.min(count - 1, index));
                    revealing = false;
                    reveal(currentIndex);
                }
                // The card a key moves to from the current one; null for keys the wall leaves alone.
                function keyTarget(key) {
                    const here = Math.max(0, currentIndex), last = count - 1, across = columns;
                    const lastRow = Math.floor(last / across), row = Math.floor(here / across);
                    // Down into a shorter last row ends at its last card.
                    const down = rows => Math.min(last, row + rows <= lastRow ? here + rows * across
                                                                               : (row < lastRow ? last : here));
                    const pageRows = Math.max(1, Math.floor((height - topMargin - bottomMargin) / cellHeight));
                    switch (key) {
                    case Qt.Key_Left:
                        return Math.max(0, here - 1);
                    case Qt.Key_Right:
                        return Math.min(last, here + 1);
                    case Qt.Key_Up:
                        return row > 0 ? here - across : here;
                    case Qt.Key_Down:
                        return down(1);
                    case Qt.Key_PageUp:
                        return here - Math.min(row, pageRows) * across;
                    case Qt.Key_PageDown:
                        return down(Math.min(pageRows, Math.max(1, lastRow - row)));
                    case Qt.Key_Home:
                        return 0;
                    case Qt.Key_End:
                        return last;
                    }
                    return null;
                }
                function openCurrent() {
                    if (currentCard)
                        page.detailRequested(currentCard.identity);
                }
                // The current card stays where the user can see it: when the wall takes the focus,
                // scrolls on its own or a scan moves the current title away, one out of sight gives
                // way to the first one in sight.
                function keepCurrentInView() {
                    if (count === 0 || (!activeFocus && currentIndex >= 0))
                        return;
                    forceLayout();
                    if (currentIndex < 0 || !inView(currentIndex))
                        currentIndex = firstShown();
                    // Rows that moved can leave the current row with another card than the one
                    // that was given the focus.
                    if (currentItem)
                        currentItem.focus = true;
                }

                onActiveFocusChanged: {
                    if (activeFocus)
                        keepCurrentInView();
                }
                // The keys go to the current card, also when it became current while the focus
                // was elsewhere (the view leaves the focus on the card that had it).
                onCurrentItemChanged: {
                    if (currentItem)
                        currentItem.focus = true;
                }
                onContentYChanged: {
                    if (activeFocus && !revealing)
                        // Qt 6.4's qmllint takes Qt.callLater, a method, for a property.
                        Qt.callLater(keepCurrentInView); // qmllint disable type
                }
                onCurrentIndexChanged: {
                    if (activeFocus && !revealing)
                        // Qt 6.4's qmllint takes Qt.callLater, a method, for a property.
                        Qt.callLater(keepCurrentInView); // qmllint disable type
                }
                Keys.onPressed: event => {
                    if (count === 0)
                        return;
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        event.accepted = true;
                        openCurrent();
                        return;
                    }
                    if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                        return;
                    const target = keyTarget(event.key);
                    if (target === null)
                        return;
                    event.accepted = true;
                    moveTo(target);
                }

                // A new order or a new choice of titles starts at its top, with the first card
                // current, not the old title wherever it went.
                Connections {
                    target: wall
                    function onSortChanged() { grid.restartCurrent(); }
                    function onFilterChanged() { grid.restartCurrent(); }
                    function onQueryChanged() { grid.restartCurrent(); }
                }
                function restartCurrent() {
                    forceLayout();
                    revealing = true;
                    positionViewAtBeginning();
                    revealing = false;
                    currentIndex = firstShown();
                }

                // One slow beat for every pending card in sight, while titles are being identified.
                Timer {
                    interval: 500
                    repeat: true
                    running: grid.visible && wall.scanning
                    onTriggered: grid.waitStep = (grid.waitStep + 1) % 8
                }

                delegate: PosterCard {
                    id: posterCard

                    width: grid.columnWidth
                    keyboardFocus: posterCard.GridView.isCurrentItem && grid.activeFocus
                    // The view keeps some cards it no longer places (rows that moved away): a card
                    // stands for its row only in that row's cell.
                    readonly property bool placed: index >= 0
                                                   && Math.abs(x - grid.originX - index % grid.columns * grid.cellWidth) < 0.5
                                                   && Math.abs(y - grid.originY - Math.floor(index / grid.columns) * grid.cellHeight) < 0.5
                    inSight: placed && y + height > grid.contentY && y < grid.contentY + grid.height
                    waitStep: grid.waitStep
                    onPressed: grid.currentIndex = index
                    // The card opened takes the focus: it has it back when the dialog closes.
                    onActivated: identity => {
                        grid.currentIndex = index;
                        posterCard.forceActiveFocus(Qt.MouseFocusReason);
                        page.detailRequested(identity);
                    }
                    // A card waiting in the view's pool of reusable delegates stays visible (only
                    // culled): out of the accessibility tree until it stands for a title again.
                    GridView.onPooled: pooled = true
                    GridView.onReused: pooled = false
                }
            }
        }
    }
}
