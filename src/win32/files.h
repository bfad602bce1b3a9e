#pragma once

#include "win32/error_code.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files and folders. Handles are the system's file handles, passed as void * so that callers need
// no Windows header.
namespace vidarium::win32 {

struct FileDetails {
    std::int64_t size = 0;
    std::int64_t modifiedMs = 0; // since the epoch, UTC
};
// Size and last write of a plain file; nothing for a folder, a link or junction (not followed),
// or a path that cannot be read.
std::optional<FileDetails> fileDetails(const std::wstring &path);

struct OpenedFile {
    void *handle = nullptr; // null on failure
    ErrorCode error = 0;
    bool exists = false; // the failure: a file of that name is there already
};
// A new file for writing, never an existing one (ERROR_FILE_EXISTS then), shared with nobody.
OpenedFile createNewFile(const std::wstring &path);
ErrorCode writeAll(void *handle, std::string_view bytes);
// Pushes what was written through every cache to the disk (FlushFileBuffers).
ErrorCode flushFile(void *handle);
void closeFile(void *handle);

// The last step of a whole-file replace (written, flushed, then this): `from` takes the place of
// `to`, which may exist, in one rename that returns only once it is on the disk.
ErrorCode replaceFile(const std::wstring &from, const std::wstring &to);

enum class EntryKind {
    file,
    folder,
    other, // reparse points (links, junctions): never entered or listed as files
};
struct FolderEntry {
    std::wstring name;
    EntryKind kind = EntryKind::other;
    FileDetails details; // of a file, as the listing tells them
};
// The entries of one folder in the file system's order, "." and ".." left out; nothing when it
// cannot be listed.
std::optional<std::vector<FolderEntry>> folderEntries(const std::wstring &folder);

// An exclusive lock on one byte far beyond any contents, so that other processes can still read
// what the holder wrote. Windows drops it when the handle closes, at the latest at the process's end.
struct FileLockOutcome {
    enum class State { locked, busy, failed };
    State state = State::failed;
    void *handle = nullptr; // when locked; closeFile releases it
    ErrorCode error = 0; // when failed
};
FileLockOutcome lockFile(const std::wstring &path);
// Replaces the whole contents of the locked file.
bool rewriteFile(void *handle, std::string_view bytes);

} // namespace vidarium::win32
