pragma Singleton

import QtQml

// The interface's spacing steps, on Material's 4-pixel grid but for the half steps the denser places
// take, named by what they separate: `anchors.margins: Space.inset`, `spacing: Space.gap`.
QtObject {
    // Between lines that read as one: a title and the line under it.
    readonly property int lineGap: 2
    // A compact box's edge and its content; a small button set inside another control.
    readonly property int tight: 4
    // Between chips that wrap and between a note's paragraphs; above and below a dense row's
    // texts; a badge or a field's buttons and the edge they sit at.
    readonly property int dense: 6
    // Between neighbours: a symbol and its text, the buttons of a row, a menu's edge and its rows.
    readonly property int gap: 8
    // Between rows stacked on a page or in a block: the toolbar, the folders and the progress
    // line; a title's facts and its genres.
    readonly property int stack: 10
    // The inner margin of compact things: list and menu rows, segments, a field's edge and its
    // symbol, a poster's placeholder.
    readonly property int compact: 12
    // A text field's edge above and below its text.
    readonly property int field: 14
    // The inner margin of containers: cards, a chip beside its text, a button beside its symbol.
    readonly property int inset: 16
    // A page's edge and its content.
    readonly property int page: 20
    // A dialog's edge and its content, a button beside its text, between a page's sections.
    readonly property int section: 24
}
