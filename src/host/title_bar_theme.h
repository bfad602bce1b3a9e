#pragma once

class QWindow;

namespace vidarium::host {

// Keeps the title bar of `window` in step with the desktop's light or dark preference, also when it
// changes while the program runs. Where the desktop publishes none, the title bar is left alone.
// On X11 the window manager reads the hint from the window's GTK theme variant; the preference
// follower lives as long as `window`.
void followDesktopColorScheme(QWindow &window);

} // namespace vidarium::host
