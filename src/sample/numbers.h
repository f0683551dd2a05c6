// Numbers and names as the generated sources keep them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavrel::sample {

inline constexpr double kWPerKBtuH = 0.29307107;

// A value rounded to `digits` significant digits: short in the sources, far finer than any fit.
// (The decimal text is read back, so the sources show the short decimal, not its binary neighbour.)
double Significant(double x, int digits = 8);

// x with a fixed number of decimals ("12.50").
std::string Fixed(double x, int decimals);

// Replaces "{key}" (and "{key:02}", "{key:03}", the value padded with zeros to two or three
// characters) in a name pattern.
std::string Expand(std::string pattern, const std::map<std::string, std::string>& values);

// A pipe connection ("7/8", "1 1/8" inch) as a file name takes it: "7_8", "1-1_8".
std::string ConnectionCode(const std::string& size);

// A size code as the sources write it: "21", or "1.5" for a fraction.
std::string CodeText(double code);

// A value between the smallest and the largest size ([smallest, largest]), on a logarithmic scale
// of size: fraction 0 the smallest, 1 the largest.
double Between(const std::vector<double>& range, double fraction);

// The entry of a list picked over the sizes: fraction 0 the first, 1 the last.
std::string Pick(const std::vector<std::string>& list, double fraction);

}  // namespace tavrel::sample
