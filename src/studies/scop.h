// The seasonal coefficient of performance in heating (SCOPon) of a heat pump by the bin method of
// EN 14825: the heat pump is rated at the part-load test points A to F of a reference heating
// season (or its declared values at those points are given), capacity and efficiency are
// interpolated over the season's 1 K bins, and any shortfall is covered by an electric backup
// heater. The result holds the points, the bins, SCOPon and the share of direct heating.
#pragma once

#include "core/conditions.h"
#include "core/workbook.h"
#include "studies/scop_climates.h"

#include <array>
#include <string>
#include <vector>

namespace tavrel {

class THeatPump;

// A declared test point: capacity (kW) and COP.
struct ScopDeclaredPoint {
    double capacity = 0;
    double cop = 0;
};

struct ScopInput {
    ScopClimate climate = ScopClimate::Average;
    ScopApplication application = ScopApplication::High;
    bool variableOutlet = false;
    // Load mode: the design load is given and the bivalent temperature follows from it. Bivalent
    // mode: the design load follows from the capacity at the bivalent temperature. Variable-speed
    // heat pumps are always in the load mode.
    bool byDesignLoad = false;
    double designLoad = 11.45;  // kW
    double bivalent = 2;        // °C
    double cc = 0.9;            // cycling coefficient, 0.9 to 1

    // A heat pump of the catalogue, rated on the study's own copy at copies of `conditions`
    // (product mode 7 for a water or brine source, 8 for air), never changed: fixed-speed ones at
    // full load, variable-speed ones matched to the load at every point.
    THeatPump* heatPump = nullptr;
    TConditions conditions;

    // Without a heat pump: the declared points A to E (and F at the bivalent temperature), the
    // operating limit, and both the design load and the bivalent temperature as given. Without F
    // (or for variable speed) the bins are interpolated between A to E alone.
    std::array<ScopDeclaredPoint, kScopPoints> declared{};
    bool declaredF = false;
    double tol = -10;  // °C
    bool variableSpeed = false;
};

// Statuses of the study.
namespace scop_status {
inline constexpr int kBadInput = -1;       // input out of range; `error` says which
inline constexpr int kFailsAtBivalent = -2;  // the heat pump cannot be rated at the bivalent temperature
inline constexpr int kBadTol = -3;         // no operable outdoor temperature between 15 and −25 °C
inline constexpr int kNoDesignLoad = -4;   // the design load is not positive
inline constexpr int kPointFailed = 1;     // a test point could not be rated; it counts as 0
}  // namespace scop_status

struct ScopPoint {
    bool used = false;        // F is not used for variable speed (nor when not declared)
    double temperature = 0;   // outdoor, °C
    double plr = 0;           // part-load ratio; above 1 shown as "N/A" but still calculated
    double load = 0;          // Ph, kW
    double source = 0;        // source inlet, °C: the outdoor temperature for air, 0 for brine
    double waterOut = 0;      // °C
    int status = 0;           // of the rating; negative: failed, the point counts as 0
    double capacity = 0;      // declared capacity, kW
    double cop = 0;           // declared COP
    double power = 0;         // kW
    double speed = 0;         // variable speed: the speed matched to the load
    double cr = 0;            // capacity ratio, at most 1
    double copBin = 0;        // the COP degraded for cycling
    double cap = 0;           // the part-load capacity, kW
};

struct ScopBin {
    int temperature = 0;
    int hours = 0;
    double demand = 0;    // kW
    double capacity = 0;  // kW
    double backup = 0;    // kW, the demand the heat pump does not cover
    double cop = 0;
    double heat = 0;      // kWh
    double power = 0;     // kWh
    double net = 0;       // kWh
};

struct ScopResult {
    int status = 0;
    std::string error;               // why nothing (or not everything) was computed
    std::vector<std::string> notes;  // said in the log after the inputs
    bool variableSpeed = false;
    int productMode = 0;
    double designLoad = 0;  // kW
    double tbiv = 0;        // °C
    double tol = 0;         // °C
    bool calculated = false;  // the points are complete and the bins computed
    std::array<ScopPoint, kScopPoints> points{};
    std::array<ScopBin, kScopBins> bins{};
    double heatSum = 0, powerSum = 0, netSum = 0;  // kWh
    double backupEnergy = 0;                       // kWh
    double directShare = 0;                        // %
    double scopOn = 0;
};

// Rates the heat pump on a copy (or takes the declared points) and works the season through.
ScopResult CalculateScop(const ScopInput& input);

// The part-load ratio at an outdoor temperature.
double ScopPartLoadRatio(double outdoor, double designTemperature);

// The operating limit of a heat pump: the lowest outdoor temperature (down to −29 °C) at which it
// can be operated at the outlet the study rates it at; false when no temperature from 15 to
// −25 °C can be operated.
bool ScopOperatingLimit(const THeatPump& heatPump, ScopClimate climate, ScopApplication application,
                        bool variableOutlet, double& tol);

// The bivalent temperature where the load line meets the declared capacities of A to D.
double ScopBivalentFromLoad(const std::array<ScopPoint, kScopPoints>& points);

// Capacity (`cap` true) or COPbin of the points at an outdoor temperature, by the bin method's
// choice of neighbouring points.
double ScopValueAt(const ScopResult& r, double outdoor, bool cap);

// The tab-separated bin log; `model` names the heat pump.
std::string ScopLogText(const ScopInput& input, const ScopResult& result, const std::string& model);
// The same log as a workbook: the lines naming the heat pump and climate above the frozen caption
// line, every figure a number in the notation the text shows.
Workbook ScopLogWorkbook(const ScopInput& input, const ScopResult& result, const std::string& model);

}  // namespace tavrel
