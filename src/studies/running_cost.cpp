#include "studies/running_cost.h"

#include "engine/model.h"
#include "refrigerants/trefrigerant.h"

namespace tavrel {

double EnergyCost(double dayEnergy, double nightEnergy, double dayPrice, double nightPrice) {
    return dayEnergy * dayPrice + nightEnergy * nightPrice;
}

SeasonalInput OptionCase(const SeasonalInput& design, const RunningCostChanges& changes) {
    SeasonalInput in = design;
    TConditions& c = in.conditions;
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
    if (in.product != nullptr) in.minCondensing = MinimumCondensingFor(*in.product, in.minCondensing);
    RunningCostOption o;
    o.input = in;
    o.seasonal = CalculateSeasonal(in);
    o.cost = o.ok() ? EnergyCost(o.seasonal.dayEnergy, o.seasonal.nightEnergy, dayPrice, nightPrice) : 0.0;
    if (tewi && o.ok()) {
        TewiInput t = *tewi;
        t.refrigerant = TewiRefrigerantOf(in.product);
        t.annualEnergy = o.seasonal.energy();
        o.tewiError = CheckTewiInput(t);
        o.tewiInput = t;
        if (o.tewiError.empty()) o.tewi = CalculateTewi(t);
    }
    return o;
}
}  // namespace

RunningCostResult CalculateRunningCost(const RunningCostInput& input) {
    RunningCostResult r;
    r.compared = input.compare;
    r.a = run(input.compare ? OptionCase(input.design, input.optionA) : input.design, input.dayPrice, input.nightPrice, input.tewi);
    if (input.compare) r.b = run(OptionCase(input.design, input.optionB), input.dayPrice, input.nightPrice, input.tewi);
    return r;
}

}  // namespace tavrel
