/*
 * Wraps the Win32 file calls for reading details, listing folders, writing, replacing and locking.
 * Failures come back as values, with the error code read before another system call can change it.
 * A whole-file replace runs through createNewFile, writeAll, flushFile, closeFile and then
 * replaceFile. A lock lives in the handle that lockFile returns, and rewriteFile works through
 * that same handle.
 */
#include "win32/files.h"

#include <windows.h>

namespace vidarium::win32 {
namespace {

// FILETIME counts 100 ns steps since 1601; the epoch is 11,644,473,600 s later.
constexpr std::int64_t epochOffsetMs = 11644473600000;

// With a low half of zero the locked byte lies at 0x7FFFFFFF00000000, still positive as a signed
// 64-bit offset. Windows allows a lock beyond the end of the file.
constexpr DWORD lockOffsetHigh = 0x7FFFFFFF;

FileDetails detailsOf(DWORD sizeHigh, DWORD sizeLow, const FILETIME &written)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 0 give 4,294,967,296 bytes.
    const std::int64_t size = (static_cast<std::int64_t>(sizeHigh) << 32) | sizeLow;
    const std::int64_t ticks = (static_cast<std::int64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    // A millisecond holds 10,000 ticks: 116,444,736,000,000,000 ticks become 11,644,473,600,000
    // ms, and less the offset that is 0, the epoch itself.
    return FileDetails{size, ticks / 10000 - epochOffsetMs};
}

} // namespace

std::optional<FileDetails> fileDetails(const std::wstring &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)
        || (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return std::nullopt;
    return detailsOf(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

OpenedFile createNewFile(const std::wstring &path)
{
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return {nullptr, error, error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS};
    }
    return {handle, 0, false};
}

ErrorCode writeAll(void *handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so large contents go in pieces of at most 1 GiB: 2.5 GiB
        // takes at least three calls.
        const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr))
            return GetLastError();
        // A call that succeeds without writing a byte would otherwise repeat forever.
        if (written == 0)
            return ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    return 0;
}

ErrorCode flushFile(void *handle)
{
    return FlushFileBuffers(handle) ? 0 : GetLastError();
}

void closeFile(void *handle)
{
    if (handle)
        CloseHandle(handle);
}

ErrorCode replaceFile(const std::wstring &from, const std::wstring &to)
{
    // Copying is not allowed by these flags, so a file moved to another volume fails instead of
    // being copied piece by piece.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0
                                                                                                     : GetLastError();
}

std::optional<std::vector<FolderEntry>> folderEntries(const std::wstring &folder)
{
    std::wstring pattern = folder;
    // Without the separator "D:\Films" would become "D:\Films*" and match its neighbours. An empty
    // folder gives just "*", the current directory.
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(
        pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    do {
        const std::wstring_view name(found.cFileName);
        // In a do-while loop `continue` still runs the condition, so the search moves on to the
        // next entry.
        if (name == L"." || name == L"..")
            continue;
        EntryKind kind = EntryKind::file;
        // Tested before the folder flag, because a junction carries both and must not count as a
        // folder.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            kind = EntryKind::other;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            kind = EntryKind::folder;
        entries.push_back({std::wstring(name), kind,
            kind == EntryKind::file ? detailsOf(found.nFileSizeHigh, found.nFileSizeLow, found.ftLastWriteTime)
                                    : FileDetails{}});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

FileLockOutcome lockFile(const std::wstring &path)
{
    // Every kind of sharing is allowed, so a second process can open the file too and only the
    // lock decides who holds it. OPEN_ALWAYS creates a missing file and leaves existing contents
    // alone.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {FileLockOutcome::State::failed, nullptr, GetLastError()};
    OVERLAPPED where{};
    where.OffsetHigh = lockOffsetHigh;
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        // Kept before CloseHandle, which may overwrite the last error.
        const DWORD failure = GetLastError();
        CloseHandle(handle);
        if (failure == ERROR_LOCK_VIOLATION || failure == ERROR_IO_PENDING)
            return {FileLockOutcome::State::busy, nullptr, 0};
        return {FileLockOutcome::State::failed, nullptr, failure};
    }
    return {FileLockOutcome::State::locked, handle, 0};
}

bool rewriteFile(void *handle, std::string_view bytes)
{
    // SetEndOfFile cuts at the current position, so the pointer must go to the start first;
    // otherwise old bytes would stay in front of the new ones.
    LARGE_INTEGER start{};
    return SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) && SetEndOfFile(handle) && writeAll(handle, bytes) == 0;
}

} // namespace vidarium::win32
