#include "declared_points.h"

#include "command.h"
#include "condition_options.h"

#include <cctype>
#include <sstream>

namespace tavrel::cli {

std::vector<std::optional<DeclaredPointText>> parseDeclaredPoints(const std::string& text, std::size_t count,
                                                                  std::size_t required) {
    // "A, B, C or D"
    std::string letters;
    for (std::size_t i = 0; i < count; ++i)
        letters += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::string(1, static_cast<char>('A' + i));
    std::vector<std::optional<DeclaredPointText>> points(count);
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const auto eq = item.find('='), colon = item.find(':');
        if (eq == std::string::npos || colon == std::string::npos || colon < eq)
            throw CliError("--points: '" + item + "' is not POINT=CAPACITY:COP");
        const std::string name = item.substr(0, eq);
        const int letter = name.size() == 1 ? std::toupper(static_cast<unsigned char>(name[0])) : 0;
        if (letter < 'A' || letter >= 'A' + static_cast<int>(count))
            throw CliError("--points: '" + name + "' is not a point " + letters);
        const auto i = static_cast<std::size_t>(letter - 'A');
        const std::string what = "--points " + std::string(1, static_cast<char>(letter));
        if (points[i]) throw CliError("--points: point " + std::string(1, static_cast<char>(letter)) + " is given twice");
        DeclaredPointText p;
        p.capacity = parseNumber(item.substr(eq + 1, colon - eq - 1), what + " capacity");
        p.cop = parseNumber(item.substr(colon + 1), what + " COP");
        if (!(p.capacity > 0.0)) throw CliError(what + ": a capacity must be above 0 kW");
        if (!(p.cop > 0.0)) throw CliError(what + ": a COP must be above 0");
        points[i] = p;
    }
    for (std::size_t i = 0; i < required; ++i)
        if (!points[i]) throw CliError("--points: point " + std::string(1, static_cast<char>('A' + i)) + " is missing");
    return points;
}

}  // namespace tavrel::cli
