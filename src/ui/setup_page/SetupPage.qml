pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Material
import Vidarium

// The first run's welcome: no account needed, a TMDB key if the user wants one, one button. A key
// that could not be stored says why under its field; setup that could not be saved, under the button.
Item {
    id: page

    required property Library library

    // The keyboard starts at the page's first control.
    Component.onCompleted: useTmdbSwitch.forceActiveFocus()

    SetupPageModel {
        id: setup

        objectName: "setupModel"
        library: page.library
    }

    component Card: Pane {
        Layout.fillWidth: true
        padding: Space.inset
        background: Rectangle {
            color: Theme.surfaceContainerLow
            radius: 12
        }
    }

    // Scrolls the item into view, and the button below it when both fit.
    function reveal(item) {
        const flick = scroller.contentItem;
        if (!item || !flick || item.height <= 0)
            return;
        const top = item.mapToItem(column, 0, 0).y;
        const button = continueButton.mapToItem(column, 0, 0).y + continueButton.height;
        const bottom = button - top <= flick.height ? button : top + item.height;
        flick.contentY = ScrollIntoView.contentY(top, bottom, flick.contentY, flick.height, flick.contentHeight, 8);
    }

    ScrollView {
        id: scroller

        objectName: "setupScroller"
        anchors.fill: parent
        anchors.margins: 32
        contentWidth: availableWidth

        ColumnLayout {
            id: column

            width: Math.min(scroller.availableWidth, 620)
            x: (scroller.availableWidth - width) / 2
            spacing: 0

            Image {
                Layout.alignment: Qt.AlignHCenter
                source: "qrc:/vidarium/images/vidarium-icon.svg"
                sourceSize.height: 160
                Layout.preferredHeight: 160
                fillMode: Image.PreserveAspectFit
            }

            PlainLabel {
                Layout.fillWidth: true
                Layout.topMargin: Space.inset
                text: qsTr("Welcome to Vidarium")
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onSurface
                font.pixelSize: 28
                wrapMode: Text.Wrap
            }

            PlainLabel {
                Layout.fillWidth: true
                Layout.topMargin: Space.gap
                text: qsTr("Point Vidarium at your movie and TV folders. It recognises each title from the file name and shows its poster, rating, year and a short summary.")
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onSurface
                font.pixelSize: 16
                wrapMode: Text.Wrap
            }

            Card {
                Layout.topMargin: 28

                RowLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: Space.inset

                    Symbol {
                        Layout.alignment: Qt.AlignVCenter
                        name: "check_circle_outline"
                        size: 24
                        color: Theme.primary
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Space.lineGap

                        PlainLabel {
                            Layout.fillWidth: true
                            text: qsTr("No API key or account needed")
                            color: Theme.onSurface
                            font.pixelSize: 16
                            wrapMode: Text.Wrap
                        }

                        PlainLabel {
                            Layout.fillWidth: true
                            text: qsTr("By default Vidarium uses IMDb's public search, Cinemeta and TVmaze, which all work without signing up.")
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            Card {
                Layout.topMargin: Space.gap
                padding: 0

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 0

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.margins: Space.inset
                        spacing: Space.inset

                        Symbol {
                            Layout.alignment: Qt.AlignVCenter
                            name: "key"
                            size: 24
                            color: Theme.onSurfaceVariant
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Space.lineGap

                            PlainLabel {
                                Layout.fillWidth: true
                                text: qsTr("Optional: also use TMDB")
                                color: Theme.onSurface
                                font.pixelSize: 16
                                wrapMode: Text.Wrap
                            }

                            PlainLabel {
                                Layout.fillWidth: true
                                text: qsTr("A free TMDB key improves matching of foreign and less-known titles. Takes about two minutes. You can add it later in Settings.")
                                color: Theme.onSurfaceVariant
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                            }
                        }

                        Switch {
                            id: useTmdbSwitch

                            objectName: "useTmdbSwitch"
                            Layout.alignment: Qt.AlignVCenter
                            checked: setup.useTmdb
                            Accessible.name: qsTr("Optional: also use TMDB")
                            Accessible.onPressAction: { toggle(); toggled() }
                            Accessible.onToggleAction: { toggle(); toggled() }
                            onToggled: setup.useTmdb = checked
                        }
                    }

                    // Made afresh each time the switch turns on: turning it off drops what was typed.
                    LayoutRepeater {
                        model: setup.useTmdb ? 1 : 0

                        TmdbKeyForm {
                            id: keyForm

                            Layout.fillWidth: true
                            Layout.leftMargin: Space.inset
                            Layout.rightMargin: Space.inset
                            Layout.bottomMargin: Space.inset
                            handle: setup.keyForm
                            // Shown as it opens below the switch, with the button after it when
                            // there is room; again as it grows (a message under its field).
                            // Qt 6.4's qmllint takes Qt.callLater, a method, for a property.
                            onHeightChanged: Qt.callLater(page.reveal, keyForm) // qmllint disable type
                            onYChanged: Qt.callLater(page.reveal, keyForm) // qmllint disable type
                        }
                    }
                }
            }

            // The filled button of every screen, 48 high here, its arrow after the label.
            FilledButton {
                id: continueButton

                objectName: "continueButton"
                Layout.fillWidth: true
                Layout.topMargin: Space.section
                Layout.preferredHeight: 48
                implicitHeight: 48
                text: setup.continueText
                enabled: !setup.busy
                // No style's content item is replaced here, so naming parts inside costs no deferral.
                contentItem: Item { // qmllint disable deferred-property-id
                    implicitWidth: continueRow.implicitWidth
                    implicitHeight: continueRow.implicitHeight

                    Row {
                        id: continueRow

                        anchors.centerIn: parent
                        spacing: Space.gap

                        // Drawn only: the button's name says it (a label would be read twice).
                        PlainText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: continueButton.text
                            font: continueButton.font
                            color: continueButton.shownContent
                        }

                        Item {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18

                            Symbol {
                                anchors.centerIn: parent
                                visible: !setup.busy
                                name: "arrow_forward"
                                size: 18
                                color: continueButton.shownContent
                            }

                            Spinner {
                                objectName: "continueSpinner"
                                anchors.fill: parent
                                stroke: 2
                                color: continueButton.shownContent
                                visible: setup.busy
                            }
                        }
                    }
                }
                onClicked: setup.proceed()
            }

            AlertText {
                objectName: "setupProblem"
                Layout.fillWidth: true
                Layout.topMargin: Space.gap
                text: setup.problem
                horizontalAlignment: Text.AlignHCenter
                color: Theme.error
                font.pixelSize: 14
            }
        }
    }
}
