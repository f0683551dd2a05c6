/*
 * Prices the seasonal energy of a design case and, when comparing, of two altered cases.
 * CalculateRunningCost checks the input first. OptionCase copies the design and applies an
 * option's changes. run then lifts the minimum condensing temperature to the product's floor, runs
 * the seasonal calculation, prices the day and night energy and, if asked, works out TEWI with the
 * option's own refrigerant and annual energy.
 */
#include "studies/running_cost.h"

#include "engine/model.h"
#include "refrigerants/trefrigerant.h"
#include "core/translation.h"

namespace tavrel {

// For example, 100 kWh by day at 0.30 and 50 kWh by night at 0.20 cost 30 + 10 = 40.
double EnergyCost(double dayEnergy, double nightEnergy, double dayPrice, double nightPrice) {
    return dayEnergy * dayPrice + nightEnergy * nightPrice;
}

SeasonalInput OptionCase(const SeasonalInput& design, const RunningCostChanges& changes) {
    SeasonalInput in = design;
    TConditions& c = in.conditions;
    // Each change writes both related condition fields so they stay equal; a change that is not
    // set leaves the design values.
    if (changes.subcooling) c.subcooling = c.compSubcooling = *changes.subcooling;
    if (changes.evaporating) c.evapTemp = c.satSuctionTemp = *changes.evaporating;
    if (changes.minCondensing) in.minCondensing = *changes.minCondensing;
    if (changes.product != nullptr) in.product = changes.product;
    return in;
}

std::string TewiRefrigerantOf(const TCModel* product) {
    if (product == nullptr || product->refrigerant() == nullptr) return {};
    return product->refrigerant()->name();
}

namespace {
// The option's case with its minimum condensing temperature raised to the product's own lowest
// (a floating head below the product's envelope would only fail).
RunningCostOption run(SeasonalInput in, double dayPrice, double nightPrice, const std::optional<TewiInput>& tewi) {
    // The case arrives by value, so raising its minimum condensing temperature leaves the caller's
    // design untouched. The note is set only when the value actually moved.
    RunningCostOption o;
    if (in.product != nullptr) {
        const double asked = in.minCondensing;
        in.minCondensing = MinimumCondensingFor(*in.product, asked);
        if (in.minCondensing != asked) o.minCondNote = MinimumCondensingNote(in.minCondensing);
    }
    o.input = in;
    o.seasonal = CalculateSeasonal(in);
    // A failed option (status outside 0 to 3) costs 0 and gets no TEWI.
    o.cost = o.ok() ? EnergyCost(o.seasonal.dayEnergy, o.seasonal.nightEnergy, dayPrice, nightPrice) : 0.0;
    if (tewi && o.ok()) {
        TewiInput t = *tewi;
        // The TEWI settings are shared, but each option brings its own refrigerant and its own
        // annual energy.
        t.refrigerant = TewiRefrigerantOf(in.product);
        t.annualEnergy = o.seasonal.energy();
        o.tewiError = CheckTewiInput(t);
        o.tewiInput = t;
        if (o.tewiError.empty()) o.tewi = CalculateTewi(t);
    }
    return o;
}
}  // namespace

std::string RunningCostCheckInput(const RunningCostInput& in) {
    if (std::string bad = SeasonalCheckInput(in.design); !bad.empty()) return bad;
    auto within = [](double x, double lo, double hi) { return x >= lo && x <= hi; };  // false for NaN
    if (!within(in.dayPrice, 0.0, kMaxEnergyPrice) || !within(in.nightPrice, 0.0, kMaxEnergyPrice))
        return Translate("strSeasBadPrice");
    // The options' ranges matter only when comparing, since only then are the options applied.
    if (!in.compare) return {};
    for (const RunningCostChanges* o : {&in.optionA, &in.optionB}) {
        if (o->minCondensing && !within(*o->minCondensing, kSeasonalMinCondLow, kSeasonalMinCondHigh))
            return Translate("strSeasBadMinCond");
        if (o->evaporating && !within(*o->evaporating, -60.0, 30.0)) return Translate("strSeasBadEvap");
        if (o->subcooling && !within(*o->subcooling, 0.0, 50.0)) return Translate("strSeasBadSubcool");
    }
    return {};
}

RunningCostResult CalculateRunningCost(const RunningCostInput& input) {
    RunningCostResult r;
    r.compared = input.compare;
    if (std::string bad = RunningCostCheckInput(input); !bad.empty()) {
        r.refusal = std::move(bad);
        // A negative status makes ok() false for both options, so neither is priced or shown as a
        // success.
        r.a.seasonal.status = r.b.seasonal.status = -17;
        return r;
    }
    // Without comparing, option A is the design case as it stands and optionA's changes are
    // ignored.
    r.a = run(input.compare ? OptionCase(input.design, input.optionA) : input.design, input.dayPrice, input.nightPrice, input.tewi);
    if (input.compare) r.b = run(OptionCase(input.design, input.optionB), input.dayPrice, input.nightPrice, input.tewi);
    return r;
}

}  // namespace tavrel
