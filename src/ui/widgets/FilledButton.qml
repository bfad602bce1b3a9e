import QtQuick
import Vidarium

// The screen's main action: primary fill.
ButtonBase {
    containerColor: Theme.primary
    contentColor: Theme.onPrimary
}
