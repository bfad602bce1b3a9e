// Files: the whole-file replace, file details, folder listings, the lock, and the drive probe.
#include "harness.h"

#include "win32/drives.h"
#include "win32/files.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>

using namespace vidarium::win32;

namespace {

// A fresh folder of its own under the temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        // The process id keeps two test programs running at once in different folders.
        // GetTempPathW ends its result with a backslash, so the folder's name follows directly.
        m_path = std::wstring(base) + L"vidarium-layer-" + std::to_wstring(GetCurrentProcessId()) + L"-"
            + std::to_wstring(GetTickCount64());
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~TemporaryFolder() { remove(m_path); }
    // Each object deletes its folder when it goes, so a copy would remove the folder while the
    // other object still uses it.
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    std::wstring file(const std::wstring &name) const { return m_path + L'\\' + name; }
    const std::wstring &path() const { return m_path; }

private:
    // Works depth first, because RemoveDirectoryW refuses a folder that still has entries. Each
    // subfolder is emptied and removed by its own call before the parent's turn comes. The listing
    // comes from folderEntries; if that gives nothing, the loop is skipped and just the removal is
    // tried.
    static void remove(const std::wstring &folder)
    {
        if (const auto entries = folderEntries(folder)) {
            for (const FolderEntry &entry : *entries) {
                const std::wstring path = folder + L'\\' + entry.name;
                if (entry.kind == EntryKind::folder)
                    remove(path);
                else
                    DeleteFileW(path.c_str());
            }
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring m_path;
};

// Returns the file's bytes unchanged, or "<missing>" when it cannot be opened, so an absent file
// differs from an empty one, which gives "". Sharing read, write and delete lets it open a file
// that another handle is still writing to, as the lock test needs.
std::string contents(const std::wstring &path)
{
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    // At the end of a file ReadFile succeeds with zero bytes, so the count ends the loop, not the
    // result alone. The 3 MiB save takes 768 full buffers and then that empty read.
    while (ReadFile(handle, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(handle);
    return bytes;
}

// Sets up a file's starting contents. CREATE_ALWAYS empties a file that is already there, so
// nothing of a longer predecessor stays behind the new bytes.
void writeFile(const std::wstring &path, std::string_view bytes)
{
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    writeAll(handle, bytes);
    CloseHandle(handle);
}

// True for a folder as well as for a file, since it asks just whether the path has attributes.
bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The store's save: a new temporary file, written, flushed, then renamed over the target.
ErrorCode save(const std::wstring &temporary, const std::wstring &target, std::string_view bytes)
{
    const OpenedFile opened = createNewFile(temporary);
    if (!opened.handle)
        return opened.error;
    ErrorCode error = writeAll(opened.handle, bytes);
    // The first failure is the one reported: a failed write skips the flush, and its code is kept
    // through the close.
    if (!error)
        error = flushFile(opened.handle);
    // Closed after success and failure alike, and before the rename, since Windows does not rename
    // a file held open without delete sharing.
    closeFile(opened.handle);
    // The rename is reached only when writing and flushing both gave 0, so a half-written
    // temporary file does not take the target's place.
    return error ? error : replaceFile(temporary, target);
}

} // namespace

WIN32_TEST(aSaveReplacesTheWholeFile)
{
    const TemporaryFolder folder;
    const std::wstring target = folder.file(L"settings.json");
    const std::wstring temporary = folder.file(L"settings.json.0123456789abcdef.tmp");
    // 3 << 20 is 3,145,728 bytes, far more than the 1000 bytes of the old target.
    const std::string large(3 << 20, 'x');
    const struct {
        const char *name;
        bool targetExists;
        std::string bytes;
    } rows[] = {
        {"no target yet", false, "{\n \"folders\": []\n}\n"},
        {"over a longer target", true, "{}"},
        {"over a shorter target", true, large},
        {"empty contents", true, ""},
    };
    for (const auto &row : rows) {
        const harness::Row named(row.name);
        // The rows share one target path. Deleting what the previous row saved makes each row
        // start from its own targetExists, whatever the order of the rows.
        DeleteFileW(target.c_str());
        // The old target is 1000 bytes long. If the save of "{}" wrote over it in place without
        // cutting it, 998 old bytes would follow the new two.
        if (row.targetExists)
            writeFile(target, std::string(1000, 'o'));
        CHECK_EQ(save(temporary, target, row.bytes), ErrorCode{0});
        // In the empty row this also proves that the target is there, because contents() would
        // give "<missing>" for an absent file.
        CHECK(contents(target) == row.bytes);
        // The rename must use up the temporary name. The next row creates the same name again, and
        // createNewFile refuses one that is taken.
        CHECK(!exists(temporary));
    }
}

WIN32_TEST(aTemporaryFileIsNeverAnExistingOne)
{
    const TemporaryFolder folder;
    const std::wstring taken = folder.file(L"taken.tmp");
    writeFile(taken, "someone's");
    const OpenedFile opened = createNewFile(taken);
    CHECK(opened.handle == nullptr);
    CHECK_EQ(opened.error, ErrorCode{ERROR_FILE_EXISTS});
    CHECK(opened.exists);
    // Here the parent folder is absent, so creation fails for another reason. The exists flag must
    // then be false: it is how a caller tells a taken name from other failures.
    const OpenedFile elsewhere = createNewFile(folder.file(L"missing\\new.tmp"));
    CHECK(elsewhere.handle == nullptr && !elsewhere.exists);
    CHECK_EQ(contents(taken), std::string("someone's"));
}

WIN32_TEST(aRefusedRenameKeepsTheTarget)
{
    const TemporaryFolder folder;
    const std::wstring target = folder.file(L"library.json");
    const std::wstring temporary = folder.file(L"library.json.tmp");
    writeFile(target, "previous");
    // Held open without FILE_SHARE_DELETE, the target cannot be replaced.
    const HANDLE holder = CreateFileW(
        target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    CHECK(holder != INVALID_HANDLE_VALUE);
    // The temporary file is created, written and closed as usual; the rename is the step that
    // fails, which is why the new bytes are found under the temporary name below.
    CHECK(save(temporary, target, "new") != 0);
    // The holder must go before the test ends, or the folder's destructor could not delete the
    // target.
    CloseHandle(holder);
    CHECK_EQ(contents(target), std::string("previous"));
    CHECK_EQ(contents(temporary), std::string("new")); // left for the next save to overwrite
}

WIN32_TEST(fileDetailsOfPlainFilesOnly)
{
    const TemporaryFolder folder;
    const std::wstring file = folder.file(L"Am\u00e9lie (2001).mkv");
    writeFile(file, std::string(12345, 'v'));
    // 2021-03-04 05:06:07.890 UTC, as FILETIME.
    const std::int64_t expectedMs = 1614834367890;
    // FILETIME counts steps of 100 nanoseconds from 1601, 10000 to a millisecond; 11644473600000
    // is the milliseconds from 1601 to 1970. The sum is 13259307967890 ms, or 132593079678900000
    // steps, so converting back loses nothing.
    const std::int64_t ticks = (expectedMs + 11644473600000) * 10000;
    FILETIME written{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
    const HANDLE handle = CreateFileW(
        file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The time is set after the contents are written, since a later write would replace it. The
    // two null arguments leave the creation and access times alone.
    CHECK(SetFileTime(handle, nullptr, nullptr, &written));
    CloseHandle(handle);

    const std::optional<FileDetails> details = fileDetails(file);
    if (CHECK(details.has_value())) {
        CHECK_EQ(details->size, std::int64_t{12345});
        CHECK_EQ(details->modifiedMs, expectedMs);
    }
    CreateDirectoryW(folder.file(L"Season 1").c_str(), nullptr);
    // A folder that exists gives no details, just like a missing path: the caller gets a value for
    // files alone.
    CHECK(!fileDetails(folder.file(L"Season 1")).has_value());
    CHECK(!fileDetails(folder.file(L"missing.mkv")).has_value());
}

WIN32_TEST(folderEntriesWithTheirKinds)
{
    const TemporaryFolder folder;
    writeFile(folder.file(L"a.mkv"), "a");
    writeFile(folder.file(L"\u6f22\u5b57.mp4"), "b");
    CreateDirectoryW(folder.file(L"Season 1").c_str(), nullptr);
    std::map<std::wstring, EntryKind> seen;
    // Both separators and a trailing one name the same folder.
    for (const std::wstring &spelling : {folder.path(), folder.path() + L"\\", folder.path() + L"/"}) {
        const harness::Row named(harness::describe(spelling));
        const auto entries = folderEntries(spelling);
        if (!CHECK(entries.has_value()))
            continue;
        seen.clear();
        for (const FolderEntry &entry : *entries)
            seen[entry.name] = entry.kind;
        // Two files and one folder. The "." and ".." that Windows lists in a folder would make it
        // five, so they must be left out.
        CHECK_EQ(seen.size(), std::size_t{3});
        // The count comes first because operator[] adds a missing name with a default kind, which
        // could pass for a real entry.
        CHECK(seen.count(L"a.mkv") && seen[L"a.mkv"] == EntryKind::file);
        CHECK(seen.count(L"\u6f22\u5b57.mp4") && seen[L"\u6f22\u5b57.mp4"] == EntryKind::file);
        CHECK(seen.count(L"Season 1") && seen[L"Season 1"] == EntryKind::folder);
        // A file's size and time come with its name, as its own details give them.
        for (const FolderEntry &entry : *entries) {
            // Folders are skipped because fileDetails gives nothing to compare them with.
            if (entry.kind != EntryKind::file)
                continue;
            const std::optional<FileDetails> own = fileDetails(folder.file(entry.name));
            if (!CHECK(own.has_value()))
                continue;
            CHECK_EQ(entry.details.size, own->size);
            CHECK_EQ(entry.details.modifiedMs, own->modifiedMs);
        }
    }
    // A folder that cannot be listed gives no value, which differs from an empty list for an empty
    // folder.
    CHECK(!folderEntries(folder.file(L"missing")).has_value());
}

WIN32_TEST(oneLockHolderAtATime)
{
    const TemporaryFolder folder;
    const std::wstring path = folder.file(L"vidarium.lock");
    const FileLockOutcome first = lockFile(path);
    CHECK(first.state == FileLockOutcome::State::locked);
    CHECK(rewriteFile(first.handle, "1234\n"));
    // Writing over the five bytes of "1234\n" without shortening the file would leave "56\n4\n".
    CHECK(rewriteFile(first.handle, "56\n")); // the whole contents, not a prefix of the old
    // The second attempt comes from the same process and is still refused, so the lock belongs to
    // the open handle and not to the process.
    const FileLockOutcome second = lockFile(path);
    CHECK(second.state == FileLockOutcome::State::busy);
    CHECK_EQ(contents(path), std::string("56\n")); // readable while locked
    closeFile(first.handle);
    // Closing the handle is enough to release the lock. The file itself is still there, so its
    // mere presence must not count as locked.
    const FileLockOutcome third = lockFile(path);
    CHECK(third.state == FileLockOutcome::State::locked);
    closeFile(third.handle);
    // A lock file that cannot be created is reported as failed with its error code, apart from
    // busy, which means another holder.
    const FileLockOutcome failed = lockFile(folder.file(L"missing\\vidarium.lock"));
    CHECK(failed.state == FileLockOutcome::State::failed);
    CHECK_EQ(failed.error, ErrorCode{ERROR_PATH_NOT_FOUND});
}

WIN32_TEST(theDriveProbeAsksDToZ)
{
    using Answer = std::pair<std::uint32_t, ErrorCode>;
    const Answer none{INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND};
    // In the last row E: is listed, K: answers access denied and ends the probe, and M: is missing
    // from the roots although it would answer as a folder. In the second row F: exists but is no
    // folder, while Z: counts despite its extra read-only bit.
    const struct {
        const char *name;
        std::map<wchar_t, Answer> answers; // the others: no such drive
        std::vector<std::wstring> roots;
        std::wstring failedRoot;
        ErrorCode error;
    } rows[] = {
        {"no drives", {}, {}, L"", 0},
        {"folders only",
            {{L'E', {FILE_ATTRIBUTE_DIRECTORY, 0}}, {L'F', {FILE_ATTRIBUTE_NORMAL, 0}},
                {L'Z', {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY, 0}}},
            {L"E:\\", L"Z:\\"}, L"", 0},
        {"no medium, no network",
            {{L'D', {INVALID_FILE_ATTRIBUTES, ERROR_NOT_READY}}, {L'G', {INVALID_FILE_ATTRIBUTES, ERROR_BAD_NETPATH}},
                {L'H', {FILE_ATTRIBUTE_DIRECTORY, 0}}},
            {L"H:\\"}, L"", 0},
        {"a failure stops the probe",
            {{L'E', {FILE_ATTRIBUTE_DIRECTORY, 0}}, {L'K', {INVALID_FILE_ATTRIBUTES, ERROR_ACCESS_DENIED}},
                {L'M', {FILE_ATTRIBUTE_DIRECTORY, 0}}},
            {L"E:\\"}, L"K:\\", ERROR_ACCESS_DENIED},
    };
    for (const auto &row : rows) {
        const harness::Row named(row.name);
        std::wstring asked;
        // Stands in for the system's answer: it notes each letter asked and returns the attributes
        // with the error code, so the rows need no real drives.
        const DriveProbe probe = probeDrives([&](const std::wstring &root) {
            asked += root.substr(0, 1);
            const auto answer = row.answers.find(root[0]);
            return answer == row.answers.end() ? none : answer->second;
        });
        CHECK_EQ(probe.roots, row.roots);
        CHECK_EQ(probe.failedRoot, row.failedRoot);
        CHECK_EQ(probe.error, row.error);
        // The full run of letters is expected just when no root failed; a failure cuts it short.
        // The list starts at D, so A, B and C must not be asked.
        if (row.failedRoot.empty())
            CHECK_EQ(asked, std::wstring(L"DEFGHIJKLMNOPQRSTUVWXYZ"));
    }
}

WIN32_TEST(theDriveProbeOnThisSystem)
{
    const DriveProbe probe = probeDrives();
    // An empty failedRoot means that the probe went through the letters without an error that
    // stops it.
    CHECK_EQ(probe.failedRoot, std::wstring());
    for (const std::wstring &root : probe.roots) {
        const DWORD attributes = GetFileAttributesW(root.c_str());
        CHECK(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    }
    // Wine maps Z: to the Unix root folder.
    if (harness::underWine())
        CHECK(std::find(probe.roots.begin(), probe.roots.end(), std::wstring(L"Z:\\")) != probe.roots.end());
}

int main(int argc, char **argv)
{
    return harness::run(argc, argv);
}
