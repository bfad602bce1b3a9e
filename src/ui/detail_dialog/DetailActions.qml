import QtQuick
import QtQuick.Layouts
import Vidarium

// The title's actions: its web page, fix match, and moving all its files to the trash.
WrapFlow {
    id: actions

    required property DetailDialogModel details

    signal fixMatchRequested
    signal trashAllRequested

    objectName: "actions"
    Layout.fillWidth: true
    Layout.preferredHeight: implicitHeight
    columnSpacing: Space.gap
    rowSpacing: Space.gap

    OutlinedButton {
        objectName: "webPage"
        visible: actions.details.webPageText.length > 0
        text: actions.details.webPageText
        symbol: "open_in_new"
        onClicked: actions.details.openWebPage()
    }
    OutlinedButton {
        objectName: "fixMatch"
        text: actions.details.fixMatchText
        symbol: "search"
        onClicked: actions.fixMatchRequested()
    }
    OutlinedButton {
        objectName: "deleteAll"
        text: actions.details.deleteAllText
        symbol: "delete"
        contentColor: Theme.error
        onClicked: actions.trashAllRequested()
    }
}
