#pragma once

#include <string>
#include <string_view>

// The rule that makes a company or product name one folder name, in plain C++ so that every
// program that shows the data folder (the Windows layer's probe too) applies the same rule.
namespace vidarium {

// Every < > : " / \ | ? * made "_", trailing white space (as Unicode counts it) removed, then
// trailing dots, cut to its first 255 units without halving a character.
std::u16string cleanFolderNameUnits(std::u16string_view name);

} // namespace vidarium
