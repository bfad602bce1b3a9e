pragma Singleton

import QtQml

// The interface's spacing steps, on Material's 4-pixel grid but for the half step between lines,
// named by what they separate: `anchors.margins: Space.inset`, `spacing: Space.gap`.
QtObject {
    // Between lines that read as one: a title and the line under it.
    readonly property int lineGap: 2
    // A compact box's edge and its content; a small button set inside another control.
    readonly property int tight: 4
    // Between neighbours: a symbol and its text, the buttons of a row, a menu's edge and its rows.
    readonly property int gap: 8
    // The inner margin of compact things: list and menu rows, segments, a field's edge and its
    // symbol, a poster's placeholder.
    readonly property int compact: 12
    // The inner margin of containers: cards, a chip beside its text, a button beside its symbol.
    readonly property int inset: 16
    // A dialog's edge and its content, a button beside its text, between a page's sections.
    readonly property int section: 24
}
