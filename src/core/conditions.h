// TConditions: one complete operating point. A plain record, copied by value into every
// calculation, so a model, a table or a study can change its copy without touching the user's.
// All values SI: °C, K (differences), bar absolute, kW.
#pragma once

#include <cstdint>

namespace tavrel {

class IniFile;

struct TConditions {
    double subcooling = 0.0;             // liquid subcooling at the condenser outlet, K
    double returnGasTemp = 25.0;         // suction gas return temperature at the compressor inlet
    double superheat = 20.0;             // superheat at the compressor inlet, K
    double usefulSuperheat = 20.0;       // part of the superheat made in the evaporator, K
    double evapTemp = -10.0;             // evaporating temperature (dew, or mean at mid point)
    double condTemp = 30.0;              // condensing temperature (dew, or mean at mid point)
    double capacity = 20.0;              // required capacity, kW
    double liquidTemp = 0.0;             // liquid temperature at the expansion device
    double ambientTemp = 32.0;           // ambient (air-on) temperature of condensing units
    double satDischargeTemp = 30.0;      // saturated discharge temperature at the compressor
    double satSuctionTemp = -10.0;       // saturated suction temperature at the compressor
    double compSubcooling = 0.0;         // subcooling seen by the compressor side, K
    double suctionLineDrop = 0.0;        // suction line loss as a saturation temperature drop, K
    double dischargeLineDrop = 0.0;      // discharge line loss as a saturation temperature rise, K
    double liquidLineRise = 0.0;         // liquid line temperature rise before the economiser, K
    float valveSystemDrop = 1.5f;        // system pressure drop outside the valve, bar
    float valveComponentDrop = 0.1f;     // pressure drop of further components, bar
    float valveMinDiff = 0.15f;          // minimum pressure differential, bar
    double usefulSuperheatFactor = 1.0;  // capacity factor from useful superheat, never below 1
    double gasCoolerOutletTemp = 30.0;   // gas-cooler outlet temperature (transcritical CO2)
    double nightLoadPercent = 66.7;      // night load of the seasonal studies, % of the day load
    double condPressure = 30.0;          // condensing pressure
    double evapPressure = 0.0;           // evaporating pressure (computed)
    double suctionPressure = 0.0;        // pressure at the compressor suction (computed)
    double dischargePressure = 30.0;     // pressure at the compressor discharge
    float demand = 0.0f;                 // demand value of the seasonal studies
    float minAmbient = -18.0f;           // minimum ambient temperature of the seasonal studies
    float speedHz = 50.0f;               // compressor speed, Hz
    std::int32_t loadingPercent = 100;   // capacity loading, %
    double economiserSubcooling = 5.0;   // liquid subcooling leaving the economiser, K
    double economiserApproach = 5.0;     // economiser approach to the intermediate saturation, K
    double economiserLiquidTemp = 0.0;   // liquid temperature leaving the economiser, °C
    double injectionSuperheat = 5.0;     // superheat above the intermediate saturation, K
    float totalNetCapacity = 40.0f;      // total capacity of a network of condensing units, kW
    float baseLoad = 0.0f;               // base load of the network
    float hpWaterOutTemp = 30.0f;        // heat pump water outlet temperature
    float hpSourceInTemp = -10.0f;       // heat pump source inlet (brine inlet or air on)
    std::int32_t capacitySteps = 2;      // capacity steps of a pack or network
    std::int32_t numNetUnits = 4;        // number of network units
    std::int32_t netKind = 2;            // kind of network
    std::int32_t number = 1;             // number of compressors (packs)
    std::int32_t injectionKind = 0;      // 0 automatic, 1 constant liquid temperature, 2 constant subcooling
    std::int32_t condAsPressure = 0;     // the condensing condition is condPressure
    std::int32_t evapAsPressure = 0;     // the evaporating condition is evapPressure
    bool useReturnGas = false;           // the suction state is returnGasTemp (superheat derived)
    bool advanced = false;               // line losses and useful superheat count (system rating)
    bool liquidAsTemp = false;           // the liquid state is liquidTemp (subcooling derived)
    bool useAll = true;                  // all superheat counts as useful
    bool useBase = true;                 // the network uses a base unit
    bool invalid = false;                // the last completion failed
    char ratingPoint = 'D';              // 'D' dew point, 'M' mid point (blends with glide)

    bool operator==(const TConditions&) const = default;
};

// Clears the system rating (line losses, useful superheat) and rederives the suction state.
void ResetDerived(TConditions& c);

// Applies rating preset 1..10 of the EN (en = true) or AHRI (en = false) standard: zeroes the
// subcooling, resets the system rating, clears the pressure and liquid-temperature entries and sets
// superheat or return gas (and for some presets subcooling, gas-cooler or liquid temperature).
void ApplyRatingPreset(int preset, bool en, TConditions& c);

// The section "settings" of a settings or project file. Numeric values are stored × 100 as
// integers. Missing keys and text that is not a number take their defaults.
void ReadConditions(const IniFile& ini, TConditions& c);
void WriteConditions(IniFile& ini, const TConditions& c);

// Degrees Fahrenheit to Celsius, and a Fahrenheit difference to kelvin.
constexpr double FahrenheitToCelsius(double f) { return (f - 32.0) * 5.0 / 9.0; }
constexpr double FahrenheitDifference(double df) { return df * 5.0 / 9.0; }

}  // namespace tavrel
