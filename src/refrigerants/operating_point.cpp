/*
 * Checks a completed operating point against its refrigerant's critical point and adjusts pressure
 * inputs when the refrigerant changes. CheckOperatingPoint tests the evaporating input first, then
 * the condensing one, then whether completion failed, and reports one problem whose translated
 * text carries the exceeded limit in display units. FitPointToRefrigerant swaps a pressure input
 * at or above the critical pressure for a temperature input, which belowCritical then caps.
 */
#include "refrigerants/operating_point.h"

#include "core/translation.h"
#include "core/units.h"
#include "refrigerants/complete_conditions.h"
#include "refrigerants/trefrigerant.h"

#include <cmath>
#include <fmt/format.h>

namespace tavrel {

namespace {

// Unit kinds passed to ConvertToDisplay and UnitLabel.
constexpr int kTemperature = 9, kPressure = 21;

// "<text> (R404A: 37.3 bar)": the limit in the display units.
std::string withLimit(const char* key, const Trefrigerant& r, int kind, double limit, int unitSystem) {
    return Translate(key) + fmt::format(" ({}: {:.1f} {})", r.name(), ConvertToDisplay(kind, unitSystem, limit),
                                        UnitLabel(kind, unitSystem));
}

// A temperature the refrigerant condenses or evaporates at: below its critical temperature.
double belowCritical(double t, const Trefrigerant& r) {
    // For example, a critical temperature of 345.3 floors to 345 and gives a cap of 335; a
    // non-finite input also gets this cap.
    const double limit = std::floor(r.criticalTemperature()) - 10.0;
    return std::isfinite(t) && t < limit ? t : limit;
}

}  // namespace

PointProblem CheckOperatingPoint(const TConditions& c, const Trefrigerant* r, int completeResult, int productMode,
                                 int unitSystem) {
    PointProblem p;
    if (r == nullptr || productMode == 7 || productMode == 8) return p;
    const double pc = r->criticalPressure(), tc = r->criticalTemperature();
    const bool condensingInput = productMode != 1;  // mode 1 takes the ambient instead
    // Because this is an else-if chain, only the first problem found is reported, and the
    // evaporating side wins over the condensing side.
    if (c.evapAsPressure && pc > 0.0 && c.evapPressure >= pc) {
        p = {PointSide::Evaporating, withLimit("strEvapAboveCritical", *r, kPressure, pc, unitSystem)};
    } else if (!c.evapAsPressure && tc > 0.0 && c.evapTemp >= tc) {
        p = {PointSide::Evaporating, withLimit("strEvapTempAboveCritical", *r, kTemperature, tc, unitSystem)};
    } else if (condensingInput && !r->isCarbonDioxide() && c.condAsPressure && pc > 0.0 && c.condPressure >= pc) {
        p = {PointSide::Condensing, withLimit("strCondAboveCritical", *r, kPressure, pc, unitSystem)};
    } else if (condensingInput && !r->isCarbonDioxide() && !c.condAsPressure && tc > 0.0 && c.condTemp >= tc) {
        p = {PointSide::Condensing, withLimit("strCondTempAboveCritical", *r, kTemperature, tc, unitSystem)};
    } else if (completeResult == kCompleteFailed || c.invalid) {
        p = {PointSide::Other, Translate("strPointNotComputable") + " (" + r->name() + ")"};
    }
    return p;
}

void FitPointToRefrigerant(TConditions& c, const Trefrigerant& r) {
    if (r.isCarbonDioxide()) return;
    const double pc = r.criticalPressure();
    // Written as !(p < pc) so that a NaN pressure is also replaced.
    if (c.condAsPressure && !(c.condPressure < pc)) {
        c.condAsPressure = 0;
        c.condTemp = belowCritical(c.condTemp, r);
    }
    if (c.evapAsPressure && !(c.evapPressure < pc)) {
        c.evapAsPressure = 0;
        c.evapTemp = belowCritical(c.evapTemp, r);
    }
}

}  // namespace tavrel
