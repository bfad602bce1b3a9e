import QtQuick
import QtQuick.Controls.Material

// A Label whose text is never read as markup. Titles, summaries, file names, paths and error texts
// come from outside: read as rich text, an <img> in a summary would be fetched and a file named
// "<b>x</b>.mkv" shown as a bold "x.mkv". Every Label of the interface is this one.
Label {
    textFormat: Text.PlainText
    Accessible.ignored: !visible // Qt 6.4 lists hidden items too
}
