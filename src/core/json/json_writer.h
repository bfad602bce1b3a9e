#pragma once

#include <boost/json/value.hpp>

#include <string>

// Writing JSON text in the house form: object keys in their stored order, reals always with a
// fraction or exponent (8.0, 7.5), integers as integers, non-ASCII text as UTF-8.
namespace vidarium::json {

enum class Style {
    pretty, // one blank of indentation per level, one value per line
    compact, // one line, no blanks
};

std::string write(const boost::json::value &value, Style style);
void append(std::string &out, const boost::json::value &value, Style style);

// Shortest text that reads back as the same double; whole values get ".0".
std::string formatReal(double number);

} // namespace vidarium::json
