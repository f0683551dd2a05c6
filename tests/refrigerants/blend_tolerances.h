// Tolerances of the property tests against the reference values (CoolProp 8.0.1dev HEOS): those
// suggested with the reference set, and, for the blends whose pairs have fitted reducing
// parameters (see mixture_data.cpp), the largest deviations from their whole reference set,
// rounded up (MixtureFit.DISABLED_ReportDeviations prints them).
#pragma once

#include <string>

namespace tavrel::reference {

// Pressure and volume relative; temperature (K), enthalpy (kJ/kg), entropy (kJ/(kg K)) absolute.
struct Tolerances {
    double pressure, temperature, enthalpy, entropy, volume, criticalT, criticalP;
};

// Pure fluids: the same equations, so only rounding separates them.
inline constexpr Tolerances kPureTolerances{5e-4, 0.05, 0.1, 1e-3, 5e-4, 0.05, 5e-4};
// Blends with a complete published mixture model.
inline constexpr Tolerances kBlendTolerances{1e-3, 0.1, 0.2, 1e-3, 2e-3, 0.1, 1e-3};

inline Tolerances blendTolerances(const std::string& blend) {
    if (blend == "R448A") return {1e-3, 0.1, 0.2, 1e-3, 1.5e-3, 0.15, 2.5e-3};
    if (blend == "R449A") return {1e-3, 0.1, 0.2, 1e-3, 1e-3, 0.1, 1.5e-3};
    if (blend == "R450A") return {1.5e-3, 0.1, 0.5, 1.5e-3, 5e-3, 1.6, 2.5e-2};
    if (blend == "R513A") return {1e-3, 0.1, 0.3, 1e-3, 3.5e-3, 0.4, 4.5e-3};
    return kBlendTolerances;
}

}  // namespace tavrel::reference
