/*
 * Loads a file's version resource once and answers queries from that copy. The numeric versions
 * and the translation list are decoded while loading; strings are looked up later, in the order
 * the translation list leads to. The block therefore stays in the object, as the pointers
 * VerQueryValueW returns lead into it.
 */
#include "win32/version_info.h"

#include <windows.h>

#include <cwchar>

namespace vidarium::win32 {
namespace {

std::array<std::uint16_t, 4> versionParts(DWORD high, DWORD low)
{
    // Each DWORD holds two parts, upper half first: 0x00010002 and 0x00030004 give 1, 2, 3, 4.
    return {HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low)};
}

} // namespace

std::optional<VersionInfo> VersionInfo::of(const std::wstring &file)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return std::nullopt;
    VersionInfo info;
    info.m_block.resize(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, info.m_block.data()))
        return std::nullopt;

    void *value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(info.m_block.data(), L"\\", &value, &length) && value && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
        // Without this signature both versions stay zero, but loading goes on.
        if (fixed->dwSignature == 0xFEEF04BD) {
            info.m_fileVersion = versionParts(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
            info.m_productVersion = versionParts(fixed->dwProductVersionMS, fixed->dwProductVersionLS);
        }
    }
    if (VerQueryValueW(info.m_block.data(), L"\\VarFileInfo\\Translation", &value, &length) && value) {
        // Pairs of WORDs: language, then code page.
        const auto *words = static_cast<const WORD *>(value);
        // The length is in bytes: 8 make four WORDs, read at i = 0 and 2. An incomplete last pair
        // is dropped.
        for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2)
            info.m_translations.push_back({words[i], words[i + 1]});
    }
    return info;
}

std::optional<VersionInfo::Found> VersionInfo::string(std::wstring_view name) const
{
    for (const std::wstring &table : stringTableOrder(m_translations)) {
        const std::wstring query = L"\\StringFileInfo\\" + table + L"\\" + std::wstring(name);
        void *value = nullptr;
        UINT length = 0;
        // VerQueryValueW takes a non-const block though it only reads it.
        auto *block = const_cast<unsigned char *>(m_block.data());
        if (!VerQueryValueW(block, query.c_str(), &value, &length) || !value || length == 0)
            continue;
        // The length counts the terminating zero when the resource compiler stored one; not every
        // one does.
        const auto *text = static_cast<const wchar_t *>(value);
        // The search for a zero stops at the reported length, so an unterminated value is not
        // overrun.
        const std::wstring found(text, wcsnlen(text, length));
        if (!found.empty())
            return Found{table, found};
    }
    return std::nullopt;
}

std::wstring modulePath()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        // A path that does not fit is cut and reported as the full buffer size, so only a smaller
        // length proves it whole. Otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace vidarium::win32
