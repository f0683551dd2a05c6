// The property calls of the catalogue entry evaluated directly on the equations of state, in the
// catalogue's units (°C, bar absolute, kJ/kg, kJ/(kg K), m3/kg). The fast tables are checked
// against these. Each returns false on failure and then leaves the result alone.
#pragma once

#include "refrigerants/eos/fluid_model.h"

namespace tavrel::props::eos {

bool dewPressure(const FluidModel& model, double t, double& p);
bool bubblePressure(const FluidModel& model, double t, double& p);
bool dewTemperature(const FluidModel& model, double p, double& t);
bool bubbleTemperature(const FluidModel& model, double p, double& t);
// The saturated liquid at its bubble point at t.
bool liquidEnthalpy(const FluidModel& model, double t, double& h);
// The liquid (or, at or above the critical pressure, the dense fluid) at p and t.
bool liquidEnthalpyAt(const FluidModel& model, double p, double t, double& h);
// Vapour at p and t (on the metastable continuation a little below the dew point; the single
// phase above the critical point).
bool vapourEnthalpy(const FluidModel& model, double p, double t, double& h);
bool vapourVolume(const FluidModel& model, double p, double t, double& v);
bool vapourEntropy(const FluidModel& model, double p, double t, double& s);
// All three vapour properties at once. A positive densityHint (kg/m3, a neighbouring state's
// density) speeds up the density search; it receives this state's density.
bool vapourState(const FluidModel& model, double p, double t, double& h, double& s, double& v,
                 double* densityHint = nullptr);
// liquidEnthalpyAt with a density hint, as vapourState.
bool liquidEnthalpyNear(const FluidModel& model, double p, double t, double& h, double& densityHint);

}  // namespace tavrel::props::eos
