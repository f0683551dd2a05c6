// Phase equilibrium of a mixture of fixed bulk composition: bubble and dew points at a given
// temperature or pressure, with the incipient phase's composition, and the critical point.
#pragma once

#include "refrigerants/mixture/mixture_model.h"

namespace tavrel::props::mixture {

enum class SaturationKind { BubbleAtTemperature, DewAtTemperature, BubbleAtPressure, DewAtPressure };

// A converged bubble or dew point. The bulk phase has the bulk composition (the liquid at a
// bubble point, the vapour at a dew point); the incipient phase is the other one.
struct SaturationResult {
    double T = 0.0, p = 0.0;                       // K, Pa
    double rhoBulk = 0.0, rhoIncipient = 0.0;      // mol/m3
    Composition incipient{};                       // mole fractions of the incipient phase
};

// Solves for the bubble or dew point of the bulk composition z at the given temperature (K) or
// pressure (Pa): starting values from the components' ancillary equations (Raoult's law),
// a few successive substitutions, then Newton's method on the fugacity equalities in
// (ln rho', ln rho'', ln x_i[, ln T]); near the critical point by continuation from an easier
// state. Tc is an estimate of the mixture's critical temperature (K) used to choose that state.
// False when the iteration does not converge or only finds the trivial solution.
bool solveSaturation(const MixtureModel& model, const double* z, SaturationKind kind, double spec, double Tc,
                     SaturationResult& out);
// The same, starting Newton's method from a solution of the same kind at a nearby state (a step
// along the bubble or dew line); falls back to the starting values above when that fails.
bool solveSaturationFrom(const MixtureModel& model, const double* z, SaturationKind kind, double spec, double Tc,
                         const SaturationResult& start, SaturationResult& out);

// The critical point of the composition z by the criticality conditions of Heidemann and Khalil
// (AIChE J. 26 (1980) 769): the smallest eigenvalue of n d ln f_i / d n_j at constant T, V and
// the cubic form along its eigenvector both vanish. T in K, rho in mol/m3, p in Pa.
struct CriticalPoint {
    double T = 0.0, rho = 0.0, p = 0.0;
};
bool findCriticalPoint(const MixtureModel& model, const double* z, CriticalPoint& out);

}  // namespace tavrel::props::mixture
