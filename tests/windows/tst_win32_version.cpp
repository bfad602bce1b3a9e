// Version blocks: the table is found through the block's Translation list, US English first.
#include "harness.h"

#include "win32/folders.h"
#include "win32/version_info.h"

#include <windows.h>

using namespace vidarium::win32;

WIN32_TEST(aSystemLibrarysUnicodeTable)
{
    // The system's own libraries carry one US English table in Unicode (040904b0), no 1252 one.
    const std::optional<VersionInfo> info = VersionInfo::of(systemFolder() + L"\\kernel32.dll");
    // CHECK hands back its condition, so the test can leave here before dereferencing an empty
    // optional.
    if (!CHECK(info.has_value()))
        return;
    const auto company = info->string(L"CompanyName");
    if (!CHECK(company.has_value()))
        return;
    CHECK_EQ(company->value, std::wstring(L"Microsoft Corporation"));
    CHECK_EQ(company->table, std::wstring(L"040904b0"));
    // Only a lower bound on the first version number, since the rest varies with the installed
    // Windows.
    CHECK(info->fileVersion()[0] >= 5);
    CHECK(!info->string(L"NoSuchString").has_value());
}

WIN32_TEST(aFileWithoutABlock)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW's result ends in a backslash, so the name is appended directly; the process id
    // keeps concurrent runs apart.
    const std::wstring path = std::wstring(folder) + L"vidarium-no-version-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, "MZ", 2, &written, nullptr);
    // The file was opened with share mode 0, so the handle must be closed before another open can
    // succeed.
    CloseHandle(file);
    CHECK(!VersionInfo::of(path).has_value());
    CHECK(!VersionInfo::of(path + L".missing").has_value());
    DeleteFileW(path.c_str());
}

WIN32_TEST(theRunningProgramsPath)
{
    const std::wstring path = modulePath();
    // The size test comes first so that path[1] is in range. Renaming the executable or running it
    // from a UNC path fails this check.
    CHECK(path.size() > 3 && path[1] == L':' && path.ends_with(L"\\tst_win32_version.exe"));
    CHECK(GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);
}

int main(int argc, char **argv)
{
    return harness::run(argc, argv);
}
