// --points A=CAP:COP,B=CAP:COP,…: the declared capacities and COPs that sepr and scop take.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::cli {

struct DeclaredPointText {
    double capacity = 0;  // kW, above 0
    double cop = 0;       // above 0
};

// The points A, B, … (`count` letters) of the option, by letter; the first `required` must be
// given, none twice. Bad text throws CliError naming the point.
std::vector<std::optional<DeclaredPointText>> parseDeclaredPoints(const std::string& text, std::size_t count,
                                                                  std::size_t required);

}  // namespace tavrel::cli
