import QtQuick

// A Text whose text is never read as markup (see PlainLabel). Every Text of the interface is this
// one: unlike a Label, it stays out of the accessibility tree. So it sets no Accessible property:
// setting any lists the item.
Text {
    textFormat: Text.PlainText
}
