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
    readonly property bool narrow: details.isNarrow(windowWidth)

    objectName: "detailDialog"
    width: details.dialogWidth(windowWidth)
    height: Math.min(implicitHeight, details.maximumHeight(windowHeight))
    padding: 0
    topPadding: 0
    // The title shows in the content; as the dialog's title it is what screen readers call it.
    title: details.title
    header: null

    // The focus starts on the first control of the content, in the Tab order.
    onOpened: {
        const first = flick.contentItem.nextItemInFocusChain(true);
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason);
    }

    DetailDialogModel {
        id: details

        objectName: "detailDialogModel"
        library: dialog.library
        identity: dialog.identity
        open: dialog.opened
    }

    Connections {
        target: details

        function onConfirmationRequested() {
            confirmDialog.open();
        }
        function onFailureRequested() {
            failureDialog.open();
        }
        function onCloseRequested() {
            dialog.close();
        }
    }

    ConfirmTrashDialog {
        id: confirmDialog

        title: details.confirmTitle
        content: details.confirmContent
        names: details.confirmNames
        more: details.confirmMore
        confirmText: details.moveToTrashText
        onAnswered: confirmed => details.answerConfirmation(confirmed)
    }

    TrashFailureDialog {
        id: failureDialog

        title: details.failureTitle
        lines: details.failureLines
        onClosed: details.failureClosed()
    }

    component SectionLabel: PlainLabel {
        Layout.fillWidth: true
        font: Type.labelLarge.font
        color: Theme.onSurface
    }

    contentItem: Item {
        implicitHeight: body.implicitHeight + 2 * 24

        Flickable {
            id: flick

            objectName: "detailScroll"
            anchors.fill: parent
            contentHeight: body.implicitHeight + 2 * 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            GridLayout {
                id: body

                x: 24
                y: 24
                width: flick.width - 2 * 24
                columns: dialog.narrow ? 1 : 2
                columnSpacing: 24
                rowSpacing: 16

                Item {
                    id: posterBox

                    readonly property real boxWidth: details.posterWidth(dialog.windowWidth)

                    objectName: "detailPoster"
                    Layout.preferredWidth: boxWidth
                    Layout.preferredHeight: boxWidth * 3 / 2
                    Layout.alignment: Qt.AlignTop | Qt.AlignLeft

                    Poster {
                        anchors.fill: parent
                        // Not before the box has its size: each size on the way would fetch it anew.
                        url: posterBox.width === posterBox.boxWidth && posterBox.height === posterBox.boxWidth * 3 / 2
                             && dialog.windowWidth > 0 ? details.posterUrl : ""
                        title: details.title
                        icon: "movie"
                        radius: 10
                        backdrop: Theme.surfaceContainerHigh
                    }
                }

                ColumnLayout {
                    id: column

                    objectName: "detailColumn"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    // Its width is what the grid leaves, never what the texts ask for.
                    Layout.preferredWidth: 0
                    spacing: 0

                    PlainLabel {
                        objectName: "detailTitle"
                        Layout.fillWidth: true
                        // Clear of the close button above the content.
                        Layout.rightMargin: dialog.narrow ? 0 : 32
                        text: details.title
                        wrapMode: Text.Wrap
                        font: Type.headlineSmall.font
                        color: Theme.onSurface
                    }
                    PlainLabel {
                        objectName: "metaLine"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        text: details.metaLine
                        wrapMode: Text.Wrap
                        font: Type.bodyMedium.font
                        color: Theme.onSurfaceVariant
                    }
                    WrapFlow {
                        objectName: "genres"
                        visible: details.genres.length > 0
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                        Layout.topMargin: 10
                        columnSpacing: 6
                        rowSpacing: 6

                        Repeater {
                            model: details.genres

                            // Drawn as a chip but only a text: Qt 6.4 reports every button
                            // as one, whatever role it is given.
                            Rectangle {
                                id: genreChip

                                required property string modelData

                                implicitWidth: genre.implicitWidth + 24
                                implicitHeight: 28
                                radius: 8
                                color: "transparent"
                                border.width: 1
                                border.color: Theme.outlineVariant

                                PlainLabel {
                                    id: genre

                                    anchors.centerIn: parent
                                    text: genreChip.modelData
                                    font: Type.labelLarge.font
                                    color: Theme.onSurfaceVariant
                                }
                            }
                        }
                    }

                    PlainLabel {
                        objectName: "withoutInfo"
                        visible: !details.hasInfo
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        text: details.withoutInfoText
                        wrapMode: Text.Wrap
                        font: Type.bodyMedium.font
                        color: Theme.onSurfaceVariant
                    }

                    ColumnLayout {
                        objectName: "infoBlock"
                        visible: details.hasInfo
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        spacing: 0

                        WrapFlow {
                            objectName: "ratings"
                            visible: details.ratings.length > 0
                            Layout.fillWidth: true
                            Layout.preferredHeight: implicitHeight
                            columnSpacing: 8
                            rowSpacing: 8

                            Repeater {
                                model: details.ratings

                                RatingBadge {
                                    required property var modelData

                                    label: modelData.label
                                    value: modelData.value
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: RatingText.of(value, label)
                                }
                            }
                        }
                        PlainLabel {
                            objectName: "noRating"
                            visible: details.ratings.length === 0
                            text: qsTr("No rating available")
                            font: Type.bodySmall.font
                            color: Theme.onSurfaceVariant
                        }

                        SectionLabel {
                            Layout.topMargin: 16
                            text: qsTr("My rating")
                        }
                        StarRating {
                            objectName: "myRating"
                            Layout.topMargin: 4
                            size: 26
                            value: details.myRating
                            onChanged: rating => details.rate(rating)
                        }
                        // Why an edit failed, such as a rating not saved (the stars show the stored one).
                        PlainLabel {
                            objectName: "detailProblem"
                            visible: details.problem.length > 0
                            Accessible.role: Accessible.AlertMessage
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            text: details.problem
                            wrapMode: Text.Wrap
                            font: Type.bodySmall.font
                            color: Theme.error
                        }

                        SectionLabel {
                            visible: details.summary.length > 0
                            Layout.topMargin: 16
                            text: qsTr("Summary")
                        }
                        PlainLabel {
                            objectName: "summary"
                            visible: details.summary.length > 0
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            text: details.summary
                            wrapMode: Text.Wrap
                            font: Type.bodyLarge.font
                            color: Theme.onSurface
                        }
                    }

                    SectionLabel {
                        objectName: "filesHeading"
                        Layout.topMargin: 16
                        text: details.filesHeading
                    }

                    LayoutRepeater {
                        id: groups

                        model: details.fileGroups

                        ColumnLayout {
                            id: group

                            required property var modelData
                            required property int index

                            Layout.fillWidth: true
                            spacing: 0

                            RowLayout {
                                objectName: "seasonHeader"
                                visible: group.modelData.heading.length > 0
                                Layout.fillWidth: true
                                Layout.topMargin: 8

                                PlainLabel {
                                    Layout.fillWidth: true
                                    text: group.modelData.heading
                                    font: Type.titleSmall.font
                                    color: Theme.onSurface
                                }
                                TextButton {
                                    visible: group.modelData.season > 0
                                    text: qsTr("Delete season")
                                    symbol: "delete"
                                    contentColor: Theme.error
                                    onClicked: details.trashSeason(group.modelData.season)
                                }
                            }

                            LayoutRepeater {
                                model: group.modelData.files

                                FileTile {
                                    required property var modelData
                                    required property int index

                                    Layout.fillWidth: true
                                    path: modelData.path
                                    name: modelData.name
                                    subtitle: modelData.subtitle
                                    trashText: details.moveToTrashText
                                    onPlayRequested: details.play(path)
                                    onRevealRequested: details.showInFolder(path)
                                    onTrashRequested: details.trashFile(path)
                                }
                            }
                        }
                    }

                    WrapFlow {
                        objectName: "actions"
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                        Layout.topMargin: 16
                        columnSpacing: 8
                        rowSpacing: 8

                        OutlinedButton {
                            objectName: "webPage"
                            visible: details.webPageText.length > 0
                            text: details.webPageText
                            symbol: "open_in_new"
                            onClicked: details.openWebPage()
                        }
                        OutlinedButton {
                            objectName: "fixMatch"
                            text: details.fixMatchText
                            symbol: "search"
                            onClicked: dialog.fixMatchRequested(details.currentIdentity)
                        }
                        OutlinedButton {
                            objectName: "deleteAll"
                            text: details.deleteAllText
                            symbol: "delete"
                            contentColor: Theme.error
                            onClicked: details.trashAll()
                        }
                    }
                }
            }
        }

        SymbolButton {
            objectName: "closeDetail"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 8
            anchors.rightMargin: 8
            symbol: "close"
            text: qsTr("Close")
            onClicked: dialog.close()
        }
    }
}
