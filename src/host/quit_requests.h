#pragma once

class QWindow;

namespace vidarium::host {

// Ctrl+Q, and on Unix SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C in the starting
// terminal), close `window` as its close button would, so the program leaves by its one way out.
void closeOnQuitRequests(QWindow &window);

} // namespace vidarium::host
