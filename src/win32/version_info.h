#pragma once

#include "win32/version_tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The version resource of an executable file.
namespace vidarium::win32 {

class VersionInfo {
public:
    // The block of `file`; nothing when it has none or it cannot be read.
    static std::optional<VersionInfo> of(const std::wstring &file);

    // The numeric versions of the fixed part, most significant first; zeros when it is missing.
    std::array<std::uint16_t, 4> fileVersion() const { return m_fileVersion; }
    std::array<std::uint16_t, 4> productVersion() const { return m_productVersion; }
    const std::vector<Translation> &translations() const { return m_translations; }

    struct Found {
        std::wstring table; // such as "040904e4"
        std::wstring value;
    };
    // `name` ("CompanyName" and so on) from the first table of stringTableOrder that holds it with
    // some text; nothing when none does.
    std::optional<Found> string(std::wstring_view name) const;

private:
    std::vector<unsigned char> m_block;
    std::array<std::uint16_t, 4> m_fileVersion{};
    std::array<std::uint16_t, 4> m_productVersion{};
    std::vector<Translation> m_translations;
};

// The full path of the running program.
std::wstring modulePath();

} // namespace vidarium::win32
