import QtQuick

// A Repeater whose items are children of a layout. An item it takes out leaves the layout's
// arrangement at once: Qt 6.4's layouts keep a removed child there until their next polish, which
// a closed popup never gets, and the next resize of the window would lay out the destroyed item.
Repeater {
    id: repeater

    onItemRemoved: (index, item) => {
        item.parent = null;
        if (repeater.parent)
            repeater.parent.ensurePolished();
    }
}
