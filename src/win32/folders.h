#pragma once

#include "win32/error_code.h"

#include <optional>
#include <string>

namespace vidarium::win32 {

// The user's roaming application-data folder (the known folder FOLDERID_RoamingAppData), with
// backslashes; nothing when the shell does not give it, `error` then set when given.
std::optional<std::wstring> roamingAppDataFolder(ErrorCode *error = nullptr);

// The system folder (System32) and the Windows folder, where the programs we start live.
std::wstring systemFolder();
std::wstring windowsFolder();

} // namespace vidarium::win32
