// The part-load efficiency of an air-cooled water chiller assembled from catalogue compressors:
// one compressor, one circuit of up to three, or two circuits of up to three each. The chiller is
// rated at full load and at 75, 50 and 25 % of its full-load capacity with cooler air, its
// condenser sized at full load, the fans run by an air-flow strategy, the condensing temperature
// held above a floor and a chilled-water pump adding its power; the four efficiencies are reduced
// to one weighted figure (ESEER, IPLV, the Chinese IPLV or weights of the user's own).
#pragma once

#include "core/conditions.h"

#include <array>
#include <string>
#include <vector>

namespace tavrel {

class TComp;
class Trefrigerant;
namespace db {
struct TSupply;
}

enum class IplvArrangement { Single = 0, OneCircuit = 1, TwoCircuits = 2 };

// Air-flow strategies, in the order of the window's list.
enum class IplvAirFlow { Constant = 0, Stepped = 1, MinimumDeltaT = 2, ConstantDeltaT = 3, MinimumPower = 4, MaximumCop = 5 };
inline constexpr int kIplvAirFlowCount = 6;
// "Constant", "Stepped", "Minimum Delta T", "Constant Delta T", "Minimum Power", "Maximum COP".
const char* IplvAirFlowText(IplvAirFlow flow);

enum class IplvChiller { PlateExchanger = 0, ShellAndTube = 1, Rooftop = 2 };
const char* IplvChillerText(IplvChiller chiller);

// A standard weight set: the result name, the weights and the ambient temperatures of the 100,
// 75, 50 and 25 % points.
struct IplvWeightSet {
    const char* name;
    std::array<double, 4> weights;
    std::array<double, 4> ambients;
};
inline constexpr int kIplvWeightSets = 3;
// 0 "ESEER", 1 "IPLV", 2 "Chinese IPLV".
const IplvWeightSet& IplvStandardWeights(int index);
inline constexpr const char* kIplvCustomName = "Custom";

inline constexpr std::array<double, 4> kIplvLoads{1.0, 0.75, 0.5, 0.25};

// What the study window's fields hold. Temperatures °C, differences K, powers kW.
struct IplvInput {
    IplvArrangement arrangement = IplvArrangement::Single;
    // Circuit A (Model 1 to Model 3) and circuit B. A box counts only when the one before it is
    // chosen; null is "None". Catalogue compressors, rated at the study's conditions.
    std::array<TComp*, 3> circuitA{};
    std::array<TComp*, 3> circuitB{};
    Trefrigerant* refrigerant = nullptr;  // of the compressors; null: the compressors' own
    int refrigerantNumber = 0;            // catalogue number; chooses the evaporator approach
    const db::TSupply* supply = nullptr;
    // The operating point the window works on (completed for the refrigerant); its superheat and
    // subcooling are the study's. The compressors are rated at copies of it.
    TConditions conditions;

    std::array<double, 4> ambients{35, 30, 25, 20};
    std::array<double, 4> weights{0.03, 0.33, 0.41, 0.23};
    std::array<double, 4> evaporating{5, 5, 5, 5};  // "Manual", and the 100 % value of "Rooftop"
    std::string resultName = "ESEER";
    double condensing = 45;       // at full load
    double fanPercent = 8;        // condenser fan power at full load, % of the compressor power
    double minCondensing = 25;
    IplvAirFlow airFlow = IplvAirFlow::MaximumCop;
    double minDifference = 10;    // "Minimum Delta T": condensing at least this above ambient
    double degradation = 0.9;     // cycling coefficient Cd
    bool automaticEvaporating = true;
    IplvChiller chiller = IplvChiller::PlateExchanger;
    double waterLeaving = 7;
    double waterReturn = 12;
    double waterPressureDrop = 50;  // kPa
};

// The evaporating temperatures "Automatic" gives: leaving water minus an approach that depends
// on the refrigerant (R407C, R410A, R134a), else, and for a rooftop unit, `evaporating100`.
std::array<double, 4> IplvAutomaticEvaporating(int refrigerantNumber, IplvChiller chiller, double waterLeaving,
                                               double evaporating100);

// The power (kW) of the chilled-water pump for a cooling capacity (kW): the water flow of the
// temperature difference, its hydraulic power at the pressure drop and a pump efficiency that
// grows with that power. 0 when it cannot be computed.
struct IplvPump {
    double flow = 0;             // m³/s
    double hydraulic = 0;        // W
    double efficiency = 0;
    double power = 0;            // kW
};
IplvPump IplvPumpPower(double capacity, double waterLeaving, double waterReturn, double pressureDropKPa);

// Cycling degradation of an efficiency at a load factor (running share of the time), with the
// load factor limited to 0 … 1.
double IplvDegrade(double efficiency, double loadFactor, double cd);

inline constexpr int kIplvRows = 19;

// One of the four points as the command line and the case log see it.
struct IplvPoint {
    double load = 0;          // share of the full-load capacity
    double ambient = 0;
    double evaporating = 0;
    double capacity = 0;      // kW delivered while running (between two steps, their time-weighted mean)
    double power = 0;         // kW drawn while running, pump included
    double eer = 0;           // the declared efficiency of the point (degraded when it cycles)
    bool shortOfCapacity = false;  // the chiller cannot meet the point's share of full load
    double speed = 0;         // Hz, the speed of a variable-speed single compressor; 0 otherwise
    int status = 0;           // of the point's rating (a single compressor); negative: not rated
};

struct IplvResult {
    // 0, or the first negative status met (the result is then not shown).
    int status = 0;
    // Why nothing was computed (bad input, Model 1 out of envelope); empty when it ran.
    std::string refusal;
    // Messages the window shows in a box (warnings and errors met while computing).
    std::vector<std::string> messages;
    // The result table: row 0 the column headers, column 0 the row captions, 19 rows; 5 columns
    // for a single compressor, 8 for several.
    std::vector<std::vector<std::string>> grid;
    std::array<IplvPoint, 4> points{};
    double weighted = 0;          // the weighted result (0 when not computed)
    std::array<double, 4> weights{};
    std::string resultName;
    std::string label;            // what the result label shows
    bool labelIsError = false;    // shown in red
    double fullLoadCapacity = 0;
    double fanPower = 0;          // at full load, kW
    double pumpPower = 0;         // kW
    double ratingA = 0;           // condenser rating of circuit A (or of the only condenser), kW/K
    double ratingB = 0;           // of circuit B, 0 when there is none
    bool variableSpeed = false;   // a single variable-speed compressor: each point's speed is in its `speed`
    std::vector<std::string> log; // the calculation log, line by line
    bool computed() const { return refusal.empty(); }
};

// The result table of an arrangement with its captions and headers and no values.
std::vector<std::vector<std::string>> IplvEmptyGrid(IplvArrangement arrangement);

// Rates the chiller and reduces it to the weighted figure. The compressors are rated on the study's
// own copies at full load and nominal speed, at copies of the input's record; the catalogue models
// stay untouched. A single variable-speed compressor runs at each part-load point at the lowest
// speed (1 Hz steps down from its nominal speed) that meets the point's share of the full-load
// capacity within its speed range and envelope, and cycles at its lowest speed below that.
IplvResult CalculateIplv(const IplvInput& input);

// The compressors of a circuit that count: from the first, up to the first "None".
std::vector<TComp*> IplvCircuit(const std::array<TComp*, 3>& boxes, IplvArrangement arrangement);

}  // namespace tavrel
