/*
 * Formatting helpers for the generated sources: significant-digit rounding, fixed decimals,
 * placeholder expansion, size codes, logarithmic interpolation and picks from a list. None of them
 * share state.
 */
#include "sample/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace tavrel::sample {

// Zero and non-finite input give 0. Otherwise the value is printed with %g and parsed back, so
// 0.18431 with 2 digits becomes 0.18.
double Significant(double x, int digits) {
    if (x == 0.0 || !std::isfinite(x)) return 0.0;
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, x);
    return std::strtod(text, nullptr);
}

std::string Fixed(double x, int decimals) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << x;
    return s.str();
}

// Keys are handled in map order, and for each key the plain, then ":02", then ":03" placeholders
// are replaced. A value longer than the padding is kept whole, so {n:03} with "7" gives "007" and
// with "1234" gives "1234".
std::string Expand(std::string pattern, const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values) {
        for (std::size_t at; (at = pattern.find("{" + key + "}")) != std::string::npos;)
            pattern.replace(at, key.size() + 2, value);
        const std::string padded = "{" + key + ":02}";
        for (std::size_t at; (at = pattern.find(padded)) != std::string::npos;)
            pattern.replace(at, padded.size(), value.size() < 2 ? std::string(2 - value.size(), '0') + value : value);
        const std::string padded3 = "{" + key + ":03}";
        for (std::size_t at; (at = pattern.find(padded3)) != std::string::npos;)
            pattern.replace(at, padded3.size(), value.size() < 3 ? std::string(3 - value.size(), '0') + value : value);
    }
    return pattern;
}

std::string CodeText(double code) {
    // Whole values become integer text ("21"), and anything else gets one decimal ("1.5").
    if (std::floor(code) == code) return std::to_string(static_cast<long>(code));
    return Fixed(code, 1);
}

double Between(const std::vector<double>& range, double fraction) {
    // Anything other than two positive bounds returns the first element, or 0 for an empty range.
    // With [1, 100] and fraction 0.5, the result is 10.
    if (range.size() != 2 || !(range[0] > 0) || !(range[1] > 0)) return range.empty() ? 0.0 : range[0];
    return range[0] * std::pow(range[1] / range[0], fraction);
}

std::string ConnectionCode(const std::string& size) {
    std::string code = size;
    for (char& ch : code) {
        if (ch == ' ') ch = '-';
        if (ch == '/') ch = '_';
    }
    return code;
}

std::string Pick(const std::vector<std::string>& list, double fraction) {
    if (list.empty()) return "";
    // floor(fraction × size) is capped at size − 1, so fraction 1 still picks the last entry; with
    // four entries, 0.5 picks index 2.
    const auto i = static_cast<std::size_t>(std::min<double>(static_cast<double>(list.size()) - 1,
                                                             std::floor(fraction * static_cast<double>(list.size()))));
    return list[i];
}

}  // namespace tavrel::sample
