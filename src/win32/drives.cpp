/*
 * Lists the drives that answer as folders by asking for the attributes of each root in turn. The
 * query is a parameter, so the loop and its sorting of errors through meansNoDrive work the same
 * with answers from elsewhere.
 */
#include "win32/drives.h"

#include <windows.h>

namespace vidarium::win32 {

std::pair<std::uint32_t, ErrorCode> systemAttributes(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return {attributes, attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0};
}

bool meansNoDrive(ErrorCode error)
{
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_NOT_READY: // a card reader or optical drive without a medium
        case ERROR_INVALID_DRIVE:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_INVALID_NAME: return true;
        default: return false;
    }
}

DriveProbe probeDrives(const AttributesOf &attributesOf)
{
    DriveProbe probe;
    for (wchar_t letter = L'D'; letter <= L'Z'; ++letter) {
        const std::wstring root{letter, L':', L'\\'};
        const auto [attributes, error] = attributesOf(root);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            // A missing drive costs only its own letter, while any other error ends the probe with
            // the roots found so far kept.
            if (meansNoDrive(error))
                continue;
            probe.failedRoot = root;
            probe.error = error;
            return probe;
        }
        // The attributes are a set of flags, so the folder bit is masked out rather than compared.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            probe.roots.push_back(root);
    }
    return probe;
}

} // namespace vidarium::win32
