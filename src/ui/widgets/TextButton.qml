import QtQuick
import Vidarium

// The least emphasised action, as in a dialog's "Cancel".
ButtonBase {
    leftPadding: 12
    rightPadding: symbol.length > 0 ? 16 : 12
    contentColor: Theme.primary
}
