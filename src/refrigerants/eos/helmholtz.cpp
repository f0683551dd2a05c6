// Reduced Helmholtz energy of a pure fluid: every term form of helmholtz_data.h with its
// analytic first and second derivatives.
//
// Most terms are a product f(delta) * g(tau). For such a factor, with K1 = x f'(x) / f(x),
// x^2 f''(x) / f(x) = K1^2 - K1 + x dK1/dx; the code below writes each factor as its value,
// K1 and x dK1/dx and combines them.
#include "refrigerants/eos/helmholtz.h"

#include <cmath>

namespace tavrel::props {

namespace {

// The logarithmic derivatives of one factor: K1 = x f'/f and K2 = x^2 f''/f.
struct Factor {
    double k1 = 0.0, k2 = 0.0;
};

Factor factor(double k1, double xdk1) { return {k1, k1 * k1 - k1 + xdk1}; }

// Adds value * (1, K1d, K1t, K2d, K2t, K1d*K1t) to the sum.
void accumulate(HelmholtzDerivatives& sum, double value, Factor fd, Factor ft) {
    sum.a += value;
    sum.d += value * fd.k1;
    sum.t += value * ft.k1;
    sum.dd += value * fd.k2;
    sum.tt += value * ft.k2;
    sum.dt += value * fd.k1 * ft.k1;
}

void addPower(HelmholtzDerivatives& sum, const PowerTerm& term, double lnTau, double lnDelta) {
    double value = term.n * std::exp(term.d * lnDelta + term.t * lnTau);
    Factor fd;
    if (term.l > 0.0) {
        const double dl = std::exp(term.l * lnDelta);
        value *= std::exp(-term.g * dl);
        fd = factor(term.d - term.g * term.l * dl, -term.g * term.l * term.l * dl);
    } else {
        fd = factor(term.d, 0.0);
    }
    accumulate(sum, value, fd, factor(term.t, 0.0));
}

void addLemmon(HelmholtzDerivatives& sum, const LemmonTerm& term, double lnTau, double lnDelta) {
    double value = term.n * std::exp(term.d * lnDelta + term.t * lnTau);
    Factor fd = factor(term.d, 0.0), ft = factor(term.t, 0.0);
    if (term.l > 0.0) {
        const double dl = std::exp(term.l * lnDelta);
        value *= std::exp(-dl);
        fd = factor(term.d - term.l * dl, -term.l * term.l * dl);
    }
    if (term.m > 0.0) {
        const double tm = std::exp(term.m * lnTau);
        value *= std::exp(-tm);
        ft = factor(term.t - term.m * tm, -term.m * term.m * tm);
    }
    accumulate(sum, value, fd, ft);
}

void addGaussian(HelmholtzDerivatives& sum, const GaussianTerm& term, double tau, double delta, double lnTau,
                 double lnDelta) {
    const double dd = delta - term.epsilon, dt = tau - term.gamma;
    const double value =
        term.n * std::exp(term.d * lnDelta + term.t * lnTau - term.eta * dd * dd - term.beta * dt * dt);
    const Factor fd = factor(term.d - 2.0 * term.eta * delta * dd, -2.0 * term.eta * delta * (2.0 * delta - term.epsilon));
    const Factor ft = factor(term.t - 2.0 * term.beta * tau * dt, -2.0 * term.beta * tau * (2.0 * tau - term.gamma));
    accumulate(sum, value, fd, ft);
}

void addGaoB(HelmholtzDerivatives& sum, const GaoBTerm& term, double tau, double delta, double lnTau,
             double lnDelta) {
    const double dd = delta - term.epsilon, dt = tau - term.gamma;
    const double q = term.beta * dt * dt + term.b;
    const double value = term.n * std::exp(term.d * lnDelta + term.t * lnTau + term.eta * dd * dd + 1.0 / q);
    const Factor fd = factor(term.d + 2.0 * term.eta * delta * dd, 2.0 * term.eta * delta * (2.0 * delta - term.epsilon));
    // phi(tau) = 1/q: phi' = -2 beta dt / q^2, phi'' = -2 beta / q^2 + 8 beta^2 dt^2 / q^3
    const double phi1 = -2.0 * term.beta * dt / (q * q);
    const double phi2 = -2.0 * term.beta / (q * q) + 8.0 * term.beta * term.beta * dt * dt / (q * q * q);
    const Factor ft = factor(term.t + tau * phi1, tau * phi1 + tau * tau * phi2);
    accumulate(sum, value, fd, ft);
}

// The non-analytic critical term n * Delta^b * delta * psi (Span and Wagner); derivatives as in
// the IAPWS-95 formulation. At delta = 1 exactly some powers are singular: the term is then
// evaluated a hair away, where it is continuous.
void addNonAnalytic(HelmholtzDerivatives& sum, const NonAnalyticTerm& term, double tau, double delta) {
    double dm1 = delta - 1.0;
    if (std::abs(dm1) < 1e-10) dm1 = dm1 < 0.0 ? -1e-10 : 1e-10;
    const double delta1 = 1.0 + dm1;
    const double tm1 = tau - 1.0;
    const double d2 = dm1 * dm1;
    const double a = term.a, b = term.b, beta = term.beta, A = term.A, B = term.B, C = term.C, D = term.D;

    const double theta = (1.0 - tau) + A * std::pow(d2, 1.0 / (2.0 * beta));
    double Delta = theta * theta + B * std::pow(d2, a);
    if (Delta <= 0.0) Delta = 1e-300;
    const double psi = std::exp(-C * d2 - D * tm1 * tm1);

    const double dDelta_dd = dm1 * (A * theta * (2.0 / beta) * std::pow(d2, 1.0 / (2.0 * beta) - 1.0) +
                                    2.0 * B * a * std::pow(d2, a - 1.0));
    const double d2Delta_dd2 =
        dDelta_dd / dm1 +
        d2 * (4.0 * B * a * (a - 1.0) * std::pow(d2, a - 2.0) +
              2.0 * A * A * (1.0 / (beta * beta)) * std::pow(std::pow(d2, 1.0 / (2.0 * beta) - 1.0), 2.0) +
              A * theta * (4.0 / beta) * (1.0 / (2.0 * beta) - 1.0) * std::pow(d2, 1.0 / (2.0 * beta) - 2.0));

    const double Db = std::pow(Delta, b);
    const double Db1 = std::pow(Delta, b - 1.0);
    const double Db2 = std::pow(Delta, b - 2.0);
    const double Db_d = b * Db1 * dDelta_dd;
    const double Db_dd = b * (Db1 * d2Delta_dd2 + (b - 1.0) * Db2 * dDelta_dd * dDelta_dd);
    const double Db_t = -2.0 * theta * b * Db1;
    const double Db_tt = 2.0 * b * Db1 + 4.0 * theta * theta * b * (b - 1.0) * Db2;
    const double Db_dt = -A * b * (2.0 / beta) * Db1 * dm1 * std::pow(d2, 1.0 / (2.0 * beta) - 1.0) -
                         2.0 * theta * b * (b - 1.0) * Db2 * dDelta_dd;

    const double psi_d = -2.0 * C * dm1 * psi;
    const double psi_dd = (2.0 * C * d2 - 1.0) * 2.0 * C * psi;
    const double psi_t = -2.0 * D * tm1 * psi;
    const double psi_tt = (2.0 * D * tm1 * tm1 - 1.0) * 2.0 * D * psi;
    const double psi_dt = 4.0 * C * D * dm1 * tm1 * psi;

    const double n = term.n;
    const double phi = n * Db * delta1 * psi;
    const double phi_d = n * (Db * (psi + delta1 * psi_d) + Db_d * delta1 * psi);
    const double phi_dd = n * (Db * (2.0 * psi_d + delta1 * psi_dd) + 2.0 * Db_d * (psi + delta1 * psi_d) +
                               Db_dd * delta1 * psi);
    const double phi_t = n * delta1 * (Db_t * psi + Db * psi_t);
    const double phi_tt = n * delta1 * (Db_tt * psi + 2.0 * Db_t * psi_t + Db * psi_tt);
    const double phi_dt = n * (Db * (psi_t + delta1 * psi_dt) + delta1 * Db_d * psi_t + Db_t * (psi + delta1 * psi_d) +
                               Db_dt * delta1 * psi);

    sum.a += phi;
    sum.d += delta * phi_d;
    sum.t += tau * phi_t;
    sum.dd += delta * delta * phi_dd;
    sum.tt += tau * tau * phi_tt;
    sum.dt += delta * tau * phi_dt;
}

// The temperature-dependent part of alpha0 of an ideal-gas heat capacity cp0(T)/R:
// F(T) = I1(T)/T - I2(T) with I1 = integral of cp0/R dT and I2 = integral of cp0/(R T) dT from T0.
// Then tau dF/dtau = I1/T and tau^2 d2F/dtau2 = -cp0/R whatever temperature defines tau.
struct Cp0Integrals {
    double cp = 0.0, i1 = 0.0, i2 = 0.0;
};

void addCp0Poly(Cp0Integrals& sum, const Cp0PolyTerm& term, double T, double T0) {
    const double c = term.c, t = term.t;
    sum.cp += c * std::pow(T, t);
    if (std::abs(t + 1.0) < 1e-14)
        sum.i1 += c * std::log(T / T0);
    else
        sum.i1 += c * (std::pow(T, t + 1.0) - std::pow(T0, t + 1.0)) / (t + 1.0);
    if (std::abs(t) < 1e-14)
        sum.i2 += c * std::log(T / T0);
    else
        sum.i2 += c * (std::pow(T, t) - std::pow(T0, t)) / t;
}

void addAlyLee(Cp0Integrals& sum, const IdealGasPart& ideal, double T, double T0) {
    const double A = ideal.alyLeeA, B = ideal.alyLeeB, C = ideal.alyLeeC, D = ideal.alyLeeD, E = ideal.alyLeeE;
    sum.cp += A;
    sum.i1 += A * (T - T0);
    sum.i2 += A * std::log(T / T0);
    if (B != 0.0 && C != 0.0) {
        const double x = C / T, x0 = C / T0;
        const double sx = x / std::sinh(x);
        sum.cp += B * sx * sx;
        // integral of B (C/T)^2 / sinh^2(C/T) dT = B C coth(C/T)
        sum.i1 += B * C * (1.0 / std::tanh(x) - 1.0 / std::tanh(x0));
        // integral of the same divided by T = B (x coth x - ln sinh x)
        sum.i2 += B * ((x / std::tanh(x) - std::log(std::sinh(x))) - (x0 / std::tanh(x0) - std::log(std::sinh(x0))));
    }
    if (D != 0.0 && E != 0.0) {
        const double x = E / T, x0 = E / T0;
        const double cx = x / std::cosh(x);
        sum.cp += D * cx * cx;
        // integral of D (E/T)^2 / cosh^2(E/T) dT = -D E tanh(E/T)
        sum.i1 += -D * E * (std::tanh(x) - std::tanh(x0));
        // integral of the same divided by T = -D (x tanh x - ln cosh x)
        sum.i2 += -D * ((x * std::tanh(x) - std::log(std::cosh(x))) - (x0 * std::tanh(x0) - std::log(std::cosh(x0))));
    }
}

}  // namespace

HelmholtzDerivatives residualHelmholtz(const PureFluidData& fluid, double tau, double delta) {
    HelmholtzDerivatives sum;
    const double lnTau = std::log(tau), lnDelta = std::log(delta);
    const ResidualPart& r = fluid.residual;
    for (const PowerTerm& term : r.power) addPower(sum, term, lnTau, lnDelta);
    for (const LemmonTerm& term : r.lemmon) addLemmon(sum, term, lnTau, lnDelta);
    for (const GaussianTerm& term : r.gaussian) addGaussian(sum, term, tau, delta, lnTau, lnDelta);
    for (const GaoBTerm& term : r.gaoB) addGaoB(sum, term, tau, delta, lnTau, lnDelta);
    for (const NonAnalyticTerm& term : r.nonAnalytic) addNonAnalytic(sum, term, tau, delta);
    return sum;
}

HelmholtzDerivatives idealHelmholtz(const PureFluidData& fluid, double tau, double delta) {
    const IdealGasPart& ideal = fluid.ideal;
    HelmholtzDerivatives sum;
    // ln(delta) + a1 + a2 tau
    sum.a = std::log(delta) + ideal.a1 + ideal.a2 * tau;
    sum.d = 1.0;
    sum.dd = -1.0;
    sum.t = ideal.a2 * tau;
    // logTau ln(tau)
    if (ideal.logTau != 0.0) {
        sum.a += ideal.logTau * std::log(tau);
        sum.t += ideal.logTau;
        sum.tt += -ideal.logTau;
    }
    for (const IdealPowerTerm& term : ideal.power) {
        const double v = term.n * std::pow(tau, term.t);
        sum.a += v;
        sum.t += term.t * v;
        sum.tt += term.t * (term.t - 1.0) * v;
    }
    for (const IdealPlanckEinsteinTerm& term : ideal.planckEinstein) {
        // n ln(c + d e^(theta tau))
        const double e = std::exp(term.theta * tau);
        const double q = term.c + term.d * e;
        const double x = term.theta * tau;
        sum.a += term.n * std::log(q);
        sum.t += term.n * x * term.d * e / q;
        sum.tt += term.n * x * x * term.c * term.d * e / (q * q);
    }
    if (!ideal.cp0Poly.empty() || ideal.hasAlyLee) {
        const double T = ideal.cp0Tc / tau, T0 = ideal.cp0T0;
        Cp0Integrals cp;
        for (const Cp0PolyTerm& term : ideal.cp0Poly) addCp0Poly(cp, term, T, T0);
        if (ideal.hasAlyLee) addAlyLee(cp, ideal, T, T0);
        sum.a += cp.i1 / T - cp.i2;
        sum.t += cp.i1 / T;
        sum.tt += -cp.cp;
    }
    return sum;
}

}  // namespace tavrel::props
