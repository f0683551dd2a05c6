// The number a window's text field holds: the whole text must read as a finite number.
#pragma once

#include <optional>
#include <string>

namespace tavrel::ui {

std::optional<double> ParseFieldNumber(const std::string& text);

}  // namespace tavrel::ui
