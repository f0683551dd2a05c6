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

// The highest electricity price per kWh the inputs take.
inline constexpr double kMaxEnergyPrice = 1000.0;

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
    // Set when the minimum condensing temperature asked for was below the product's own lowest and
    // the option ran at that (see MinimumCondensingNote); shown beside the option's figures.
    std::string minCondNote;
    // Statuses 0 to 3 count as success; below 0 an error, 4 the capacity too low.
    bool ok() const { return seasonal.status >= 0 && seasonal.status <= 3; }
};

struct RunningCostResult {
    RunningCostOption a, b;  // b only while comparing
    bool compared = false;
    std::string refusal;  // the message of RunningCostCheckInput when the input was refused; nothing ran
};

// Day energy × day price + night energy × night price.
double EnergyCost(double dayEnergy, double nightEnergy, double dayPrice, double nightPrice);

// The case of an option: the design case with the option's changes.
SeasonalInput OptionCase(const SeasonalInput& design, const RunningCostChanges& changes);

// The refrigerant name of a product, as TEWI looks up its GWP; empty when it has none.
std::string TewiRefrigerantOf(const TCModel* product);

// The one check of the typed inputs of a running cost that the window and the command line share:
// the message of the first value outside its range (those of SeasonalCheckInput, the prices 0 …
// 1000 per kWh, and while comparing each option's minimum condensing −30 … 60 °C, evaporating
// −60 … 30 °C and subcooling 0 … 50 K), as the user reads it; empty when every value can be used.
std::string RunningCostCheckInput(const RunningCostInput& input);

// Options A and B; each option's minimum condensing temperature is raised to its product's own
// lowest condensing temperature where that is higher, and the option's `minCondNote` says so.
// Input that RunningCostCheckInput refuses runs nothing: the result carries the message.
RunningCostResult CalculateRunningCost(const RunningCostInput& input);

}  // namespace tavrel
