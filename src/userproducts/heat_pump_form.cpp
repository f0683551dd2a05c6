/*
 * Converts a heat pump record into the editor's text fields and back. FormOf turns each stored
 * value into rounded text and shows the evaporator and condenser TD lines as their values at two
 * reference temperatures. ApplyForm compares the opened form with the edited one and reads a
 * number only from fields whose text changed. It refits a line only when one of its points
 * changed, or, for the evaporator, the source. All reading goes into a copy of the record, so a
 * field that fails leaves the heat pump untouched.
 */
#include "userproducts/heat_pump_form.h"

#include "userproducts/heat_pump_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavrel::userproducts {

double EvaporatorPointA(bool ground) { return ground ? 0.0 : 7.0; }
double EvaporatorPointB(bool ground) { return ground ? -5.0 : -7.0; }

// Solves TD = slope·T + offset through (A, a) and (B, b). For ground, A is 0 °C, so offset is a
// and slope is (a − b)/5: a = 8, b = 6 gives slope 0.4, offset 8. For air, +7 and −7 are symmetric
// about 0, so offset is the mean: a = 8, b = 6 gives slope ≈ 0.143, offset 7.
LineThroughPoints EvaporatorLine(bool ground, double a, double b) {
    if (ground) return {(a - b) / 5.0, a};
    return {(a - b) / 14.0, (a + b) / 2.0};
}

// The same solve through 60 and 35: c = 10, d = 5 gives slope 0.2 and offset (300 − 350)/25 = −2,
// and 0.2·60 − 2 = 10 checks.
LineThroughPoints CondenserLine(double c, double d) { return {(c - d) / 25.0, (60.0 * d - 35.0 * c) / 25.0}; }

std::optional<double> ParseNumber(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    std::size_t last = text.find_last_not_of(" \t");
    std::string t = text.substr(first, last - first + 1);
    for (char& ch : t)
        if (ch == ',') ch = '.';
    // Only digits, signs, points and exponent letters pass, so text such as "inf", "nan" or hex
    // never reaches strtod; a comma is always a decimal point, so "1,000" reads as 1.
    for (char ch : t)
        if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '+' || ch == 'e' || ch == 'E'))
            return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod must use up the whole trimmed text: "1e" or "1-2" stop early and give nothing.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string OneDecimal(double value) { return fmt::format("{:.1f}", value); }
std::string TwoDecimals(double value) { return fmt::format("{:.2f}", value); }

// The evaporator fields are the stored line evaluated at the current source's reference
// temperatures; family number and compressor are copied as they are, not as text.
HeatPumpForm FormOf(const db::HeatPumpEntry& h) {
    const db::HeatPumpRecord& r = h.record;
    HeatPumpForm f;
    f.name = h.name;
    f.ground = IsGroundSource(h);
    f.auxiliaryPower = TwoDecimals(r.auxPower);
    f.superheat = TwoDecimals(r.superheat);
    f.subcooling = TwoDecimals(r.subcooling);
    f.evapA = OneDecimal(r.e1 * EvaporatorPointA(f.ground) + r.e2);
    f.evapB = OneDecimal(r.e1 * EvaporatorPointB(f.ground) + r.e2);
    f.evapMax = OneDecimal(r.eMax);
    f.evapMin = OneDecimal(r.eMin);
    f.condC = TwoDecimals(r.c1 * kCondenserPointC + r.c2);
    f.condD = TwoDecimals(r.c1 * kCondenserPointD + r.c2);
    f.condMax = OneDecimal(r.cMax);
    f.condMin = OneDecimal(r.cMin);
    f.capacityReduction = TwoDecimals(r.defrostCapacity);
    f.powerReduction = TwoDecimals(r.defrostPower);
    f.evaporatingLimit = TwoDecimals(r.defrostEvaporating);
    f.sourceLimit = TwoDecimals(r.defrostSource);
    f.cycling = TwoDecimals(r.cycling);
    f.familyNumber = h.familyNumber;
    f.compressor = h.compressor;
    return f;
}

namespace {

// A field's value: the value it was filled from while its text is unchanged, else the number typed.
struct FieldReader {
    // Once set it stays set; reading goes on through every field and the caller checks it once
    // after all reads.
    bool failed = false;
    template <class T>
    T read(const std::string& opened, const std::string& edited, T original) {
        // Unchanged text gives back the exact stored value rather than the rounded text read
        // again, so opening and confirming keeps full precision.
        if (opened == edited) return original;
        auto v = ParseNumber(edited);
        if (!v) {
            failed = true;
            return original;
        }
        return static_cast<T>(*v);
    }
};

}  // namespace

