/*
 * Asks Windows for its well-known folders and returns their paths as strings. The system and
 * Windows folders share one loop that grows the buffer until the path fits.
 */
#include "win32/folders.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace vidarium::win32 {
namespace {

template <typename Query>
std::wstring folderOf(Query query)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const UINT length = query(buffer.data(), static_cast<UINT>(buffer.size()));
        if (length == 0)
            return {};
        // On success the length leaves out the terminating zero, so it is below the buffer's size;
        // a larger path reports the size needed and is asked for again.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length); // the size it needs, with the terminating zero
    }
}

} // namespace

std::optional<std::wstring> roamingAppDataFolder(ErrorCode *error)
{
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path);
    // A wrapped Win32 error is reduced to its own code, 0x80070005 to 5; any other result is
    // passed on whole.
    std::optional<std::wstring> folder;
    if (SUCCEEDED(result) && path)
        folder = std::wstring(path);
    else if (error)
        *error = HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<ErrorCode>(result);
    // The shell's buffer is the caller's to free even after a failure, and null is accepted.
    CoTaskMemFree(path);
    return folder;
}

std::wstring systemFolder()
{
    return folderOf([](wchar_t *buffer, UINT size) { return GetSystemDirectoryW(buffer, size); });
}

std::wstring windowsFolder()
{
    return folderOf([](wchar_t *buffer, UINT size) { return GetWindowsDirectoryW(buffer, size); });
}

} // namespace vidarium::win32
