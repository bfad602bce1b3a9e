import QtQuick
import QtQuick.Templates as T
import Vidarium

// A Material 3 menu: a surface-container card of M3MenuItems (Actions become M3MenuItems too).
T.Menu {
    id: menu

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
    }

    background: Rectangle {
        implicitWidth: 112
        radius: 4
        color: Theme.surfaceContainer
    }
}
