// Vapour injection: the economiser iteration of vapour-injection compressors. The rating itself,
// the mid-point iteration and the optimum discharge pressure of transcritical CO2 compressors
// are operations of TComp (comp.h).
#pragma once

namespace tavrel {

class Trefrigerant;

// What the economiser iteration needs: the discharge side, the credited subcooling, the
// economiser approach, the rating mass flow, the displacement and the injection volume ratio
// to reach.
struct EconomiserBalance {
    double dischargePressure = 0;  // bar
    double bubbleTemperature = 0;  // at the discharge pressure, °C
    double credited = 0;           // credited subcooling, K
    double approach = 5;           // liquid leaving minus intermediate saturation, K
    double massFlow = 0;           // rating mass flow, kg/s
    double displacement = 0;       // m3/s
    double volumeRatio = 0;        // the injection volume ratio to reach
};

// The injection volume ratio (m_i + m) v / V of a trial liquid temperature leaving the economiser.
double InjectionVolumeRatio(Trefrigerant& refrigerant, const EconomiserBalance& balance, double liquidLeaving);

// The liquid temperature leaving the economiser at which the injection volume ratio matches,
// searched in 0.1 K steps from `start`. It stops within 0.01 of the ratio, when the ratio
// crosses to the other side, or after 101 trials (the temperature after the last step).
// `trials` (when given) receives the number of trials made.
double EconomiserLiquidTemperature(Trefrigerant& refrigerant, const EconomiserBalance& balance, double start,
                                   int* trials = nullptr);

}  // namespace tavrel
