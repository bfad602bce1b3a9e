pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Material
import Vidarium

// How to get a TMDB key, the masked field for it and its test. The host owns the handle and
// reaches the form's text and test through it.
ColumnLayout {
    id: form

    required property TmdbKeyFormModel handle
    property string initialKey: ""
    readonly property string fieldLabel: qsTr("TMDB API key or Read Access Token")

    function focusField() {
        field.forceActiveFocus(Qt.TabFocusReason);
    }

    spacing: 0

    Component.onCompleted: handle.attach(initialKey)
    Component.onDestruction: handle.detach()

    component Step: RowLayout {
        id: step

        required property int number
        required property string text
        property string linkLabel: ""
        property url link

        Layout.fillWidth: true
        Layout.topMargin: Space.dense
        Layout.bottomMargin: Space.dense
        spacing: Space.compact

        Rectangle {
            implicitWidth: 24
            implicitHeight: 24
            radius: 12
            color: Theme.primary

            PlainLabel {
                anchors.centerIn: parent
                text: step.number
                color: Theme.onPrimary
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }

        PlainLabel {
            Layout.fillWidth: true
            text: step.text
            color: Theme.onSurface
            wrapMode: Text.Wrap
        }

        TextButton {
            visible: step.linkLabel.length > 0
            text: step.linkLabel
            symbol: "open_in_new"
            symbolSize: 16
            onClicked: Qt.openUrlExternally(step.link)
        }
    }

    Step {
        number: 1
        text: qsTr("Create a free TMDB account (or log in).")
        linkLabel: qsTr("Sign up")
        link: form.handle.signUpUrl
    }

    Step {
        number: 2
        text: qsTr("Open API settings, click \"Create\" and choose \"Developer\". Any app name and URL is fine (e.g. \"Vidarium\", \"localhost\").")
        linkLabel: qsTr("API settings")
        link: form.handle.apiSettingsUrl
    }

    Step {
        number: 3
        text: qsTr("Copy the \"API Read Access Token\" (or the shorter \"API Key\") and paste it below.")
    }

    PlainLabel {
        Layout.topMargin: Space.gap
        text: form.fieldLabel
        color: field.activeFocus ? Theme.primary : Theme.onSurfaceVariant
        font.pixelSize: 12
    }

    TextField {
        id: field

        objectName: "keyField"
        Layout.fillWidth: true
        Layout.topMargin: Space.tight
        text: form.handle.fieldText
        echoMode: TextInput.Password
        passwordCharacter: "•"
        leftPadding: Space.compact
        rightPadding: tools.width + Space.compact
        topPadding: Space.field
        bottomPadding: Space.field
        color: Theme.onSurface
        // The field's text would reach assistive technology even masked; the node below stands in.
        Accessible.ignored: true
        background: Rectangle {
            color: "transparent"
            radius: 4
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Theme.primary : Theme.outline
        }

        onTextEdited: form.handle.edit(text)
        // Enter tests the key, here and in the settings: taken by the field, it reaches no
        // default button of the host.
        Keys.onReturnPressed: form.handle.test()
        Keys.onEnterPressed: form.handle.test()

        // What assistive technology sees of the field: its label and that it is a password, no text.
        Item {
            objectName: "keyFieldAccessible"
            anchors.fill: parent
            Accessible.role: Accessible.EditableText
            Accessible.name: form.fieldLabel
            Accessible.description: form.fieldLabel
            Accessible.passwordEdit: true
            Accessible.editable: true
            Accessible.focusable: true
            Accessible.focused: field.activeFocus
        }

        Row {
            id: tools

            anchors.right: parent.right
            anchors.rightMargin: Space.dense
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            SymbolButton {
                objectName: "pasteButton"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "content_paste"
                text: qsTr("Paste")
                onClicked: form.handle.paste()
            }

            TextButton {
                id: testButton

                objectName: "testButton"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Test")
                enabled: !form.handle.testing
                // No style's content item is replaced here, so naming parts inside costs no deferral.
                contentItem: Item { // qmllint disable deferred-property-id
                    implicitWidth: testLabel.implicitWidth
                    implicitHeight: testLabel.implicitHeight

                    // Drawn only: the button's name says it (a label would be read a second time).
                    PlainText {
                        id: testLabel

                        anchors.centerIn: parent
                        visible: !form.handle.testing
                        text: testButton.text
                        font: testButton.font
                        color: Theme.primary
                    }

                    Spinner {
                        objectName: "testSpinner"
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        stroke: 2
                        visible: form.handle.testing
                    }
                }
                onClicked: form.handle.test()
            }
        }
    }

    // The test's answer, said by screen readers as it comes.
    AlertText {
        objectName: "keyStatus"
        Layout.fillWidth: true
        Layout.topMargin: Space.tight
        text: form.handle.status
        color: form.handle.ok ? Theme.primary : Theme.error
    }
}
