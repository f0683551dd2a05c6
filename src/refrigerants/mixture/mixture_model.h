// MixtureModel: the multi-fluid (Kunz-Wagner / GERG-2008 type) Helmholtz energy of a mixture of
// pure fluids: composition-dependent reducing functions, the pure fluids' residual parts at the
// mixture's reduced state, and binary departure functions. Molar SI units throughout
// (K, Pa, mol/m3, J/mol). Compositions are mole fractions, one per component.
#pragma once

#include "refrigerants/eos/fluid_model.h"
#include "refrigerants/eos/helmholtz_data.h"
#include "refrigerants/mixture/mixture_data.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace tavrel::props::mixture {

inline constexpr std::size_t kMaxComponents = 6;
using Composition = std::array<double, kMaxComponents>;

// The molar gas constant of the mixture model (CODATA 2018), J/(mol K).
inline constexpr double kGasConstant = 8.31446261815324;

// The residual Helmholtz energy of the mixture at one state with the usual derivatives:
// a = alphar, d = delta*dalphar/ddelta, t = tau*dalphar/dtau, dd = delta^2*d2alphar/ddelta2.
struct ResidualState {
    double Tr = 0.0, vr = 0.0;  // reducing temperature (K) and molar volume (m3/mol)
    double tau = 0.0, delta = 0.0;
    double a = 0.0, d = 0.0, t = 0.0, dd = 0.0;
};

class MixtureModel {
public:
    MixtureModel() = default;

    // Sets the model up for these pure fluids (at most kMaxComponents, no repeats), with the
    // interaction parameters of every pair. False, with the reason in error, when a fluid is
    // missing or a pair has no parameters.
    bool build(const std::vector<const PureFluidData*>& fluids, std::string& error);

    std::size_t size() const { return n_; }
    // True when every pair's published model is complete here (see BinaryPair::incomplete).
    bool complete() const;
    const PureFluidData& fluid(std::size_t i) const { return *fluids_[i]; }
    const BinaryPair& pair(std::size_t i, std::size_t j) const { return pairs_[i][j]; }

    // Mole fractions from mass fractions (any positive scale) and the mean molar mass, kg/mol.
    Composition moleFractions(const double* massFractions) const;
    double molarMass(const double* x) const;

    // Reducing temperature (K) and molar volume (m3/mol) at x, and their derivatives with
    // respect to each mole fraction taken as independent (either pointer may be null).
    void reducing(const double* x, double& Tr, double& vr, double* dTr, double* dvr) const;

    // Residual part at (T, rho) for the composition x (normalized here). When muRes is not
    // null it receives d(n alphar)/dn_i at constant T, V for every component.
    bool residual(double T, double rho, const double* x, ResidualState& s, double* muRes) const;

    double pressure(double T, double rho, const double* x) const;
    // ln of the fugacity of each component (Pa) and the pressure, at (T, rho, x):
    // ln f_i = ln(x_i rho R T) + d(n alphar)/dn_i. x is used as given in the ideal term and
    // normalized in the residual one.
    bool lnFugacities(double T, double rho, const double* x, double* lnf, double& p) const;

    // Density (mol/m3) at (T, p) on the liquid or the vapour branch. guess (mol/m3) is an
    // optional starting value, 0 for none. False when the branch has no root at (T, p).
    bool density(double T, double p, const double* x, Phase phase, double guess, double& rho) const;

    // Enthalpy (J/mol) and entropy (J/(mol K)) without reference-state constants.
    double enthalpy(double T, double rho, const double* x) const;
    double entropy(double T, double rho, const double* x) const;
    // Both at once (one evaluation of each part); false when the state cannot be evaluated.
    bool caloric(double T, double rho, const double* x, double& h, double& s) const;

    // Starting values from the pure fluids' ancillary equations: the saturation pressure of
    // component i at T (Pa; extrapolated in ln p versus 1/T above its critical temperature) and
    // its saturated-liquid density (mol/m3; the critical density above the critical temperature).
    double componentSaturationPressure(std::size_t i, double T) const;
    double componentLiquidDensity(std::size_t i, double T) const;
    // The ideal-solution estimate of the liquid density of x at T, mol/m3.
    double liquidDensityEstimate(double T, const double* x) const;

private:
    // Sets the interaction parameters of components i and j (given for the order fluid i, fluid j).
    void setPair(std::size_t i, std::size_t j, const BinaryPair& p);

    struct PairTerms {
        double cT = 0.0, cV = 0.0;            // 2 beta gamma Y_ij
        double beta2T = 1.0, beta2V = 1.0;    // beta^2
        double F = 0.0;
        const DepartureFunction* departure = nullptr;
    };

    std::size_t n_ = 0;
    std::array<const PureFluidData*, kMaxComponents> fluids_{};
    std::array<double, kMaxComponents> Tc_{}, vc_{};  // components' reducing T (K) and volume (m3/mol)
    std::array<std::array<PairTerms, kMaxComponents>, kMaxComponents> terms_{};
    std::array<std::array<BinaryPair, kMaxComponents>, kMaxComponents> pairs_{};
};

}  // namespace tavrel::props::mixture
