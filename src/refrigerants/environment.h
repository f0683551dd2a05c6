// The environmental and safety data of a refrigerant: its 100-year global warming potential on
// the IPCC bases an engineer meets (AR4, the basis of the EU CO2-equivalent figures; AR5; AR6),
// its safety class and its practical limit. A blend's GWP is the mass-weighted sum of its
// components' values at the blend's nominal composition.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel::props {

// The basis of a 100-year GWP: the IPCC assessment report its figures come from.
enum class GwpBasis { AR4 = 0, AR5 = 1, AR6 = 2 };
constexpr int kGwpBasisCount = 3;

// "AR4", "AR5", "AR6".
const char* GwpBasisName(GwpBasis basis);
// The basis of a name ("AR4", "ar5", …); empty when unknown.
std::optional<GwpBasis> GwpBasisFromName(std::string_view name);

// One GWP figure. A figure published as "<1" is kept as belowOne: it counts as 0 in a sum and
// is shown as "<1".
struct GwpFigure {
    double value = 0.0;  // kg CO2e per kg, as published or as summed
    bool belowOne = false;
    std::string source;  // the table the figure comes from, or how it was computed
};

// "<1" for a figure below one as published; else the figure rounded to a whole number (below
// 10 with up to three significant digits, as 0.501).
std::string FormatGwp(const GwpFigure& figure);

struct BlendShare {
    std::string component;
    double massPercent = 0.0;
};

struct RefrigerantEnvironment {
    std::string name;
    GwpFigure gwp[kGwpBasisCount];  // indexed by GwpBasis
    std::string safetyClass;        // ISO 817 / ASHRAE 34: "A1", "A2L", "A3", "B2L", …
    double practicalLimit = 0.0;    // kg/m3 (EN 378-1 Annex E / ISO 817); 0 when not published
    std::string practicalLimitSource;
    std::vector<BlendShare> composition;  // empty for a pure fluid
    const GwpFigure& gwpOn(GwpBasis basis) const { return gwp[static_cast<int>(basis)]; }
};

// The data of a refrigerant of the property engine, pure or blended, by name without regard to
// case; empty when the name is unknown.
std::optional<RefrigerantEnvironment> EnvironmentalData(std::string_view name);

// The GWP of `name` on a basis, a figure below one counted as 0; -1 when the name is unknown.
double GwpValue(std::string_view name, GwpBasis basis);

}  // namespace tavrel::props
