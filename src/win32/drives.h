#pragma once

#include "win32/error_code.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vidarium::win32 {

// What the system says of one path: its attributes, or INVALID_FILE_ATTRIBUTES and why.
using AttributesOf = std::function<std::pair<std::uint32_t, ErrorCode>(const std::wstring &path)>;
std::pair<std::uint32_t, ErrorCode> systemAttributes(const std::wstring &path);

struct DriveProbe {
    std::vector<std::wstring> roots; // "D:\" and so on, the drives that hold a folder
    // The first root whose check failed outright (not "no such drive", not "no medium"): the
    // caller reports "Exists failed" for it. The roots before it are still listed.
    std::wstring failedRoot;
    ErrorCode error = 0;
};

// The drives D: to Z: in order; C: is the system's and never asked. Stops at the first failure.
DriveProbe probeDrives(const AttributesOf &attributesOf = systemAttributes);

// Errors that only mean there is nothing to find at a drive root.
bool meansNoDrive(ErrorCode error);

} // namespace vidarium::win32
