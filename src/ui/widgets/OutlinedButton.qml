import QtQuick
import Vidarium

// A secondary action beside a filled one.
ButtonBase {
    contentColor: Theme.primary
    borderColor: Theme.outline
}
