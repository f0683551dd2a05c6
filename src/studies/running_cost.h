// Running cost of a refrigeration product at a climate place: the seasonal calculation of the
// design case (option A) and, when comparing, of an alternative (option B) that differs in
// minimum condensing temperature (floating head pressure), evaporating temperature, subcooling
// or refrigerant; each priced by a day and a night electricity price.
#pragma once

#include "studies/seasonal.h"
#include "studies/tewi.h"

#include <optional>
#include <string>

namespace tavrel {

// What an option changes against the design case; anything not given stays as designed.
struct RunningCostChanges {
    std::optional<double> minCondensing;  // °C
    std::optional<double> evaporating;    // °C
    std::optional<double> subcooling;     // K
    TCModel* product = nullptr;           // the same model in another refrigerant
};

struct RunningCostInput {
    SeasonalInput design;  // product, place, conditions, loads, difference above ambient, minimum
    double dayPrice = 1.0, nightPrice = 1.0;  // per kWh
    bool compare = false;
    RunningCostChanges optionA;  // applied only while comparing
    RunningCostChanges optionB;
    // TEWI of each option when set: its charge, leakage, lifetime, recovery, emission factor and
    // GWP basis; the refrigerant and the annual energy are each option's own.
    std::optional<TewiInput> tewi;
};

struct RunningCostOption {
    SeasonalInput input;  // the case as calculated
    SeasonalResult seasonal;
    double cost = 0.0;
    std::optional<TewiInput> tewiInput;  // TEWI's input as calculated (the option's refrigerant and energy)
    std::optional<TewiResult> tewi;  // when asked for and the option succeeded
    std::string tewiError;           // why TEWI was refused (bad input), else empty
    // Statuses 0 to 3 count as success; below 0 an error, 4 the capacity too low.
    bool ok() const { return seasonal.status >= 0 && seasonal.status <= 3; }
};

struct RunningCostResult {
    RunningCostOption a, b;  // b only while comparing
    bool compared = false;
};

// Day energy × day price + night energy × night price.
double EnergyCost(double dayEnergy, double nightEnergy, double dayPrice, double nightPrice);

// The case of an option: the design case with the option's changes.
SeasonalInput OptionCase(const SeasonalInput& design, const RunningCostChanges& changes);

// The refrigerant name of a product, as TEWI looks up its GWP; empty when it has none.
std::string TewiRefrigerantOf(const TCModel* product);

// Options A and B; each option's minimum condensing temperature is raised to its product's own
// lowest condensing temperature where that is higher.
RunningCostResult CalculateRunningCost(const RunningCostInput& input);

}  // namespace tavrel
