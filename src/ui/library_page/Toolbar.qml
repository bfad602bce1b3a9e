pragma ComponentBehavior: Bound

import QtQuick
import Vidarium

// The library page's toolbar: the icon, a column with the command row (wordmark, search box, main
// commands, rescan and settings) above the view row (filter, sort, count), and the promo banner
// in wide windows. What shows and how wide it is comes from ToolbarLayout; this file only places.
Rectangle {
    id: toolbar

    required property LibraryViewModel model

    signal findAutomaticallyRequested
    signal addFolderRequested
    signal settingsRequested

    function focusSearch() {
        search.forceActiveFocus();
    }

    objectName: "toolbar"
    color: Theme.surfaceContainer
    implicitHeight: Math.max(icon.height, column.height, banner.visible ? banner.height : 0) + 2 * layout.verticalMargin

    // A round symbol button with a container: outlined, or filled with the primary role.
    component ToneSymbolButton: SymbolButton {
        id: tone

        property bool filled: false

        symbolColor: filled ? Theme.onPrimary : Theme.onSurfaceVariant
        background: Rectangle {
            radius: width / 2
            color: tone.filled ? Theme.primary : "transparent"
            border.width: tone.filled ? 0 : 1
            border.color: Theme.outline

            StateLayer {
                radius: parent.radius
                color: tone.symbolColor
                hovered: tone.hovered
                pressed: tone.down
                focused: tone.visualFocus
            }

            FocusRing {
                shown: tone.visualFocus
                shapeRadius: parent.radius
            }
        }
    }

    ToolbarLayout {
        id: layout

        windowWidth: toolbar.width
        iconWidth: icon.implicitWidth
        bannerWidth: banner.implicitWidth
        wordmarkWidth: wordmark.implicitWidth
        labelledCommandsWidth: labelledCommands.implicitWidth
        findCompactWidth: findCompact.implicitWidth
        addFolderCompactWidth: addFolderCompact.implicitWidth
        rescanWidth: rescan.implicitWidth
        settingsWidth: settings.implicitWidth
    }

    Image {
        id: icon

        x: layout.leftMargin
        y: layout.verticalMargin
        source: "qrc:/vidarium/images/vidarium-icon.svg"
        sourceSize.height: layout.iconHeight
        width: implicitWidth
        height: layout.iconHeight
        fillMode: Image.PreserveAspectFit
        Accessible.ignored: true
    }

    Item {
        id: column

        objectName: "toolbarColumn"
        x: icon.x + icon.width + layout.iconGap
        y: layout.verticalMargin
        width: layout.columnWidth
        height: commandRow.height + layout.rowGap + viewRow.height

        Item {
            id: commandRow

            width: parent.width
            height: Math.max(wordmark.visible ? wordmark.height : 0, search.implicitHeight, settings.implicitHeight)

            Image {
                id: wordmark

                objectName: "wordmark"
                visible: layout.showsWordmark
                source: "qrc:/vidarium/images/vidarium-wordmark-dark.svg"
                sourceSize.height: layout.wordmarkHeight
                fillMode: Image.PreserveAspectFit
                width: implicitWidth
                height: layout.wordmarkHeight
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.Graphic
                Accessible.name: "Vidarium"
                Accessible.ignored: !visible
            }

            SearchField {
                id: search

                objectName: "search"
                placeholderText: qsTr("Search library")
                x: wordmark.visible ? wordmark.width + layout.wordmarkGap : 0
                width: layout.searchWidth
                anchors.verticalCenter: parent.verticalCenter
                onTextChanged: toolbar.model.query = text
            }

            ToneSymbolButton {
                id: findCompact

                objectName: "findCompact"
                visible: !layout.showsLabelledCommands
                x: addFolderCompact.x - layout.compactCommandGap - width
                anchors.verticalCenter: parent.verticalCenter
                symbol: "travel_explore"
                text: qsTr("Find movies automatically")
                onClicked: toolbar.findAutomaticallyRequested()
            }
            ToneSymbolButton {
                id: addFolderCompact

                objectName: "addFolderCompact"
                visible: !layout.showsLabelledCommands
                x: rescan.x - layout.commandsGap - width
                anchors.verticalCenter: parent.verticalCenter
                filled: true
                symbol: "create_new_folder"
                text: qsTr("Add folder")
                onClicked: toolbar.addFolderRequested()
            }
            Row {
                id: labelledCommands

                objectName: "labelledCommands"
                visible: layout.showsLabelledCommands
                x: rescan.x - layout.commandsGap - width
                anchors.verticalCenter: parent.verticalCenter
                spacing: layout.labelledCommandGap

                OutlinedButton {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Find automatically")
                    symbol: "travel_explore"
                    onClicked: toolbar.findAutomaticallyRequested()
                }
                FilledButton {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Add folder")
                    symbol: "create_new_folder"
                    onClicked: toolbar.addFolderRequested()
                }
            }

            SymbolButton {
                id: rescan

                objectName: "rescan"
                x: settings.x - width
                anchors.verticalCenter: parent.verticalCenter
                symbol: "refresh"
                text: qsTr("Rescan folders")
                enabled: toolbar.model.hasFolders
                onClicked: toolbar.model.scan()
            }
            SymbolButton {
                id: settings

                objectName: "settings"
                x: commandRow.width - width
                anchors.verticalCenter: parent.verticalCenter
                symbol: "settings"
                text: qsTr("Settings")
                onClicked: toolbar.settingsRequested()
            }
        }

        WrapFlow {
            id: viewRow

            objectName: "viewRow"
            y: commandRow.height + layout.rowGap
            width: parent.width
            height: implicitHeight
            columnSpacing: layout.viewColumnGap
            rowSpacing: layout.viewLineGap

            SegmentedButtons {
                objectName: "filter"
                model: toolbar.model.filterLabels
                currentIndex: toolbar.model.filter
                checkMark: false
                onActivated: index => toolbar.model.filter = index
            }

            Chip {
                id: sortChip

                objectName: "sortChip"
                symbol: "sort"
                text: toolbar.model.sortChipText
                toolTipText: qsTr("Sort")
                onClicked: sortMenu.popup(0, sortChip.height + Space.tight)

                M3Menu {
                    id: sortMenu

                    objectName: "sortMenu"

                    Instantiator {
                        model: toolbar.model.sortEntries
                        delegate: M3MenuItem {
                            required property string modelData
                            required property int index

                            text: modelData
                            checkable: true
                            checked: toolbar.model.sort === index
                            // The current entry carries a check; the others keep its room.
                            symbol: checked ? "check" : ""
                            leftPadding: checked ? Space.compact : Space.compact + 24 + Space.compact
                            onTriggered: toolbar.model.sort = index
                        }
                        onObjectAdded: (index, object) => sortMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => sortMenu.removeItem(object)
                    }
                }
            }

            PlainLabel {
                objectName: "count"
                text: toolbar.model.countText
                font: Type.bodyMedium.font
                color: Theme.onSurfaceVariant
            }
        }
    }

    PromoBanner {
        id: banner

        objectName: "promoBanner"
        visible: layout.showsBanner
        x: toolbar.width - layout.rightMargin - width
        y: layout.verticalMargin
        width: implicitWidth
        height: layout.bannerHeight
    }
}
