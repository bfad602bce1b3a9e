pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vidarium

// Runs one discovery as it opens and follows its progress, then lists the folders it proposes,
// each with a check box, and adds the ticked ones to the library in one step. Closing it in any
// way cancels the discovery.
M3Dialog {
    id: dialog

    required property Library library
    // The folders to search; empty: the engine's own choice.
    property alias roots: discovery.roots
    // Why adding failed, for the library page to tell: the dialog has closed by then.
    readonly property string problem: discovery.problem

    title: qsTr("Find movies automatically")
    focus: true
    Material.theme: Material.Dark
    Material.accent: Theme.primary

    onAboutToShow: discovery.start()
    onOpened: cancelButton.forceActiveFocus()
    onClosed: discovery.close()

    function addIfReady() {
        if (dialog.opened && discovery.state === DiscoveryDialogModel.Results && discovery.canAdd)
            dialog.addChosen();
    }

    // Closed first: what adding and its scan bring is the library page's to tell.
    function addChosen() {
        discovery.add();
        dialog.close();
    }

    DiscoveryDialogModel {
        id: discovery

        objectName: "discoveryModel"
        library: dialog.library
        // The results take the focus from Cancel, to the first folder that can be ticked.
        onStateChanged: {
            if (state === DiscoveryDialogModel.Results && dialog.opened)
                // Qt 6.4's qmllint takes Qt.callLater, a method, for a property.
                Qt.callLater(proposals.focusFirst); // qmllint disable type
        }
    }

    // No style's content item is replaced here, so naming parts inside costs no deferral.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: 640
        implicitHeight: 460

        // Enter adds the ticked folders only where no focused control takes it itself: a focused
        // button or tick box answers Enter as it answers Space.
        Keys.onReturnPressed: dialog.addIfReady()
        Keys.onEnterPressed: dialog.addIfReady()

        ColumnLayout {
            objectName: "progressView"
            visible: discovery.state === DiscoveryDialogModel.Running
            anchors.centerIn: parent
            width: parent.width
            spacing: Space.inset

            Symbol {
                Layout.alignment: Qt.AlignHCenter
                name: "travel_explore"
                size: 72
                color: Theme.primary
            }
            PlainLabel {
                Layout.alignment: Qt.AlignHCenter
                text: discovery.phase
                font: Type.titleLarge.font
                color: Theme.onSurface
            }
            ProgressBar {
                objectName: "progressBar"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 360
                indeterminate: discovery.progress < 0
                value: Math.max(0, discovery.progress)
                Accessible.name: discovery.phase
                Accessible.ignored: !visible
            }
            PlainLabel {
                objectName: "progressText"
                Layout.alignment: Qt.AlignHCenter
                text: discovery.progressText
                font: Type.bodyMedium.font
                color: Theme.onSurfaceVariant
            }
            PlainLabel {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: Space.inset
                text: discovery.note
                horizontalAlignment: Text.AlignHCenter
                font: Type.bodySmall.font
                color: Theme.onSurfaceVariant
            }
        }

        PlainLabel {
            objectName: "failureText"
            visible: discovery.state === DiscoveryDialogModel.Failed
            anchors.centerIn: parent
            width: parent.width
            text: discovery.errorText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Type.bodyLarge.font
            color: Theme.onSurface
        }

        PlainLabel {
            objectName: "emptyText"
            visible: discovery.state === DiscoveryDialogModel.NothingFound
            anchors.centerIn: parent
            width: parent.width
            text: discovery.emptyText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Type.bodyLarge.font
            color: Theme.onSurface
        }

        ColumnLayout {
            objectName: "resultView"
            visible: discovery.state === DiscoveryDialogModel.Results
            anchors.fill: parent
            spacing: Space.gap

            PlainLabel {
                objectName: "header"
                Layout.fillWidth: true
                text: discovery.headerText
                font: Type.titleSmall.font
                color: Theme.onSurface
            }

            ListView {
                id: proposals

                objectName: "proposals"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: discovery
                ScrollBar.vertical: ScrollBar {}

                function focusFirst() {
                    for (let i = 0; i < count; ++i) {
                        const row = itemAtIndex(i);
                        if (row && !row.inLibrary) {
                            row.takeFocus();
                            return;
                        }
                    }
                }

                delegate: Item {
                    id: row

                    required property int index
                    required property string path
                    required property string titles
                    required property string status
                    required property bool strict
                    required property bool inLibrary
                    required property bool checked

                    function takeFocus() {
                        box.forceActiveFocus(Qt.TabFocusReason);
                    }

                    width: ListView.view.width
                    implicitHeight: 76

                    RowLayout {
                        anchors.fill: parent
                        anchors.rightMargin: Space.compact
                        spacing: Space.gap

                        CheckBox {
                            id: box

                            objectName: "proposalCheckBox"
                            checked: row.checked
                            enabled: !row.inLibrary
                            onToggled: discovery.setChecked(row.index, checked)
                            Accessible.name: row.path
                            Accessible.description: row.titles.length > 0 ? row.titles + ". " + row.status : row.status
                            // A click's effect: the state flips and the model hears of it.
                            Accessible.onPressAction: if (enabled) { toggle(); toggled() }
                            Accessible.onToggleAction: if (enabled) { toggle(); toggled() }
                            Keys.onReturnPressed: { toggle(); toggled() }
                            Keys.onEnterPressed: { toggle(); toggled() }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Space.lineGap

                            PlainLabel {
                                Layout.fillWidth: true
                                text: row.path
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Type.bodyLarge.font
                                color: Theme.onSurface
                                Accessible.ignored: true // the check box says it
                            }
                            PlainLabel {
                                Layout.fillWidth: true
                                visible: row.titles.length > 0
                                text: row.titles
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Type.bodyMedium.font
                                color: Theme.onSurfaceVariant
                                Accessible.ignored: true
                            }
                            PlainLabel {
                                objectName: "statusLine"
                                Layout.fillWidth: true
                                text: row.status
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Type.bodySmall.font
                                color: row.strict ? Theme.tertiary : Theme.onSurfaceVariant
                                Accessible.ignored: true
                            }
                        }

                        Symbol {
                            objectName: "folderSymbol"
                            name: row.strict ? "filter_alt" : "folder"
                            color: row.strict ? Theme.tertiary : Theme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }

    actions: [
        TextButton {
            id: cancelButton

            objectName: "cancelButton"
            text: qsTr("Cancel")
            onClicked: dialog.close()
        },
        FilledButton {
            objectName: "addButton"
            visible: discovery.state === DiscoveryDialogModel.Results
            text: discovery.addText
            enabled: discovery.canAdd
            onClicked: dialog.addChosen()
        }
    ]
}
