pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vidarium

// One title of the library, opened from its card: poster, facts, ratings, the user's stars, the
// summary and its files, with play, show in folder, the web page, fix match and the move to the
// trash. The model decides what shows and runs the trash flow; this file lays it out and shows
// the flow's questions.
M3Dialog {
    id: dialog

    required property Library library
    // The card's identity; the dialog follows the title under its keys from there.
    required property string identity

    signal fixMatchRequested(string identity)

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property bool narrow: detailModel.isNarrow(windowWidth)

    objectName: "detailDialog"
    width: detailModel.dialogWidth(windowWidth)
    height: Math.min(implicitHeight, detailModel.maximumHeight(windowHeight))
    padding: 0
    topPadding: 0
    // The title shows in the content; as the dialog's title it is what screen readers call it.
    title: detailModel.title
    header: null

    // The focus starts on the first control of the content, in the Tab order.
    onOpened: {
        const first = flick.contentItem.nextItemInFocusChain(true);
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason);
    }

    DetailDialogModel {
        id: detailModel

        objectName: "detailDialogModel"
        library: dialog.library
        identity: dialog.identity
        open: dialog.opened
    }

    Connections {
        target: detailModel

        function onConfirmationRequested() {
            confirmDialog.open();
        }
        function onFailureRequested() {
            dialog.movedFrom = ""; // what failed stays, with its row
            failureDialog.open();
        }
        function onCloseRequested() {
            dialog.close();
        }
        // The rows are made anew after a change: the focus waits for them.
        function onItemChanged() {
            // Qt 6.4's qmllint takes Qt.callLater, a method, for a property.
            Qt.callLater(dialog.refocusAfterMove); // qmllint disable type
        }
    }

    ConfirmTrashDialog {
        id: confirmDialog

        title: detailModel.confirmTitle
        content: detailModel.confirmContent
        names: detailModel.confirmNames
        more: detailModel.confirmMore
        confirmText: detailModel.moveToTrashText
        onAnswered: confirmed => {
            dialog.movedFrom = confirmed ? dialog.askedFrom : "";
            detailModel.answerConfirmation(confirmed);
        }
    }

    TrashFailureDialog {
        id: failureDialog

        title: detailModel.failureTitle
        lines: detailModel.failureLines
        onClosed: detailModel.failureClosed()
    }

    // After a confirmed move the button that asked is gone with its row: the row that followed
    // takes the focus, or the close button when none did.
    property string askedFrom: ""
    property string movedFrom: ""
    property var rowsBefore: []

    function refocusAfterMove() {
        if (movedFrom.length === 0 || fileList.paths.indexOf(movedFrom) >= 0)
            return;
        const next = fileList.rowAfter(movedFrom, rowsBefore);
        movedFrom = "";
        rowsBefore = [];
        if (next)
            next.focusTrash();
        else
            closeButton.forceActiveFocus(Qt.TabFocusReason);
    }

    // No style's content item is replaced here, so naming parts inside costs no deferral.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitHeight: body.implicitHeight + 2 * Space.section

        Flickable {
            id: flick

            objectName: "detailScroll"
            anchors.fill: parent
            contentHeight: body.implicitHeight + 2 * Space.section
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            GridLayout {
                id: body

                x: Space.section
                y: Space.section
                width: flick.width - 2 * Space.section
                columns: dialog.narrow ? 1 : 2
                columnSpacing: Space.section
                rowSpacing: Space.inset

                DetailPoster {
                    boxWidth: dialog.windowWidth > 0 ? detailModel.posterWidth(dialog.windowWidth) : 0
                    url: detailModel.posterUrl
                    title: detailModel.title
                }

                ColumnLayout {
                    objectName: "detailColumn"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    // Its width is what the grid leaves, never what the texts ask for.
                    Layout.preferredWidth: 0
                    spacing: 0

                    DetailFacts {
                        details: detailModel
                        // Clear of the close button above the content.
                        titleRightMargin: dialog.narrow ? 0 : 32
                    }
                    DetailInfo {
                        Layout.topMargin: Space.inset
                        details: detailModel
                    }
                    DetailFiles {
                        id: fileList

                        Layout.topMargin: Space.inset
                        details: detailModel
                        onTrashStarted: (path, before) => {
                            dialog.askedFrom = path;
                            dialog.rowsBefore = before;
                        }
                    }
                    DetailActions {
                        Layout.topMargin: Space.inset
                        details: detailModel
                        onFixMatchRequested: dialog.fixMatchRequested(detailModel.currentIdentity)
                        onTrashAllRequested: {
                            dialog.askedFrom = fileList.paths.length > 0 ? fileList.paths[0] : "";
                            dialog.rowsBefore = fileList.paths;
                            detailModel.trashAll();
                        }
                    }
                }
            }
        }

        SymbolButton {
            id: closeButton

            objectName: "closeDetail"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: Space.gap
            anchors.rightMargin: Space.gap
            symbol: "close"
            text: qsTr("Close")
            onClicked: dialog.close()
        }
    }
}
