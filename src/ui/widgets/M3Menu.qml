import QtQuick
import QtQuick.Templates as T
import Vidarium

// A Material 3 menu: a surface-container card of M3MenuItems (Actions become M3MenuItems too).
// Up and Down both start from nothing chosen (Up at the last entry), and on closing the focus
// goes back to where it was when the menu opened, unless a click outside put it elsewhere.
T.Menu {
    id: menu

    property Item returnFocus: null
    property bool returnFocusShown: false

    onAboutToShow: {
        const window = parent ? parent.Window.window : null;
        returnFocus = window ? window.activeFocusItem : null;
        returnFocusShown = returnFocus !== null && returnFocus.visualFocus === true;
    }
    onClosed: {
        const item = returnFocus;
        returnFocus = null;
        const window = item ? item.Window.window : null;
        if (window && (!window.activeFocusItem || window.activeFocusItem === window.contentItem))
            item.forceActiveFocus(returnFocusShown ? Qt.TabFocusReason : Qt.PopupFocusReason);
    }

    // The last entry that can be chosen; -1 when none can.
    function lastEnabledIndex() {
        for (let i = count - 1; i >= 0; --i) {
            if (itemAt(i) && itemAt(i).enabled)
                return i;
        }
        return -1;
    }

    implicitWidth: Math.max(112, contentWidth + leftPadding + rightPadding)
    implicitHeight: contentHeight + topPadding + bottomPadding
    topPadding: Space.gap
    bottomPadding: Space.gap
    margins: Space.gap
    overlap: 0

    delegate: M3MenuItem {}

    contentItem: ListView {
        implicitWidth: {
            let widest = 0;
            for (let i = 0; i < count; ++i)
                widest = Math.max(widest, itemAtIndex(i) ? itemAtIndex(i).implicitWidth : 0);
            return Math.min(280, widest);
        }
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: contentHeight > height
        clip: true
        currentIndex: menu.currentIndex
        // Holds the focus while no entry does, so Up reaches it; Down and the rest go on to the menu.
        focus: true
        Keys.onUpPressed: event => {
            const last = menu.lastEnabledIndex();
            event.accepted = menu.currentIndex < 0 && last >= 0;
            if (event.accepted) {
                menu.itemAt(last).forceActiveFocus(Qt.TabFocusReason);
                menu.currentIndex = last;
            }
        }
    }

    background: Rectangle {
        implicitWidth: 112
        radius: 4
        color: Theme.surfaceContainer
    }
}
