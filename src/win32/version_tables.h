#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Which string tables of a version block are read, in which order. Portable: pure.
namespace vidarium::win32 {

// One entry of the block's \VarFileInfo\Translation list.
struct Translation {
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
};

// The names of the tables to try ("040904e4" and the like), best first: US English, with code page
// 1252 before Unicode, then any other US English table the block lists. Tables the list does not
// name are still tried last, for blocks whose list is missing or incomplete. Other languages never
// count: the names must be the ones the data folder was always built from.
std::vector<std::wstring> stringTableOrder(const std::vector<Translation> &listed);

// "040904e4" for 0x0409, 0x04e4.
std::wstring tableName(const Translation &translation);

} // namespace vidarium::win32
