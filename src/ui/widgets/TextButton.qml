import QtQuick
import Vidarium

// The least emphasised action, as in a dialog's "Cancel".
ButtonBase {
    leftPadding: Space.compact
    rightPadding: symbol.length > 0 ? Space.inset : Space.compact
    contentColor: Theme.primary
}
