#include "refrigerants/environment.h"

#include "refrigerants/fluid_factory.h"
#include "refrigerants/mixture/mixture_data.h"

#include <cmath>
#include <cstdio>

namespace tavrel::props {

namespace {

// Where the figures come from.
constexpr const char* kAR4 = "IPCC AR4 WG1 Table 2.14";
constexpr const char* kAR5 = "IPCC AR5 WG1 Table 8.A.1";
constexpr const char* kAR6 = "IPCC AR6 WG1 Table 7.SM.7";
// Substances the IPCC tables do not list (hydrocarbons, ammonia): the figure of EN 378-1:2016
// Annex E, Table E.1 (the same as ISO 817:2014 Annex D), on every basis.
constexpr const char* kEN378 = "EN 378-1:2016 Annex E / ISO 817";
// The unsaturated HFCs (HFOs) are not in the AR4 table; the EU CO2-equivalent figures on the
// AR4 basis use the values of Regulation (EU) No 517/2014 Annex II, Section 1 (also those of
// EN 378-1:2016 Annex E).
constexpr const char* kFgasAnnexII = "Regulation (EU) No 517/2014 Annex II / EN 378-1:2016 Annex E";
// Safety classes: ISO 817:2014 Annex D and ANSI/ASHRAE Standard 34; practical limits: EN 378-1:2016
// Annex E, Tables E.1 and E.2.
constexpr const char* kLimit = "EN 378-1:2016 Annex E";

struct PureEntry {
    const char* name;
    GwpFigure ar4, ar5, ar6;
    const char* safetyClass;
    double practicalLimit;  // kg/m3; 0 when not published
};

GwpFigure fig(double value, const char* source) { return GwpFigure{value, false, source}; }
GwpFigure belowOne(const char* source) { return GwpFigure{0.0, true, source}; }

// Every pure fluid of the property engine, blend components included.
const std::vector<PureEntry>& pureEntries() {
    static const std::vector<PureEntry> entries = {
        {"R32", fig(675, kAR4), fig(677, kAR5), fig(771, kAR6), "A2L", 0.061},
        {"R125", fig(3500, kAR4), fig(3170, kAR5), fig(3740, kAR6), "A1", 0.39},
        {"R134a", fig(1430, kAR4), fig(1300, kAR5), fig(1530, kAR6), "A1", 0.25},
        {"R143a", fig(4470, kAR4), fig(4800, kAR5), fig(5810, kAR6), "A2L", 0.048},
        {"R1234yf", fig(4, kFgasAnnexII), belowOne(kAR5), fig(0.501, kAR6), "A2L", 0.058},
        {"R1234ze(E)", fig(7, kFgasAnnexII), belowOne(kAR5), fig(1.37, kAR6), "A2L", 0.061},
        {"R744", fig(1, kAR4), fig(1, kAR5), fig(1, kAR6), "A1", 0.1},
        {"R290", fig(3, kEN378), fig(3, kEN378), fig(3, kEN378), "A3", 0.008},
        {"R600a", fig(3, kEN378), fig(3, kEN378), fig(3, kEN378), "A3", 0.011},
        {"R1270", fig(2, kEN378), fig(2, kEN378), fig(2, kEN378), "A3", 0.008},
        {"R717", fig(0, kEN378), fig(0, kEN378), fig(0, kEN378), "B2L", 0.00035},
        {"R22", fig(1810, kAR4), fig(1760, kAR5), fig(1960, kAR6), "A1", 0.3},
        {"R23", fig(14800, kAR4), fig(12400, kAR5), fig(14600, kAR6), "A1", 0.0},
        {"R124", fig(609, kAR4), fig(527, kAR5), fig(597, kAR6), "A1", 0.11},
        {"R227ea", fig(3220, kAR4), fig(3350, kAR5), fig(3600, kAR6), "A1", 0.63},
    };
    return entries;
}

struct BlendEntry {
    const char* name;
    const char* safetyClass;  // ASHRAE 34 / ISO 817 as assigned to the blend
    double practicalLimit;    // kg/m3; 0 where not carried here
};

const std::vector<BlendEntry>& blendEntries() {
    static const std::vector<BlendEntry> entries = {
        {"R404A", "A1", 0.52},  {"R407A", "A1", 0.31}, {"R407C", "A1", 0.31},  {"R407F", "A1", 0.32},
        {"R410A", "A1", 0.44},  {"R448A", "A1", 0.0},  {"R449A", "A1", 0.0},   {"R450A", "A1", 0.0},
        {"R452A", "A1", 0.0},   {"R452B", "A2L", 0.0}, {"R454A", "A2L", 0.0},  {"R454B", "A2L", 0.0},
        {"R454C", "A2L", 0.0},  {"R455A", "A2L", 0.0}, {"R507A", "A1", 0.53},  {"R513A", "A1", 0.0},
        {"R515B", "A1", 0.0},
    };
    return entries;
}

const PureEntry* findPure(std::string_view name) {
    for (const PureEntry& e : pureEntries())
        if (sameRefrigerantName(e.name, name)) return &e;
    return nullptr;
}

RefrigerantEnvironment fromPure(const PureEntry& e) {
    RefrigerantEnvironment r;
    r.name = e.name;
    r.gwp[0] = e.ar4;
    r.gwp[1] = e.ar5;
    r.gwp[2] = e.ar6;
    r.safetyClass = e.safetyClass;
    r.practicalLimit = e.practicalLimit;
    if (e.practicalLimit > 0.0) r.practicalLimitSource = kLimit;
    return r;
}

}  // namespace

const char* GwpBasisName(GwpBasis basis) {
    switch (basis) {
    case GwpBasis::AR4: return "AR4";
    case GwpBasis::AR5: return "AR5";
    case GwpBasis::AR6: return "AR6";
    }
    return "AR4";
}

std::optional<GwpBasis> GwpBasisFromName(std::string_view name) {
    for (GwpBasis b : {GwpBasis::AR4, GwpBasis::AR5, GwpBasis::AR6})
        if (sameRefrigerantName(GwpBasisName(b), name)) return b;
    return std::nullopt;
}

std::string FormatGwp(const GwpFigure& figure) {
    if (figure.belowOne) return "<1";
    char buffer[32];
    if (figure.value != 0.0 && std::fabs(figure.value) < 10.0)
        std::snprintf(buffer, sizeof buffer, "%.3g", figure.value);
    else
        std::snprintf(buffer, sizeof buffer, "%.0f", std::nearbyint(figure.value));
    return buffer;
}

std::optional<RefrigerantEnvironment> EnvironmentalData(std::string_view name) {
    if (const PureEntry* pure = findPure(name)) return fromPure(*pure);
    const mixture::BlendDefinition* blend = mixture::findBlend(name);
    if (!blend) return std::nullopt;
    RefrigerantEnvironment r;
    r.name = std::string(blend->name);
    for (int b = 0; b < kGwpBasisCount; ++b) {
        double sum = 0.0;
        bool anyBelowOne = false;
        for (const mixture::BlendComponent& c : blend->components) {
            const PureEntry* pure = findPure(c.fluid);
            if (!pure) return std::nullopt;  // a component without data: no figure rather than a wrong one
            const GwpFigure& f = b == 0 ? pure->ar4 : b == 1 ? pure->ar5 : pure->ar6;
            if (f.belowOne) anyBelowOne = true;
            else sum += f.value * c.massPercent / 100.0;
        }
        r.gwp[b].value = sum;
        r.gwp[b].belowOne = anyBelowOne && sum < 1.0;
        r.gwp[b].source = std::string("mass-weighted sum of the components' ") + GwpBasisName(static_cast<GwpBasis>(b)) +
                          " figures";
    }
    for (const mixture::BlendComponent& c : blend->components)
        r.composition.push_back(BlendShare{std::string(c.fluid), c.massPercent});
    for (const BlendEntry& e : blendEntries()) {
        if (!sameRefrigerantName(e.name, name)) continue;
        r.safetyClass = e.safetyClass;
        r.practicalLimit = e.practicalLimit;
        if (e.practicalLimit > 0.0) r.practicalLimitSource = kLimit;
    }
    return r;
}

double GwpValue(std::string_view name, GwpBasis basis) {
    const std::optional<RefrigerantEnvironment> data = EnvironmentalData(name);
    if (!data) return -1.0;
    const GwpFigure& f = data->gwpOn(basis);
    return f.belowOne ? 0.0 : f.value;
}

}  // namespace tavrel::props
