#pragma once

namespace vidarium::host {

// Whether the desktop portal on the session bus picks folders: its file chooser answers with
// version 3 or later. Asked before Qt starts, so it goes through GIO's own connection.
bool portalPicksFolders();

} // namespace vidarium::host
