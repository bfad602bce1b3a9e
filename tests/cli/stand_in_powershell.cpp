// Stands in for Windows PowerShell in the throwaway Wine prefix of the command-line tests: Wine's own
// does nothing. It accepts only the call the program makes to move a file to the Recycle Bin (the
// path in VIDARIUM_TRASH, never on the command line) and moves that file into a folder of its own,
// answering as PowerShell does: exit code 0, or 1 with the reason on standard error.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

int refuse(const wchar_t *why)
{
    std::fwprintf(stderr, L"%ls\n", why);
    return 1;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 5 || std::wcscmp(argv[1], L"-NoProfile") != 0 || std::wcscmp(argv[2], L"-NonInteractive") != 0
        || std::wcscmp(argv[3], L"-Command") != 0 || !std::wcsstr(argv[4], L"'SendToRecycleBin'")
        || !std::wcsstr(argv[4], L"$env:VIDARIUM_TRASH"))
        return refuse(L"not the Recycle Bin call");
    wchar_t path[32768];
    const DWORD length = GetEnvironmentVariableW(L"VIDARIUM_TRASH", path, 32768);
    if (length == 0 || length >= 32768)
        return refuse(L"VIDARIUM_TRASH is not set");
    const std::wstring bin = L"C:\\stand-in-recycle-bin";
    CreateDirectoryW(bin.c_str(), nullptr);
    const std::wstring given(path, length);
    const std::wstring name = given.substr(given.find_last_of(L"\\/") + 1); // either separator
    if (!MoveFileExW(path, (bin + L'\\' + name).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        return refuse(L"the file could not be moved");
    return 0;
}
