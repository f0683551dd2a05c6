// FluidModel: the equation-of-state level of one refrigerant, pure or blended, in SI
// (K, Pa, kg/m3, J/kg, J/(kg K)). The fast tables and Trefrigerant stand on it.
// Enthalpy and entropy are on the IIR reference (h = 200 kJ/kg, s = 1 kJ/(kg K) for the
// saturated liquid at 0 °C; for a blend, the liquid at its bubble point at 0 °C).
// No operation throws or returns NaN: failure is a false return.
#pragma once

#include <string_view>

namespace tavrel::props {

enum class Phase { Liquid, Vapour };

// A saturated state: the temperature, the pressure, and the densities of the liquid and vapour
// in equilibrium (for a blend at a bubble point the liquid has the bulk composition and the
// vapour is the incipient phase; at a dew point the other way round).
struct SaturationState {
    double T = 0.0, p = 0.0;
    double rhoLiquid = 0.0, rhoVapour = 0.0;  // kg/m3
};

// What a run of saturation calls at neighbouring temperatures hands from one call to the next, so
// that each starts from its neighbour's solution: filled by the model after each success and used
// (when valid) by the next call. Opaque to callers.
struct SaturationHint {
    bool valid = false;
    double values[12] = {};
};

class FluidModel {
public:
    virtual ~FluidModel() = default;

    virtual std::string_view name() const = 0;
    virtual bool isBlend() const = 0;
    virtual double molarMass() const = 0;  // kg/mol
    // The critical point (a blend: where its bubble and dew curves meet).
    virtual double criticalTemperature() const = 0;  // K
    virtual double criticalPressure() const = 0;     // Pa
    // The lowest temperature the model is meant for (triple point or its stand-in), K.
    virtual double minimumTemperature() const = 0;

    // Saturation at a temperature or a pressure, on the bubble (liquid) or dew (vapour) line.
    virtual bool bubbleAtTemperature(double T, SaturationState& out) const = 0;
    virtual bool dewAtTemperature(double T, SaturationState& out) const = 0;
    virtual bool bubbleAtPressure(double p, SaturationState& out) const = 0;
    virtual bool dewAtPressure(double p, SaturationState& out) const = 0;
    // A bubble (or dew) point at T that may start from the hint of a neighbouring call and leaves
    // its own solution there; the same result as bubbleAtTemperature() (dewAtTemperature()).
    virtual bool saturationNear(bool bubble, double T, SaturationState& out, SaturationHint& hint) const {
        (void)hint;
        return bubble ? bubbleAtTemperature(T, out) : dewAtTemperature(T, out);
    }

    // Density at (T, p) on the given branch of the equation (the vapour branch may lie
    // slightly inside the two-phase region: the metastable continuation).
    virtual bool density(double T, double p, Phase phase, double& rho) const = 0;
    // Properties at (T, rho) of the bulk composition.
    virtual double pressure(double T, double rho) const = 0;
    virtual double enthalpy(double T, double rho) const = 0;
    virtual double entropy(double T, double rho) const = 0;

    // density() from a starting value (a neighbouring state's density), where the model can use
    // one.
    virtual bool densityFrom(double T, double p, Phase phase, double start, double& rho) const {
        (void)start;
        return density(T, p, phase, rho);
    }
    // Enthalpy and entropy together, J/kg and J/(kg K).
    virtual void caloric(double T, double rho, double& h, double& s) const {
        h = enthalpy(T, rho);
        s = entropy(T, rho);
    }
};

}  // namespace tavrel::props
