import QtQuick
import Vidarium

// What the trash question and its failure report share: their content is 480 wide, narrower only
// when the window leaves less beside a margin of 48.
M3Dialog {
    readonly property real bodyWidth: Math.min(480, (parent ? parent.width : 480) - 2 * 48)
}
