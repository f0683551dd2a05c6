/*
 * Runs one named property query against a refrigerant catalogue entry and packs the answer into a
 * PropertyCallResult. StandaloneRefrigerant builds an entry from the fast-property engine's
 * canonical name. CallProperty clears the entry's failure flags, dispatches on the operation text
 * to one or two Trefrigerant calls, and decides ok from the failure flags plus a finiteness check.
 * When carbon dioxide is answered at its saturation limits, the result carries a note naming the
 * limit.
 */
#include "refrigerants/property_calls.h"

#include "refrigerants/fast/fast_properties.h"
#include "refrigerants/fluid_factory.h"

#include <cmath>

namespace tavrel {

namespace {

// Carbon dioxide's saturation calls answer with these limits below them (°C, bar).
constexpr double kLowestTemperature = -56.0;
// These only decide when a note is attached; the returned values come from Trefrigerant, which
// applies its own copies of the same limits.
constexpr double kLowestPressure = 5.2;

}  // namespace

std::unique_ptr<Trefrigerant> StandaloneRefrigerant(std::string_view name) {
    const props::FastProperties* fast = props::sharedFastProperties(name);
    if (fast == nullptr) return nullptr;
    // The engine's canonical spelling is used rather than the caller's text, so the entry's name
    // and the R744 test match what the engine knows.
    const std::string canonical(fast->name());
    const bool carbonDioxide = props::sameRefrigerantName(canonical, "R744");
    // Carbon dioxide gets kCarbonDioxideNumber so that isCarbonDioxide() holds; every other name
    // gets number 0, and the isentropic exponent is fixed at 1.0.
    return std::make_unique<Trefrigerant>(canonical, carbonDioxide ? kCarbonDioxideNumber : std::int16_t{0},
                                          fast->isBlend() ? 'M' : 'N', 1.0f);
}

PropertyCallResult CallProperty(Trefrigerant& r, std::string_view op, const std::vector<double>& a) {
    PropertyCallResult out;
    auto need = [&](std::size_t n) { return a.size() >= n; };
    // The entry's anyFailed flag is sticky, so clearing it first makes the flags describe this
    // call only.
    r.clearFailures();
    double value = 0.0;
    if (op == "critical") {
        out.ok = r.bound();
        if (out.ok) out.values = {r.criticalTemperature(), r.criticalPressure()};
        return out;
    }
    if (op == "mid-point-temperature" && need(3)) {
        double condensingMean = 0.0;
        const double evaporatingMid = r.MidPointEvapTemperature(a[0], a[1], a[2], condensingMean);
        // anyFailed is read rather than lastFailed because the mid-point calculation chains
        // several property calls, and a later success would hide an earlier failure.
        out.ok = !r.anyFailed() && std::isfinite(evaporatingMid) && std::isfinite(condensingMean);
        if (out.ok) out.values = {evaporatingMid, condensingMean};
        return out;
    }
    if ((op == "dew-pressure" || op == "bubble-pressure") && need(1)) {
        value = op == "dew-pressure" ? r.DewPressure(a[0]) : r.BubblePressure(a[0]);
        // The note is set before success is known; it is cleared again at the end if the call
        // failed.
        if (r.isCarbonDioxide() && a[0] < kLowestTemperature)
            out.note = "below -56 °C carbon dioxide is taken at 5.2 bar, the program's limit";
    } else if ((op == "dew-temperature" || op == "bubble-temperature") && need(1)) {
        value = op == "dew-temperature" ? r.DewTemperature(a[0]) : r.BubbleTemperature(a[0]);
        if (r.isCarbonDioxide() && a[0] < kLowestPressure)
            out.note = "below 5.2 bar carbon dioxide is taken at -56 °C, the program's limit";
    } else if (op == "liquid-enthalpy" && need(1)) {
        // The saturated liquid at T: carbon dioxide's liquid call needs the pressure, which is
        // its saturation pressure at T (the other refrigerants' call does not read it).
        double p = 0.0;
        if (r.isCarbonDioxide()) {
            p = r.BubblePressure(a[0]);
            // A failed saturation pressure ends the call with ok false and no note.
            if (r.lastFailed()) return out;
            if (a[0] < kLowestTemperature)
                out.note = "below -56 °C carbon dioxide is taken at 5.2 bar, the program's limit";
        }
        // For refrigerants other than carbon dioxide, p stays 0 and is not read.
        value = r.LiquidEnthalpy(p, a[0]);
    } else if (op == "liquid-enthalpy-at" && need(2)) {
        value = r.LiquidEnthalpy(a[0], a[1]);
    } else if (op == "vapour-enthalpy" && need(2)) {
        value = r.VapourEnthalpy(a[0], a[1]);
    } else if (op == "vapour-volume" && need(2)) {
        value = r.VapourVolume(a[0], a[1]);
    } else if (op == "vapour-entropy" && need(2)) {
        value = r.VapourEntropy(a[0], a[1]);
    } else {
        // Unknown operations, and known ones with too few arguments, both end here with ok false.
        return out;
    }
    out.ok = !r.lastFailed() && std::isfinite(value);
    if (out.ok)
        out.values = {value};
    else
        out.note.clear();
    return out;
}

}  // namespace tavrel
