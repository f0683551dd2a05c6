// Tsepr: the seasonal energy performance ratio (SEPR) of a refrigeration condensing unit by the
// bin method of EN 13215, at low temperature (evaporating −35 °C) or medium temperature
// (evaporating −10 °C). The unit is rated at the ambient points A, B, C and D (32, 25, 15 and
// 5 °C) and at 43 °C (point E); the load line follows from the capacity at A; part-load COPs are
// degraded by a cycling coefficient; the COP is interpolated over 58 one-kelvin ambient bins from
// −19 to 38 °C and weighted with the annual hours of each bin. Units below a capacity threshold
// at A are rated by their COP at A.
#pragma once

#include "core/conditions.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tavrel {

class TCModel;
class Tunit;

// The constants of one temperature level.
struct SeprLevel {
    double evaporating;  // °C
    double smallUnit;    // kW: a capacity at A below it makes a small unit
    double intercept;    // of the load line
    double slope;
};
const SeprLevel& SeprLevelOf(bool lowTemperature);

inline constexpr int kSeprBins = 58;
inline constexpr int kSeprFirstBin = -19;  // °C
// Annual hours of the bins −19 … 38 °C (they sum to 8760 h).
const std::array<double, kSeprBins>& SeprBinHours();

// The part-load ratio of the load line at an ambient temperature: 1 from 32 °C up, falling
// linearly to the intercept at 5 °C and held there below.
double SeprPartLoadRatio(double ambient, bool lowTemperature);

// One bin of the method.
struct SeprBin {
    int temperature = 0;       // °C
    double hours = 0;          // h per year
    double load = 0;           // kW
    double cop = 0;            // the interpolated COP
    double demand = 0;         // kWh: hours × load
    double electricity = 0;    // kWh: demand ÷ COP
};

// The SEPR from the capacities (kW) and COPs at points A, B, C and D (index 0..3) with a
// degradation coefficient. `ok` is false when a capacity or COP is not a positive number or the
// annual electricity is not; the SEPR is then 0.
struct SeprOutcome {
    bool ok = false;
    double sepr = 0;
    double annualDemand = 0;       // kWh per year
    double annualElectricity = 0;  // kWh per year
    std::array<double, 4> load{};          // at the nominal temperatures of A..D
    std::array<double, 4> capacityRatio{};
    std::array<double, 4> partLoadCop{};   // COP′; A is never degraded
    std::vector<SeprBin> bins;
};
SeprOutcome ComputeSepr(const std::array<double, 4>& capacity, const std::array<double, 4>& cop,
                        bool lowTemperature, double degradation);

class Tsepr {
public:
    Tsepr();

    // Rates the unit at the ErP points of a temperature level and fills every field. Returns the
    // SEPR (the COP at A for a small unit), or the negative status of a rating that failed.
    double Evaluate(Tunit& unit, bool lowTemperature);
    // The same for any model rated in product mode 1; `variableByData` stands for the data's own
    // mark of a variable-capacity compressor.
    double EvaluateModel(TCModel& unit, bool variableByData, bool lowTemperature);

    // The bins of the last evaluation (empty for a small unit or a failed evaluation).
    const SeprOutcome& outcome() const { return outcome_; }

    TConditions conditions;
    std::array<double, 5> nominalAmbients{32, 25, 15, 5, 43};
    TCModel* unit = nullptr;  // of the last evaluation; not owned
    double evaporatingTemperature = -10.0;
    double annualElectricity = 0.0;
    double result = 0.0;
    std::array<double, 5> capacity{}, power{}, cop{};
    std::array<double, 5> ratedAmbients{32, 25, 15, 5, 43};
    double degradation = 0.25;
    bool smallUnit = false;
    bool variableCapacity = false;
    std::int32_t status = 0;

private:
    SeprOutcome outcome_;
};

}  // namespace tavrel
