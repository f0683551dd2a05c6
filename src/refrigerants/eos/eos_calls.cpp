#include "refrigerants/eos/eos_calls.h"

#include "refrigerants/eos/pure_fluid_model.h"

#include <cmath>

namespace tavrel::props::eos {

namespace {
constexpr double kKelvin = 273.15;
constexpr double kPaPerBar = 1e5;

bool done(double value, double& out) {
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}
}  // namespace

bool dewPressure(const FluidModel& model, double t, double& p) {
    SaturationState s;
    return model.dewAtTemperature(t + kKelvin, s) && done(s.p / kPaPerBar, p);
}

bool bubblePressure(const FluidModel& model, double t, double& p) {
    SaturationState s;
    return model.bubbleAtTemperature(t + kKelvin, s) && done(s.p / kPaPerBar, p);
}

bool dewTemperature(const FluidModel& model, double p, double& t) {
    SaturationState s;
    return model.dewAtPressure(p * kPaPerBar, s) && done(s.T - kKelvin, t);
}

bool bubbleTemperature(const FluidModel& model, double p, double& t) {
    SaturationState s;
    return model.bubbleAtPressure(p * kPaPerBar, s) && done(s.T - kKelvin, t);
}

bool liquidEnthalpy(const FluidModel& model, double t, double& h) {
    SaturationState s;
    if (!model.bubbleAtTemperature(t + kKelvin, s)) return false;
    return done(model.enthalpy(s.T, s.rhoLiquid) / 1000.0, h);
}

bool liquidEnthalpyAt(const FluidModel& model, double p, double t, double& h) {
    double rho = 0.0;
    const double T = t + kKelvin;
    if (!model.density(T, p * kPaPerBar, Phase::Liquid, rho)) return false;
    return done(model.enthalpy(T, rho) / 1000.0, h);
}

// The density at (T, p) on a branch, from a hint where the model can use one.
static bool densityAt(const FluidModel& model, double T, double P, Phase phase, double* hint, double& rho) {
    const bool ok = hint && *hint > 0.0 ? model.densityFrom(T, P, phase, *hint, rho) : model.density(T, P, phase, rho);
    if (ok && hint) *hint = rho;
    return ok;
}

// h (kJ/kg) and s (kJ/(kg K)) at (T, rho).
static void caloricAt(const FluidModel& model, double T, double rho, double& h, double& s) {
    model.caloric(T, rho, h, s);
    h /= 1000.0;
    s /= 1000.0;
}

bool vapourState(const FluidModel& model, double p, double t, double& h, double& s, double& v, double* densityHint) {
    double rho = 0.0;
    const double T = t + kKelvin;
    if (!densityAt(model, T, p * kPaPerBar, Phase::Vapour, densityHint, rho)) return false;
    double hh, ss;
    caloricAt(model, T, rho, hh, ss);
    const double vv = 1.0 / rho;
    if (!std::isfinite(hh) || !std::isfinite(ss) || !std::isfinite(vv)) return false;
    h = hh;
    s = ss;
    v = vv;
    return true;
}

bool liquidEnthalpyNear(const FluidModel& model, double p, double t, double& h, double& densityHint) {
    double rho = 0.0;
    const double T = t + kKelvin;
    if (!densityAt(model, T, p * kPaPerBar, Phase::Liquid, &densityHint, rho)) return false;
    return done(model.enthalpy(T, rho) / 1000.0, h);
}

bool vapourEnthalpy(const FluidModel& model, double p, double t, double& h) {
    double rho = 0.0;
    const double T = t + kKelvin;
    return model.density(T, p * kPaPerBar, Phase::Vapour, rho) && done(model.enthalpy(T, rho) / 1000.0, h);
}

bool vapourVolume(const FluidModel& model, double p, double t, double& v) {
    double rho = 0.0;
    return model.density(t + kKelvin, p * kPaPerBar, Phase::Vapour, rho) && done(1.0 / rho, v);
}

bool vapourEntropy(const FluidModel& model, double p, double t, double& s) {
    double rho = 0.0;
    const double T = t + kKelvin;
    return model.density(T, p * kPaPerBar, Phase::Vapour, rho) && done(model.entropy(T, rho) / 1000.0, s);
}

}  // namespace tavrel::props::eos
