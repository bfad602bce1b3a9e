pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Vidarium

// Corrects an item's title: a search of the current provider with an editable text, its hits,
// and a pick that pins one to the item. The model decides; this file lays it out.
M3Dialog {
    id: dialog

    required property Library library

    // Opens for the item with this identity; nothing happens when the library has no such item.
    function openFor(identity) {
        if (fixMatch.openFor(identity))
            open();
    }

    objectName: "fixMatchDialog"
    title: qsTr("Find the right title")
    focus: true
    onOpened: field.forceActiveFocus()
    onClosed: fixMatch.close()

    FixMatchModel {
        id: fixMatch

        objectName: "fixMatchModel"
        library: dialog.library
        // A pick that went through closes the dialog.
        onOpenChanged: {
            if (!fixMatch.open)
                dialog.close();
        }
    }

    // One hit: its poster, title and sub-line; a click picks it.
    component HitRow: T.ItemDelegate {
        id: row

        required property var modelData
        required property int index
        property bool keyboardFocus: false

        objectName: "hitRow"
        implicitHeight: 60 + 2 * Space.gap
        leftPadding: Space.gap
        rightPadding: Space.gap
        // Not while anything loads, nor while the hits are another text's than the field's.
        enabled: !fixMatch.loading && !fixMatch.hitsStale
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        onClicked: fixMatch.pick(index)

        Accessible.role: Accessible.Button
        Accessible.name: modelData.title
        Accessible.description: modelData.subLine
        Accessible.ignored: !visible // Qt 6.4 lists hidden items too
        Accessible.onPressAction: if (enabled) clicked()

        contentItem: RowLayout {
            spacing: Space.inset
            opacity: row.enabled ? 1 : 0.38

            Item {
                objectName: "hitPoster"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 60

                Poster {
                    anchors.fill: parent
                    url: row.modelData.posterUrl
                    title: ""
                    icon: "movie"
                    // Rounded in the dialog's colour, as the wall's cards are.
                    radius: 4
                    backdrop: Theme.surfaceContainerHigh
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Space.lineGap

                PlainLabel {
                    objectName: "hitTitle"
                    Layout.fillWidth: true
                    text: row.modelData.title
                    font: Type.bodyLarge.font
                    color: Theme.onSurface
                    elide: Text.ElideRight
                }
                PlainLabel {
                    objectName: "hitSubLine"
                    Layout.fillWidth: true
                    text: row.modelData.subLine
                    font: Type.bodyMedium.font
                    color: Theme.onSurfaceVariant
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }

        // The keyboard's row shows by its ring alone.
        background: Item {
            StateLayer {
                radius: 8
                color: Theme.onSurface
                hovered: row.hovered
                pressed: row.down
            }

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "transparent"
                border.width: row.keyboardFocus ? 2 : 0
                border.color: Theme.primary
            }
        }
    }

    Item {
        implicitWidth: 560
        implicitHeight: 480

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            TextField {
                id: field

                objectName: "fixMatchField"
                Layout.fillWidth: true
                placeholderText: qsTr("Title")
                text: fixMatch.text
                leftPadding: Space.inset
                rightPadding: Space.tight + searchButton.width + Space.tight
                topPadding: Space.field
                bottomPadding: Space.field
                color: Theme.onSurface
                Accessible.name: placeholderText
                background: Rectangle {
                    color: "transparent"
                    radius: 4
                    border.width: field.activeFocus ? 2 : 1
                    border.color: field.activeFocus ? Theme.primary : Theme.outline
                }

                onTextEdited: fixMatch.text = text
                onAccepted: fixMatch.search()

                SymbolButton {
                    id: searchButton

                    objectName: "fixMatchSearch"
                    anchors.right: parent.right
                    anchors.rightMargin: Space.tight
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "search"
                    text: qsTr("Search")
                    onClicked: fixMatch.search()
                }
            }

            ProgressBar {
                objectName: "fixMatchProgress"
                Layout.fillWidth: true
                Layout.topMargin: Space.gap
                visible: fixMatch.loading
                indeterminate: true
                Accessible.name: qsTr("Loading")
                Accessible.ignored: !visible
            }

            AlertText {
                objectName: "fixMatchError"
                Layout.fillWidth: true
                Layout.margins: Space.gap
                text: fixMatch.error
                color: Theme.error
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: Space.gap

                ListView {
                    id: list

                    objectName: "hitList"
                    anchors.fill: parent
                    visible: fixMatch.state !== FixMatchModel.NoHits
                    model: fixMatch.hits
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    // One Tab stop: the arrow keys move through the hits, Enter or Space picks one.
                    activeFocusOnTab: true
                    keyNavigationEnabled: true
                    highlightFollowsCurrentItem: false
                    onActiveFocusChanged: {
                        if (activeFocus && currentIndex < 0 && count > 0)
                            currentIndex = 0;
                    }
                    Keys.onReturnPressed: pickCurrent()
                    Keys.onEnterPressed: pickCurrent()
                    Keys.onSpacePressed: pickCurrent()
                    function pickCurrent() {
                        if (currentIndex >= 0)
                            fixMatch.pick(currentIndex);
                    }
                    ScrollBar.vertical: ScrollBar {}
                    delegate: HitRow {
                        width: ListView.view.width
                        keyboardFocus: ListView.isCurrentItem && list.activeFocus
                    }
                }

                PlainLabel {
                    objectName: "noResults"
                    anchors.centerIn: parent
                    width: parent.width
                    visible: fixMatch.state === FixMatchModel.NoHits
                    text: fixMatch.noResultsText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: Type.bodyLarge.font
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }

    actions: [
        TextButton {
            objectName: "fixMatchCancel"
            text: qsTr("Cancel")
            onClicked: dialog.close()
        }
    ]
}
