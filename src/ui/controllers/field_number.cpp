/*
 * Reads a field's text as a double, accepting it only when strtod consumes the whole text and the
 * result is finite.
 */
#include "ui/controllers/field_number.h"

#include <cmath>
#include <cstdlib>

namespace tavrel::ui {

std::optional<double> ParseFieldNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || end == text.c_str() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace tavrel::ui
