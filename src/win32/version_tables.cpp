/*
 * Turns a version block's translation list into the ordered names of the string tables to try.
 * Candidates are added in three passes, from most to least wanted, and a name already present
 * keeps its earlier place.
 */
#include "win32/version_tables.h"

#include <algorithm>
#include <array>

namespace vidarium::win32 {
namespace {

constexpr std::uint16_t usEnglish = 0x0409;
constexpr std::array<std::uint16_t, 2> preferredCodePages{0x04e4, 0x04b0};

} // namespace

std::wstring tableName(const Translation &translation)
{
    static constexpr wchar_t digits[] = L"0123456789abcdef";
    // 0x0409 and 0x04e4 join to 0x040904e4. The loop takes the lowest four bits first and fills
    // the name from its right end.
    const std::uint32_t value = (std::uint32_t{translation.language} << 16) | translation.codePage;
    std::wstring name(8, L'0');
    for (int i = 0; i < 8; ++i)
        name[static_cast<std::size_t>(7 - i)] = digits[(value >> (4 * i)) & 0xF];
    return name;
}

std::vector<std::wstring> stringTableOrder(const std::vector<Translation> &listed)
{
    std::vector<std::wstring> order;
    const auto add = [&order](const Translation &translation) {
        std::wstring name = tableName(translation);
        if (std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(std::move(name));
    };
    const auto isListed = [&listed](std::uint16_t codePage) {
        return std::any_of(listed.begin(), listed.end(), [codePage](const Translation &translation) {
            return translation.language == usEnglish && translation.codePage == codePage;
        });
    };
    // If only 0x0409 with 0x04b0 is listed, this pass adds "040904b0" and the last one adds
    // "040904e4" behind it.
    for (const std::uint16_t codePage : preferredCodePages) {
        if (isListed(codePage))
            add({usEnglish, codePage});
    }
    for (const Translation &translation : listed) {
        if (translation.language == usEnglish)
            add(translation);
    }
    // An empty list still yields both preferred tables.
    for (const std::uint16_t codePage : preferredCodePages)
        add({usEnglish, codePage});
    return order;
}

} // namespace vidarium::win32
