pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vidarium

// The files heading and the file rows, grouped by season where there are several. It starts the
// trash flow for a file or a season and, once files moved, hands the focus to the row that
// followed the first of them (`focusAfterMove`).
ColumnLayout {
    id: files

    required property DetailDialogModel details

    // The paths of every row, in order.
    readonly property var paths: {
        const all = [];
        for (const group of details.fileGroups) {
            for (const file of group.files)
                all.push(file.path);
        }
        return all;
    }

    // The first row after `path` whose file is still listed, or null.
    function rowAfter(path, before) {
        const start = before.indexOf(path);
        for (let i = start + 1; i < before.length; ++i) {
            if (paths.indexOf(before[i]) >= 0)
                return tileFor(before[i], files);
        }
        return null;
    }
    function tileFor(path, item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (child.objectName === "fileTile" && child.path === path)
                return child;
            const found = tileFor(path, child);
            if (found)
                return found;
        }
        return null;
    }

    // Asked to move the files from `path` on; the caller keeps what it needs to refocus.
    signal trashStarted(string path, var before)

    Layout.fillWidth: true
    spacing: 0

    SectionLabel {
        objectName: "filesHeading"
        text: files.details.filesHeading
    }

    LayoutRepeater {
        model: files.details.fileGroups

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
                Layout.topMargin: Space.gap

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
                    onClicked: {
                        const first = group.modelData.files.length > 0 ? group.modelData.files[0].path : "";
                        files.trashStarted(first, files.paths);
                        files.details.trashSeason(group.modelData.season);
                    }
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
                    facts: modelData.facts
                    folder: modelData.folder
                    trashText: files.details.moveToTrashText
                    onPlayRequested: files.details.play(path)
                    onRevealRequested: files.details.showInFolder(path)
                    onTrashRequested: {
                        files.trashStarted(path, files.paths);
                        files.details.trashFile(path);
                    }
                }
            }
        }
    }
}
