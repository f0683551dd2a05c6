// Coefficients of a multiparameter Helmholtz-energy equation of state of one pure fluid,
// as published. The reduced Helmholtz energy is alpha = alpha0(tau, delta) + alphar(tau, delta)
// with tau = Tr / T and delta = rho / rhor (molar density).
#pragma once

#include <string_view>
#include <vector>

namespace tavrel::props {

// Ideal-gas part alpha0. Every published form used by the catalogued fluids:
//   ln(delta) + a1 + a2*tau                       (lead)
// + logTau * ln(tau)
// + sum n * tau^t                                 (power)
// + sum n * ln(c + d*exp(theta*tau))              (Planck-Einstein, generalized; the usual
//                                                  n*ln(1 - exp(-v*tau)) is c = 1, d = -1, theta = -v)
// + cp0 given as sum c * T^t (cp0/R), integrated from T0 (used where a publication gives cp0
//   instead of alpha0; Tc is the temperature that defines tau for these terms; the -ln(tau)
//   that the integration of a cp0 term brings is not part of it: it comes separately as
//   logTau = -1, as the data of R22 and R143a have it)
// + cp0 in the Aly-Lee form (cp0/R = A + B*((C/T)/sinh(C/T))^2 + D*((E/T)/cosh(E/T))^2).
// The constants a1 and a2 only fix the reference state, which the property layer resets.
struct IdealPowerTerm { double n, t; };
struct IdealPlanckEinsteinTerm { double n, theta, c, d; };
struct Cp0PolyTerm { double c, t; };
struct IdealGasPart {
    double a1 = 0.0, a2 = 0.0;
    double logTau = 0.0;
    std::vector<IdealPowerTerm> power;
    std::vector<IdealPlanckEinsteinTerm> planckEinstein;
    std::vector<Cp0PolyTerm> cp0Poly;
    double cp0Tc = 0.0, cp0T0 = 0.0;  // K, for cp0Poly and the Aly-Lee terms
    bool hasAlyLee = false;
    double alyLeeA = 0.0, alyLeeB = 0.0, alyLeeC = 0.0, alyLeeD = 0.0, alyLeeE = 0.0;
};

// Residual part alphar: every term has the factor n * delta^d * tau^t times
//   power/exponential: exp(-g * delta^l) where l > 0 (no exponential where l == 0; g is 1
//                      unless the publication says otherwise)
//   Lemmon-Jacobsen:   exp(-delta^l) * exp(-tau^m)
//   Gaussian:          exp(-eta*(delta - epsilon)^2 - beta*(tau - gamma)^2)
//   Gao "B" form:      exp(eta*(delta - epsilon)^2 + 1/(beta*(tau - gamma)^2 + b))
// and the non-analytic critical terms of Span and Wagner:
//   n * Delta^b * delta * psi, Delta = theta^2 + B*((delta-1)^2)^a,
//   theta = (1 - tau) + A*((delta-1)^2)^(1/(2*beta)), psi = exp(-C*(delta-1)^2 - D*(tau-1)^2)
struct PowerTerm { double n, d, t, l, g = 1.0; };
struct LemmonTerm { double n, d, t, l, m; };
struct GaussianTerm { double n, d, t, eta, epsilon, beta, gamma; };
struct GaoBTerm { double n, d, t, eta, epsilon, beta, gamma, b; };
struct NonAnalyticTerm { double n, a, b, beta, A, B, C, D; };
struct ResidualPart {
    std::vector<PowerTerm> power;
    std::vector<LemmonTerm> lemmon;
    std::vector<GaussianTerm> gaussian;
    std::vector<GaoBTerm> gaoB;
    std::vector<NonAnalyticTerm> nonAnalytic;
};

// Ancillary equations: starting values for saturation, theta = 1 - T/Tr.
//   LogTauR: ln(y/yr) = (Tr/T) * sum n*theta^t
//   Log:     ln(y/yr) = sum n*theta^t
//   Ratio:   y/yr - 1 = sum n*theta^t
struct Ancillary {
    enum class Form { LogTauR, Log, Ratio };
    Form form = Form::LogTauR;
    double Tr = 0.0;  // K
    double yr = 0.0;  // Pa for pressure, mol/m3 for densities
    std::vector<double> n, t;
};

// One pure fluid: its equation and the publication it was transcribed from.
struct PureFluidData {
    std::string_view name;        // catalogue name: "R134a", "R744", "R1234ze(E)"
    std::string_view source;      // the publication of the equation of state
    double molarMass = 0.0;       // kg/mol
    double gasConstant = 8.314462618;  // J/(mol K), as used by the publication
    double Tr = 0.0, rhor = 0.0;  // reducing temperature (K) and molar density (mol/m3)
    double Tc = 0.0, pc = 0.0, rhoc = 0.0;  // critical point: K, Pa, mol/m3
    double Ttriple = 0.0, ptriple = 0.0;    // K, Pa
    double Tmax = 0.0, pmax = 0.0;          // validity limits of the equation: K, Pa
    IdealGasPart ideal;
    ResidualPart residual;
    Ancillary pSat, rhoLSat, rhoVSat;
};

}  // namespace tavrel::props
