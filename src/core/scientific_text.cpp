#include "core/scientific_text.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace tavrel {

std::string ScientificText(double value) {
    if (!std::isfinite(value)) value = 0.0;
    // Sign slot, "d.", 14 decimals and "E+dddd" fill the 23 characters.
    const std::string mantissa = fmt::format("{:.14E}", value);
    const auto e = mantissa.find('E');
    const int exponent = std::atoi(mantissa.c_str() + e + 1);
    const std::string text = mantissa.substr(0, e) + fmt::format("E{}{:04d}", exponent < 0 ? '-' : '+', std::abs(exponent));
    return fmt::format("{:>{}}", text, kScientificWidth);
}

}  // namespace tavrel
