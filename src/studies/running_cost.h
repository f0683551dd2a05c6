// Running cost of a refrigeration product at a climate place: the seasonal calculation of the
// design case (option A) and, when comparing, of an alternative (option B) that differs in
// minimum condensing temperature (floating head pressure), evaporating temperature, subcooling
// or refrigerant; each priced by a day and a night electricity price.
#pragma once

#include "studies/seasonal.h"

#include <optional>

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
};

struct RunningCostOption {
    SeasonalInput input;  // the case as calculated
    SeasonalResult seasonal;
    double cost = 0.0;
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

// Options A and B; each option's minimum condensing temperature is raised to its product's own
// lowest condensing temperature where that is higher.
RunningCostResult CalculateRunningCost(const RunningCostInput& input);

}  // namespace tavrel
