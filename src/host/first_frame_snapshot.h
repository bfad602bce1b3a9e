#pragma once

class QQuickWindow;

namespace vidarium::host {

// Test hook: when VIDARIUM_FIRST_FRAME_SNAPSHOT=<path> is set, the first frame `window` draws is
// saved there as PNG and the window is then closed as a user would close it, so the program leaves
// by its normal way and exit code. With VIDARIUM_FIRST_FRAME_WAIT_FOR=<object name> as well, the
// first frame is the first one drawn while a visible item of that name is in the scene (the
// library page's "wall", say). Call before the window is shown.
void armFirstFrameSnapshot(QQuickWindow &window);

} // namespace vidarium::host