std::optional<std::string> ApplyForm(const db::TdataStore& store, const HeatPumpForm& opened, const HeatPumpForm& edited,
                                     db::HeatPumpEntry& h) {
    // h is assigned from this copy only after the failure check, so a field that is not a number
    // returns the message with h unchanged.
    db::HeatPumpRecord r = h.record;
    FieldReader in;
    r.auxPower = in.read(opened.auxiliaryPower, edited.auxiliaryPower, r.auxPower);
    r.superheat = in.read(opened.superheat, edited.superheat, r.superheat);
    r.subcooling = in.read(opened.subcooling, edited.subcooling, r.subcooling);
    // The line at opening, read at the reference temperatures of the source now chosen.
    const double a = in.read(opened.evapA, edited.evapA, r.e1 * EvaporatorPointA(opened.ground) + r.e2);
    // When only the source changes, a and b keep the old line's values and are refitted at the new
    // temperatures: an air line giving 8 at +7 and 6 at −7 becomes a ground line with slope 0.4
    // and offset 8.
    const double b = in.read(opened.evapB, edited.evapB, r.e1 * EvaporatorPointB(opened.ground) + r.e2);
    r.eMax = in.read(opened.evapMax, edited.evapMax, r.eMax);
    r.eMin = in.read(opened.evapMin, edited.evapMin, r.eMin);
    const double c = in.read(opened.condC, edited.condC, r.c1 * kCondenserPointC + r.c2);
    const double d = in.read(opened.condD, edited.condD, r.c1 * kCondenserPointD + r.c2);
    r.cMax = in.read(opened.condMax, edited.condMax, r.cMax);
    r.cMin = in.read(opened.condMin, edited.condMin, r.cMin);
    r.defrostCapacity = in.read(opened.capacityReduction, edited.capacityReduction, r.defrostCapacity);
    r.defrostPower = in.read(opened.powerReduction, edited.powerReduction, r.defrostPower);
    r.defrostEvaporating = in.read(opened.evaporatingLimit, edited.evaporatingLimit, r.defrostEvaporating);
    r.defrostSource = in.read(opened.sourceLimit, edited.sourceLimit, r.defrostSource);
    r.cycling = in.read(opened.cycling, edited.cycling, r.cycling);
    if (in.failed) return std::string(kNotNumbersMessage);

    // A line is worked out again only when one of its points or the source changed.
    if (edited.evapA != opened.evapA || edited.evapB != opened.evapB || edited.ground != opened.ground) {
        // Refitting from the rounded text would shift e1 and e2 slightly, so lines left untouched
        // keep their stored coefficients.
        const LineThroughPoints line = EvaporatorLine(edited.ground, a, b);
        r.e1 = line.slope;
        r.e2 = line.offset;
    }
    if (edited.condC != opened.condC || edited.condD != opened.condD) {
        const LineThroughPoints line = CondenserLine(c, d);
        r.c1 = line.slope;
        r.c2 = line.offset;
    }
    // A TD typed outside a limit that was not typed moves that limit to it: the limits are
    // defaults only where nothing was typed, and what is typed is what is rated.
    const auto widen = [](bool pointTyped, double td, bool minTyped, bool maxTyped, double& minimum, double& maximum) {
        if (!pointTyped) return;
        // The lower of the two stored bounds is the one moved, whichever field holds it: with eMin
        // 15, eMax 5 and a typed TD of 3, eMax becomes 3.
        if (!minTyped && td < std::min(minimum, maximum)) (minimum <= maximum ? minimum : maximum) = td;
        if (!maxTyped && td > std::max(minimum, maximum)) (minimum <= maximum ? maximum : minimum) = td;
    };
    const bool evapMinTyped = edited.evapMin != opened.evapMin, evapMaxTyped = edited.evapMax != opened.evapMax;
    // Example: band 5 to 15 and A typed as 3 with the minimum untouched makes eMin 3; a typed
    // minimum is kept as typed.
    widen(edited.evapA != opened.evapA, a, evapMinTyped, evapMaxTyped, r.eMin, r.eMax);
    widen(edited.evapB != opened.evapB, b, evapMinTyped, evapMaxTyped, r.eMin, r.eMax);
    const bool condMinTyped = edited.condMin != opened.condMin, condMaxTyped = edited.condMax != opened.condMax;
    widen(edited.condC != opened.condC, c, condMinTyped, condMaxTyped, r.cMin, r.cMax);
    widen(edited.condD != opened.condD, d, condMinTyped, condMaxTyped, r.cMin, r.cMax);

    // An air source keeps its own letter (any letter but "W" is air).
    if (edited.ground != opened.ground || edited.ground != IsGroundSource(h)) r.sourceKind = edited.ground ? 'W' : 'A';

    h.record = r;
    if (edited.name != opened.name) {
        h.name = edited.name;
        h.record.name = edited.name;
    }
    // Compressor and family are compared with the heat pump itself, not with the opened form; a
    // family pointer still null is looked up again even when the number is unchanged.
    if (edited.compressor != h.compressor) SetHeatPumpCompressor(h, edited.compressor);
    if (edited.familyNumber != h.familyNumber || h.family == nullptr) SetHeatPumpFamily(store, h, edited.familyNumber);
    return std::nullopt;
}

}  // namespace tavrel::userproducts
