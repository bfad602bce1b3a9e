import QtQuick
import QtQuick.Templates as T
import Vidarium

// A Material 3 dialog: centred, modal, on the high surface container with a 28 corner and a
// dimmed scrim behind; the title in the headline type. `actions` (buttons) line up at the bottom
// right.
T.Dialog {
    id: dialog

    property alias actions: actionRow.children
    // What had the keyboard focus when the dialog opened: it has it back once the dialog closes
    // (the popup would leave it on the window), with the reason it had it for, so a ring shows
    // again where the keyboard had put it. Followed while the dialog is hidden: by the time the
    // popup tells it opens, the focus has moved into it.
    property Item opener: null
    property int openerReason: Qt.OtherFocusReason

    Connections {
        target: dialog.parent ? dialog.parent.Window.window : null

        function onActiveFocusItemChanged() {
            dialog.followFocus();
        }
    }

    function followFocus() {
        const focused = parent ? parent.Window.activeFocusItem : null;
        // (The opener given the focus back as a dialog closes keeps the reason it had before.)
        if (visible || !focused || holds(focused) || focused === opener)
            return;
        opener = focused;
        const reason = focusReasonOf(focused);
        openerReason = reason !== undefined ? reason : Qt.OtherFocusReason;
    }

    // What keeps the reason it has the focus for (controls and text fields); undefined for the rest.
    function focusKeeper(item) {
        return (item as T.Control) ?? (item as T.TextField) ?? (item as T.TextArea) ?? undefined;
    }
    function focusReasonOf(item) {
        const keeper = focusKeeper(item);
        return keeper !== undefined ? keeper.focusReason : undefined;
    }

    function holds(item) {
        const own = contentItem ? contentItem.parent : null;
        for (let at = item; at; at = at.parent) {
            if (at === own)
                return true;
        }
        return false;
    }
    onClosed: {
        if (!opener || !opener.visible || !opener.enabled)
            return;
        // A dialog below this one may have given it back already, for a reason of its own.
        const keeper = focusKeeper(opener);
        if (opener.activeFocus && keeper !== undefined)
            keeper.focusReason = openerReason;
        else
            opener.forceActiveFocus(openerReason);
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding + implicitHeaderHeight
                    + implicitFooterHeight
    padding: Space.section
    topPadding: title.length > 0 ? Space.inset : Space.section
    font: Type.bodyMedium.font

    // A dialog is named by its title. Its accessibility node is the popup's own item, which Qt 6.4
    // leaves unnamed.
    Component.onCompleted: {
        contentItem.parent.Accessible.name = Qt.binding(() => dialog.title);
        followFocus(); // a dialog made as it is asked for opens on the focus of that moment
    }

    header: PlainText {
        visible: dialog.title.length > 0
        leftPadding: Space.section
        rightPadding: Space.section
        topPadding: Space.section
        text: dialog.title
        font: Type.headlineSmall.font
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }

    footer: Item {
        implicitWidth: actionRow.implicitWidth + 2 * Space.section
        implicitHeight: actionRow.children.length > 0 ? actionRow.implicitHeight + Space.section : 0

        Row {
            id: actionRow

            anchors.right: parent.right
            anchors.rightMargin: Space.section
            spacing: Space.gap
        }
    }

    background: Rectangle {
        implicitWidth: 280
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }
}
