// Numbers in the scientific form of the study logs and exports: right-aligned in a field of 23
// characters, a blank or a minus sign, one digit, the decimals, "E", the exponent's sign and four
// digits ("  1.23450000000000E+0001"). Non-finite values are written as 0.
#pragma once

#include <string>

namespace tavrel {

inline constexpr int kScientificWidth = 23;

std::string ScientificText(double value);

}  // namespace tavrel
