/*
 * Starts child programs in an adjusted environment, optionally collects what they write, and tells
 * whether a named pipe is served by the same user. Recycling a file and showing it in Explorer
 * both go through runChild and differ in whether output is read: if so, the child gets two pipes
 * and a null input, otherwise no handles. runChild must close its own writing ends after the start
 * and before reading, or the reads would never end. It blocks the caller until the child has
 * ended, with no time limit. The pipe check stands apart and compares the SIDs of two process
 * tokens.
 */
#include "win32/processes.h"

#include "win32/command_line.h"
#include "win32/folders.h"

#include <windows.h>

#include <thread>
#include <utility>
#include <vector>

namespace vidarium::win32 {
namespace {

// Both ends of a pipe; the reading end stays with us, the writing end is inherited by the child.
struct Pipe {
    // Null means never opened or already closed.
    HANDLE read = nullptr;
    HANDLE write = nullptr;

    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    void closeRead()
    {
        // Clearing the member as it is closed lets the destructor run after an explicit close
        // without closing the handle twice.
        if (read)
            CloseHandle(std::exchange(read, nullptr));
    }
    void closeWrite()
    {
        if (write)
            CloseHandle(std::exchange(write, nullptr));
    }
};

bool makePipe(Pipe &pipe)
{
    // CreatePipe gives both ends the same inheritance, so the reading end is made private in a
    // second step. If that step fails, the caller's Pipe still closes both.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreatePipe(&pipe.read, &pipe.write, &inherited, 0)
        && SetHandleInformation(pipe.read, HANDLE_FLAG_INHERIT, 0);
}

std::string readToEnd(HANDLE handle)
{
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    // A pipe whose last writing end is closed makes ReadFile fail, so a failure is the normal way
    // out and the bytes read so far are kept.
    while (ReadFile(handle, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    return bytes;
}

bool sameName(std::wstring_view entry, const std::wstring &name)
{
    // The length test guards the index after it. For the name PATH, "Path=C:\" matches, while
    // "PATHEXT=.COM" has an E at index 4 and does not.
    return entry.size() > name.size() && entry[name.size()] == L'='
        && CompareStringOrdinal(
               entry.data(), static_cast<int>(name.size()), name.data(), static_cast<int>(name.size()), TRUE)
        == CSTR_EQUAL;
}

// This process's variables with the changes applied, as CreateProcessW wants them: each
// "NAME=value" ended by a zero, the whole block by one more.
std::wstring environmentBlock(const std::vector<EnvironmentChange> &changes)
{
    std::wstring block;
    // Without the snapshot the block holds the changes alone.
    if (wchar_t *own = GetEnvironmentStringsW()) {
        for (const wchar_t *entry = own; *entry; entry += wcslen(entry) + 1) {
            const std::wstring_view text(entry);
            bool replaced = false;
            for (const EnvironmentChange &change : changes)
                replaced = replaced || sameName(text, change.name);
            if (!replaced) {
                block.append(text);
                // The view stops before the entry's zero, so it is put back by hand.
                block += L'\0';
            }
        }
        FreeEnvironmentStringsW(own);
    }
    for (const EnvironmentChange &change : changes) {
        block += change.name + L'=' + change.value;
        block += L'\0';
    }
    block += L'\0';
    return block;
}

} // namespace

const wchar_t *const trashScript = L"Add-Type -AssemblyName Microsoft.VisualBasic; "
                                   L"[Microsoft.VisualBasic.FileIO.FileSystem]::DeleteFile($env:VIDARIUM_TRASH, "
                                   L"'OnlyErrorDialogs', 'SendToRecycleBin')";

ChildEnd runChild(const std::wstring &program, const std::wstring &commandLine,
    const std::vector<EnvironmentChange> &changes, bool readOutput)
{
    ChildEnd end;
    Pipe output;
    Pipe error;
    // CreateFileW also returns this value on failure, so one test before closing covers both
    // cases.
    HANDLE input = INVALID_HANDLE_VALUE;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (readOutput) {
        if (!makePipe(output) || !makePipe(error)) {
            // The error is read before the Pipe destructors run, since their CloseHandle calls
            // could change it.
            end.startError = GetLastError();
            return end;
        }
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        // A child that reads its input meets the end at once instead of waiting. The handle must
        // be inheritable because the child uses it by value.
        input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output.write;
        startup.hStdError = error.write;
    }
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine; // CreateProcessW may write into it
    std::wstring environment = environmentBlock(changes);
    // The block is UTF-16, which CreateProcessW assumes only with CREATE_UNICODE_ENVIRONMENT.
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, readOutput ? TRUE : FALSE,
        CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(), nullptr, &startup, &process);
    // Saved here because the closing calls below may overwrite the last error.
    const DWORD startError = started ? 0 : GetLastError();
    if (input != INVALID_HANDLE_VALUE)
        CloseHandle(input);
    // Only the child may hold the writing ends now, so the reads end when it does.
    output.closeWrite();
    error.closeWrite();
    if (!started) {
        end.startError = startError;
        return end;
    }
    CloseHandle(process.hThread);

    if (readOutput) {
        // One reader each: a child that fills one pipe while we wait on the other would never end.
        std::thread errorReader([&end, &error] { end.standardError = readToEnd(error.read); });
        // The two threads write different members of `end`, so they need no lock.
        end.standardOutput = readToEnd(output.read);
        // The thread refers to locals of this function and must be finished before they go.
        errorReader.join();
    }
    // A child may close its outputs and run on, so the end of the reads does not yet mean that an
    // exit code exists.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    end.exitCode = exitCode;
    CloseHandle(process.hProcess);
    return end;
}

std::wstring powershellPath()
{
    return systemFolder() + L"\\WindowsPowerShell\\v1.0\\powershell.exe";
}

std::wstring explorerPath()
{
    return windowsFolder() + L"\\explorer.exe";
}

ChildEnd moveToRecycleBin(const std::wstring &path, const std::wstring &powershell)
{
    return runChild(powershell, commandLine(powershell, {L"-NoProfile", L"-NonInteractive", L"-Command", trashScript}),
        {{L"VIDARIUM_TRASH", path}});
}

ChildEnd showInFolder(const std::wstring &path, const std::wstring &explorer)
{
    return runChild(explorer, explorerSelectCommandLine(explorer, path), {}, false);
}

namespace {

// The user a process token belongs to, as the bytes of its SID; empty when it cannot be told.
std::vector<unsigned char> tokenUser(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    // This call is meant to fail: it only reports the size needed.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::vector<unsigned char> sid;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        // The SID pointer leads into `buffer`, so the bytes are copied out before the buffer goes.
        PSID user = reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid;
        if (IsValidSid(user)) {
            const auto *bytes = static_cast<const unsigned char *>(user);
            sid.assign(bytes, bytes + GetLengthSid(user));
        }
    }
    CloseHandle(token);
    return sid;
}

} // namespace

bool pipeServerIsThisUser(void *clientPipe)
{
    ULONG serverId = 0;
    if (!GetNamedPipeServerProcessId(static_cast<HANDLE>(clientPipe), &serverId))
        return false;
    const HANDLE server = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, serverId);
    if (!server)
        return false;
    const std::vector<unsigned char> theirs = tokenUser(server);
    CloseHandle(server);
    const std::vector<unsigned char> ours = tokenUser(GetCurrentProcess());
    // Two failed queries would both be empty and compare equal, hence the first test.
    return !ours.empty() && theirs == ours;
}

} // namespace vidarium::win32
