pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Vidarium

// The metadata source, the TMDB key, re-identifying every title, the notes and the data folder.
// The view model decides; this file lays it out.
M3Dialog {
    id: dialog

    required property Library library
    // Why re-identifying failed, for the page to tell: the dialog has closed by then.
    readonly property string problem: settings.problem

    // A save changed the key: the brief message for the bottom of the window.
    signal saved(string message)

    // While open; the key form is made afresh for each opening, with the saved key in its field.
    property bool shown: false

    function confirm() {
        if (!settings.saving)
            settings.save();
    }

    objectName: "settingsDialog"
    title: qsTr("Settings")
    width: parent ? Math.min(600, parent.width - 2 * Space.inset) : 600
    height: parent ? Math.min(implicitHeight, parent.height - 2 * Space.section) : implicitHeight
    focus: true

    SettingsDialogModel {
        id: settings

        objectName: "settingsModel"
        library: dialog.library
        onCloseRequested: dialog.close()
        onMessage: text => dialog.saved(text)
    }

    onAboutToShow: {
        settings.opened();
        dialog.shown = true;
        scroller.ScrollBar.vertical.position = 0;
    }
    onOpened: {
        const form = keyForm.itemAt(0);
        if (form)
            form.focusField();
    }
    onAboutToHide: settings.closed()
    onClosed: dialog.shown = false

    // The control the keyboard moved to is scrolled into view.
    function reveal(item) {
        const flick = scroller.contentItem;
        if (!item || !flick || !dialog.opened)
            return;
        let inside = false;
        for (let at = item; at; at = at.parent) {
            if (at === content) {
                inside = true;
                break;
            }
        }
        if (!inside)
            return;
        const top = item.mapToItem(content, 0, 0).y;
        flick.contentY = ScrollIntoView.contentY(top, top + item.height, flick.contentY, flick.height,
                                                 flick.contentHeight, 8);
    }
    Connections {
        target: dialog.contentItem ? dialog.contentItem.Window.window : null

        function onActiveFocusItemChanged() {
            dialog.reveal(dialog.contentItem.Window.activeFocusItem);
        }
    }

    component Heading: PlainLabel {
        Layout.fillWidth: true
        font: Type.titleSmall.font
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }
    component Note: PlainLabel {
        Layout.fillWidth: true
        font: Type.bodySmall.font
        color: Theme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    // No style's content item is replaced here, so naming parts inside costs no deferral.
    contentItem: ScrollView { // qmllint disable deferred-property-id
        id: scroller

        contentWidth: availableWidth
        clip: true
        // Only vertical: an idle horizontal bar would still take the clicks along the bottom.
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        ColumnLayout {
            id: content

            width: scroller.availableWidth
            spacing: 0

            // Enter anywhere in the dialog confirms its default button.
            Keys.onReturnPressed: dialog.confirm()
            Keys.onEnterPressed: dialog.confirm()

            Heading {
                text: qsTr("Metadata source")
            }
            PlainLabel {
                objectName: "sourceLine"
                Layout.fillWidth: true
                Layout.topMargin: Space.tight
                text: settings.sourceText
                font: Type.bodyMedium.font
                color: Theme.onSurface
                wrapMode: Text.Wrap
            }

            Heading {
                Layout.topMargin: Space.inset
                text: qsTr("TMDB key (optional)")
            }
            LayoutRepeater {
                id: keyForm

                model: dialog.shown ? 1 : 0

                TmdbKeyForm {
                    Layout.fillWidth: true
                    Layout.topMargin: Space.tight
                    handle: settings.keyForm
                    initialKey: settings.storedKey()
                }
            }

            Heading {
                Layout.topMargin: 20
                text: qsTr("Library")
            }
            OutlinedButton {
                objectName: "reidentifyButton"
                Layout.topMargin: Space.tight
                text: qsTr("Re-identify all titles")
                symbol: "sync"
                enabled: settings.canReidentify
                onClicked: settings.reidentifyAll()
            }
            Note {
                Layout.topMargin: Space.tight
                text: qsTr("Titles you matched by hand are kept.")
            }

            Heading {
                Layout.topMargin: 20
                text: qsTr("About & data sources")
            }
            Note {
                Layout.topMargin: Space.tight
                text: qsTr("Titles are looked up using IMDb search, Cinemeta and TVmaze (TV data licensed CC BY-SA). With a key, data also comes from TMDB. This product uses the TMDB API but is not endorsed or certified by TMDB. Vidarium is not affiliated with IMDb.")
            }
            Note {
                Layout.topMargin: Space.dense
                text: qsTr("Privacy: Vidarium has no account and collects no data. Only titles read from file names (as search terms) are sent to the services above to identify titles.")
            }
            Row {
                spacing: Space.tight

                TextButton {
                    text: qsTr("Privacy policy")
                    onClicked: settings.openLink(settings.privacyPolicyUrl)
                }
                TextButton {
                    text: "TVmaze"
                    onClicked: settings.openLink(settings.tvmazeUrl)
                }
                TextButton {
                    text: "TMDB"
                    onClicked: settings.openLink(settings.tmdbUrl)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Space.compact
                spacing: 0

                PlainLabel {
                    text: qsTr("Data folder: ")
                    font: Type.bodySmall.font
                    color: Theme.onSurfaceVariant
                    Accessible.ignored: true // the link says it
                }
                T.AbstractButton {
                    id: folderLink

                    objectName: "dataFolderLink"
                    Layout.fillWidth: true
                    text: settings.dataFolder
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    hoverEnabled: true
                    Accessible.role: Accessible.Link
                    Accessible.name: qsTr("Data folder: ") + text
                    Accessible.onPressAction: clicked()
                    contentItem: PlainText {
                        text: folderLink.text
                        font.family: Type.bodySmall.font.family
                        font.pixelSize: Type.bodySmall.size
                        font.underline: true
                        color: folderLink.visualFocus || folderLink.hovered ? Theme.primary : Theme.onSurfaceVariant
                        elide: Text.ElideMiddle
                    }

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }

                    onClicked: settings.openDataFolder()
                }
            }
        }
    }

    actions: [
        TextButton {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            onClicked: dialog.close()
        },
        FilledButton {
            objectName: "saveButton"
            text: qsTr("Save")
            enabled: !settings.saving
            onClicked: dialog.confirm()
        }
    ]
}
