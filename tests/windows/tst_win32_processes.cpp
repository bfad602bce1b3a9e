// Child programs: arguments and environment arrive exactly, outputs and exit codes come back, and the
// Recycle Bin and Explorer are asked as they must be. The children are this test program itself,
// which reports what it received when VIDARIUM_TEST_CHILD is set.
#include "harness.h"

#include "win32/command_line.h"
#include "win32/processes.h"
#include "win32/version_info.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

using namespace vidarium::win32;

namespace {

// Text of any UTF-16 units, unpaired surrogates too, as hex: no code page can bend it on the way.
std::string hex(std::wstring_view text)
{
    std::string out;
    char unit[8];
    for (const wchar_t c : text) {
        std::snprintf(unit, sizeof(unit), "%04x", static_cast<unsigned>(c));
        out += unit;
    }
    return out;
}

std::wstring unhex(std::string_view text)
{
    std::wstring out;
    for (std::size_t i = 0; i + 4 <= text.size(); i += 4)
        out += static_cast<wchar_t>(std::stoul(std::string(text.substr(i, 4)), nullptr, 16));
    return out;
}

std::wstring variable(const wchar_t *name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

// The child's side. Writes one line per item: "arg HEX" for each argument after the program as
// CommandLineToArgvW splits them, "tail HEX" for the command line after the program's own token,
// "trash HEX" for VIDARIUM_TRASH and "count N" for the variables of that name in its environment.
// Writes VIDARIUM_TEST_STDERR to standard error, floods both outputs when VIDARIUM_TEST_FLOOD is
// set, and ends with the exit code VIDARIUM_TEST_EXIT.
int reportAsChild()
{
    // The bytes as they are, no line ends added.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::string report;
    const wchar_t *line = GetCommandLineW();
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(line, &count);
    for (int i = 1; i < count; ++i)
        report += "arg " + hex(arguments[i]) + "\n";
    LocalFree(arguments);
    std::wstring_view rest(line);
    // The program's token is quoted by commandLine(): up to the closing quote and one blank.
    if (!rest.empty() && rest.front() == L'"') {
        const std::size_t close = rest.find(L'"', 1);
        rest.remove_prefix(std::min(rest.size(), close + 1));
        if (!rest.empty() && rest.front() == L' ')
            rest.remove_prefix(1);
    }
    report += "tail " + hex(rest) + "\n";
    report += "trash " + hex(variable(L"VIDARIUM_TRASH")) + "\n";
    int named = 0;
    if (wchar_t *block = GetEnvironmentStringsW()) {
        for (const wchar_t *entry = block; *entry; entry += wcslen(entry) + 1)
            named += _wcsnicmp(entry, L"VIDARIUM_TRASH=", 15) == 0 ? 1 : 0;
        FreeEnvironmentStringsW(block);
    }
    report += "count " + std::to_string(named) + "\n";
    if (!variable(L"VIDARIUM_TEST_FLOOD").empty()) {
        // More than any pipe holds, on standard error first: a parent that reads one output at a time waits for ever.
        const std::string flood(1 << 20, 'e');
        std::fwrite(flood.data(), 1, flood.size(), stderr);
        std::fflush(stderr);
        report += std::string(1 << 20, 'o') + "\n";
    }
    std::fwrite(report.data(), 1, report.size(), stdout);
    std::fflush(stdout);
    const std::wstring error = variable(L"VIDARIUM_TEST_STDERR");
    const std::string errorBytes(error.begin(), error.end()); // ASCII in these tests
    std::fwrite(errorBytes.data(), 1, errorBytes.size(), stderr);
    std::fflush(stderr);
    return _wtoi(variable(L"VIDARIUM_TEST_EXIT").c_str());
}

struct Report {
    std::vector<std::wstring> arguments;
    std::wstring tail;
    std::wstring trash;
    int trashCount = -1;
};

Report parse(const std::string &output)
{
    Report report;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string_view line(output.data() + start, end - start);
        if (line.starts_with("arg "))
            report.arguments.push_back(unhex(line.substr(4)));
        else if (line.starts_with("tail "))
            report.tail = unhex(line.substr(5));
        else if (line.starts_with("trash "))
            report.trash = unhex(line.substr(6));
        else if (line.starts_with("count "))
            report.trashCount = std::stoi(std::string(line.substr(6)));
        start = end + 1;
    }
    return report;
}

// Sets a variable for the children started inside its scope.
class ChildSetting {
public:
    ChildSetting(const wchar_t *name, const std::wstring &value) : m_name(name)
    {
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ChildSetting() { SetEnvironmentVariableW(m_name, nullptr); }
    ChildSetting(const ChildSetting &) = delete;
    ChildSetting &operator=(const ChildSetting &) = delete;

private:
    const wchar_t *m_name;
};

bool isFile(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

WIN32_TEST(argumentsArriveExactly)
{
    const ChildSetting child(L"VIDARIUM_TEST_CHILD", L"1");
    const std::wstring self = modulePath();
    const struct {
        const char *name;
        std::vector<std::wstring> arguments;
    } rows[] = {
        {"plain words", {L"one", L"two"}},
        {"blanks and tabs", {L"two words", L"tab\there", L" leading", L"trailing "}},
        {"empty arguments", {L"", L"x", L""}},
        {"quotes", {L"\"", L"say \"hi\"", L"\"\""}},
        {"backslashes before quotes and at the end", {L"a\\\"b", L"a\\\\\"b", L"C:\\Program Files\\", L"end\\\\"}},
        {"backslashes elsewhere stay single", {L"C:\\Movies\\Alien (1979)\\movie.mkv", L"\\\\server\\share"}},
        {"not Latin, and beyond the basic plane", {L"Am\u00e9lie", L"\u6f22\u5b57 \u0395\u03bb", L"\U0001F600"}},
        {"switch-like text", {L"-Command", L"/select,", L"$env:PATH; 'x'"}},
    };
    for (const auto &row : rows) {
        const harness::Row named(row.name);
        const ChildEnd end = runChild(self, commandLine(self, row.arguments));
        if (!CHECK_EQ(end.startError, ErrorCode{0}))
            continue;
        CHECK_EQ(end.exitCode, 0u);
        CHECK_EQ(parse(end.standardOutput).arguments, row.arguments);
    }
}

WIN32_TEST(environmentChangesReachTheChildOnly)
{
    const ChildSetting child(L"VIDARIUM_TEST_CHILD", L"1");
    const std::wstring self = modulePath();
    const struct {
        const char *name;
        std::wstring value;
    } rows[] = {
        {"blank, apostrophe, dollar, brackets", L"C:\\Films\\It's $HOME [2019] (x).mkv"},
        {"not Latin", L"D:\\\u0424\u0438\u043b\u044c\u043c\u044b\\\u6f22\u5b57.mkv"},
        {"quotes and percent signs", L"D:\\a \"b\" %PATH%.mkv"},
    };
    for (const auto &row : rows) {
        const harness::Row named(row.name);
        // A variable of the same name but another case is replaced, not doubled.
        const ChildSetting old(L"vidarium_trash", L"stale");
        const ChildEnd end = runChild(self, commandLine(self, {}), {{L"VIDARIUM_TRASH", row.value}});
        if (!CHECK_EQ(end.startError, ErrorCode{0}))
            continue;
        const Report report = parse(end.standardOutput);
        CHECK_EQ(report.trash, row.value);
        CHECK_EQ(report.trashCount, 1);
        CHECK_EQ(variable(L"VIDARIUM_TRASH"), std::wstring(L"stale")); // ours is unchanged
    }
}

WIN32_TEST(exitCodeAndBothOutputsComeBack)
{
    const ChildSetting child(L"VIDARIUM_TEST_CHILD", L"1");
    const ChildSetting exit(L"VIDARIUM_TEST_EXIT", L"3");
    const ChildSetting error(L"VIDARIUM_TEST_STDERR", L"  it failed  ");
    const std::wstring self = modulePath();
    {
        const harness::Row named("short outputs");
        const ChildEnd end = runChild(self, commandLine(self, {}));
        CHECK_EQ(end.exitCode, 3u);
        CHECK_EQ(end.standardError, std::string("  it failed  "));
        CHECK(end.standardOutput.find("trash ") != std::string::npos);
    }
    {
        const harness::Row named("outputs larger than a pipe holds");
        const ChildSetting flood(L"VIDARIUM_TEST_FLOOD", L"1");
        const ChildEnd end = runChild(self, commandLine(self, {}));
        CHECK_EQ(end.exitCode, 3u);
        CHECK_EQ(end.standardError.size(), std::size_t{(1 << 20) + 13});
        CHECK(end.standardOutput.size() > std::size_t{1 << 20});
    }
}

WIN32_TEST(aProgramThatIsNotThereDoesNotStart)
{
    const ChildEnd end = runChild(L"C:\\no such folder\\nothing.exe", L"\"C:\\no such folder\\nothing.exe\"");
    CHECK(end.startError == ERROR_PATH_NOT_FOUND || end.startError == ERROR_FILE_NOT_FOUND);
    CHECK(end.standardOutput.empty());
}

WIN32_TEST(aBareNameIsNotSearchedFor)
{
    // The name alone resolves against the working folder only, never PATH or the system folder.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    SetCurrentDirectoryW(folder);
    const ChildEnd end = runChild(L"cmd.exe", L"cmd.exe /c exit 0");
    CHECK_EQ(end.startError, ErrorCode{ERROR_FILE_NOT_FOUND});
}

WIN32_TEST(theSystemsProgramsByFullPath)
{
    const std::wstring powershell = powershellPath();
    const std::wstring explorer = explorerPath();
    CHECK(powershell.size() > 3 && powershell[1] == L':' && powershell[2] == L'\\');
    CHECK(powershell.ends_with(L"\\System32\\WindowsPowerShell\\v1.0\\powershell.exe")
        || powershell.ends_with(L"\\system32\\WindowsPowerShell\\v1.0\\powershell.exe"));
    CHECK(explorer.size() > 3 && explorer[1] == L':' && explorer.ends_with(L"\\explorer.exe"));
    CHECK(isFile(powershell));
    CHECK(isFile(explorer));
}

WIN32_TEST(theRecycleBinGetsThePathInTheEnvironmentOnly)
{
    const ChildSetting child(L"VIDARIUM_TEST_CHILD", L"1");
    const std::wstring path = L"C:\\Films\\Don't $pay [2019] \u6f22.mkv";
    const ChildEnd end = moveToRecycleBin(path, modulePath());
    if (!CHECK_EQ(end.startError, ErrorCode{0}))
        return;
    const Report report = parse(end.standardOutput);
    CHECK_EQ(report.arguments,
        (std::vector<std::wstring>{L"-NoProfile", L"-NonInteractive", L"-Command", std::wstring(trashScript)}));
    CHECK_EQ(report.trash, path);
    CHECK(report.tail.find(L"Films") == std::wstring::npos);
}

WIN32_TEST(theRecycleBinReportsTheChildsFailure)
{
    const ChildSetting child(L"VIDARIUM_TEST_CHILD", L"1");
    const ChildSetting exit(L"VIDARIUM_TEST_EXIT", L"1");
    const ChildSetting error(L"VIDARIUM_TEST_STDERR", L"Could not find file.\r\n");
    const ChildEnd end = moveToRecycleBin(L"C:\\gone.mkv", modulePath());
    CHECK_EQ(end.exitCode, 1u);
    CHECK_EQ(end.standardError, std::string("Could not find file.\r\n"));
}

WIN32_TEST(showInFolderSelectsThePathAsOneArgument)
{
    const ChildSetting child(L"VIDARIUM_TEST_CHILD", L"1");
    const struct {
        const char *name;
        std::wstring path;
    } rows[] = {
        {"comma in the name", L"C:\\Films\\Hello,World.mkv"},
        {"blanks and commas", L"D:\\My Films\\A, B and C (2001)\\a,b.mkv"},
        {"not Latin", L"E:\\\u6f22\u5b57\\\u0424.mkv"},
    };
    for (const auto &row : rows) {
        const harness::Row named(row.name);
        // The child's output is not read: it inherits nothing, as Explorer does. Its command line is
        // checked instead by the same program under the same line, its output read.
        const ChildEnd shown = showInFolder(row.path, modulePath());
        CHECK_EQ(shown.startError, ErrorCode{0});
        const ChildEnd end = runChild(modulePath(), explorerSelectCommandLine(modulePath(), row.path));
        const Report report = parse(end.standardOutput);
        CHECK_EQ(report.tail, L"/select,\"" + row.path + L"\"");
        // The C runtime's split keeps it one argument, so nothing between Explorer and us breaks it.
        CHECK_EQ(report.arguments, std::vector<std::wstring>{L"/select," + row.path});
    }
}

// The serving end of a pipe is believed only when it runs as this user; here it is this process.
WIN32_TEST(aPipesServerIsToldApartByItsUser)
{
    const std::wstring name = L"\\\\.\\pipe\\vidarium-test-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 512,
        512, 0, nullptr);
    CHECK(server != INVALID_HANDLE_VALUE);
    const HANDLE client =
        CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    CHECK(client != INVALID_HANDLE_VALUE);
    CHECK(pipeServerIsThisUser(client));
    CHECK(!pipeServerIsThisUser(INVALID_HANDLE_VALUE)); // no pipe, no trust
    CloseHandle(client);
    CloseHandle(server);
}

int main(int argc, char **argv)
{
    if (!variable(L"VIDARIUM_TEST_CHILD").empty())
        return reportAsChild();
    return harness::run(argc, argv);
}
