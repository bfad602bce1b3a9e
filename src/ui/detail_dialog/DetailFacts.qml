pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vidarium

// The title, its meta line, how it was identified when its files named it, and its genres.
ColumnLayout {
    id: facts

    required property DetailDialogModel details
    // Room for the close button above the content's top right corner.
    property real titleRightMargin: 0

    Layout.fillWidth: true
    spacing: 0

    PlainLabel {
        objectName: "detailTitle"
        Layout.fillWidth: true
        Layout.rightMargin: facts.titleRightMargin
        text: facts.details.title
        wrapMode: Text.Wrap
        font: Type.headlineSmall.font
        color: Theme.onSurface
    }
    PlainLabel {
        objectName: "metaLine"
        Layout.fillWidth: true
        Layout.topMargin: Space.tight
        text: facts.details.metaLine
        wrapMode: Text.Wrap
        font: Type.bodyMedium.font
        color: Theme.onSurfaceVariant
    }
    PlainLabel {
        objectName: "identifiedBy"
        visible: text.length > 0
        Layout.fillWidth: true
        Layout.topMargin: Space.tight
        text: facts.details.identifiedBy
        wrapMode: Text.Wrap
        font: Type.bodyMedium.font
        color: Theme.onSurfaceVariant
    }
    WrapFlow {
        objectName: "genres"
        visible: facts.details.genres.length > 0
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        Layout.topMargin: Space.stack
        columnSpacing: Space.dense
        rowSpacing: Space.dense

        Repeater {
            model: facts.details.genres

            // Drawn as a chip but only a text: Qt 6.4 reports every button as one, whatever role
            // it is given.
            Rectangle {
                id: genreChip

                required property string modelData

                implicitWidth: genre.implicitWidth + 2 * Space.compact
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
}
