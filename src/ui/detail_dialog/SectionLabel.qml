import QtQuick
import QtQuick.Layouts
import Vidarium

// A section's label in the detail dialog: "My rating", "Summary", the files heading.
PlainLabel {
    Layout.fillWidth: true
    font: Type.labelLarge.font
    color: Theme.onSurface
}
