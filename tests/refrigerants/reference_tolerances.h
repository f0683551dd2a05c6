// Tolerances of the property tests against the reference values (CoolProp 8.0.1dev HEOS), as
// suggested with the reference set: one set for the pure fluids, one for every blend.
#pragma once

namespace tavrel::reference {

// Pressure and volume relative; temperature (K), enthalpy (kJ/kg), entropy (kJ/(kg K)) absolute.
struct Tolerances {
    double pressure, temperature, enthalpy, entropy, volume, criticalT, criticalP;
};

// Pure fluids: the same equations, so only rounding separates them.
inline constexpr Tolerances kPureTolerances{5e-4, 0.05, 0.1, 1e-3, 5e-4, 0.05, 5e-4};
// Blends: the multi-fluid model with the published binary parameters.
inline constexpr Tolerances kBlendTolerances{1e-3, 0.1, 0.2, 1e-3, 2e-3, 0.1, 1e-3};

}  // namespace tavrel::reference
