#pragma once

#include <cstdint>

namespace vidarium::win32 {

// A Win32 error code as GetLastError and the registry functions give it; 0 is success.
using ErrorCode = std::uint32_t;

} // namespace vidarium::win32
