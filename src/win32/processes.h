#pragma once

#include "win32/error_code.h"

#include <cstdint>
#include <string>
#include <vector>

// Child programs, always started by their full path: a bare name would be searched for in the
// program's own folder and the working folder first, where anybody may have put a file of that name.
namespace vidarium::win32 {

struct ChildEnd {
    ErrorCode startError = 0; // not 0: the program did not start, and nothing below is set
    std::uint32_t exitCode = 0;
    std::string standardOutput; // the bytes the child wrote
    std::string standardError;
};

struct EnvironmentChange {
    std::wstring name;
    std::wstring value;
};

// Runs `program` with `commandLine` (its first token the program, as commandLine() builds it), no
// input and no window, in this process's environment with `changes` added or replacing variables of
// the same name (compared as Windows does, without regard to case); reads both outputs to the end
// and waits until it has ended. Without `readOutput` the child inherits no handle at all: a program
// that hands its work on to a longer-lived one (Explorer does) is then waited for alone.
ChildEnd runChild(const std::wstring &program, const std::wstring &commandLine,
    const std::vector<EnvironmentChange> &changes = {}, bool readOutput = true);

// The system's Windows PowerShell and Explorer, by full path.
std::wstring powershellPath();
std::wstring explorerPath();

// The script that sends the file named by the variable VIDARIUM_TRASH to the Recycle Bin, with
// Windows' own error dialogs only.
extern const wchar_t *const trashScript;

// Sends `path` to the Recycle Bin by a PowerShell child. The path travels only in the child's
// variable VIDARIUM_TRASH, never in its command line or script, so no quoting rule can bend it.
// `powershell` is the program to run (the system's unless a test says otherwise).
ChildEnd moveToRecycleBin(const std::wstring &path, const std::wstring &powershell = powershellPath());

// Opens Explorer on the folder of `path` with the file selected, and waits for it to end; Explorer
// exits with 1 even when it did so, so its end is all there is to know.
ChildEnd showInFolder(const std::wstring &path, const std::wstring &explorer = explorerPath());

// Whether the process serving the named pipe a client handle is connected to runs as the user
// this process runs as: a pipe's name is the first comer's, whoever that is.
bool pipeServerIsThisUser(void *clientPipe);

} // namespace vidarium::win32
