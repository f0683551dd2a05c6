// The analytic derivatives of every term form of the Helmholtz energy agree with numerical
// derivatives of the same function (central differences, relative agreement 1e-6), for each form
// on its own so that a fault names its term.
#include "refrigerants/eos/helmholtz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace tavrel::props;

struct TermCase {
    std::string form;
    std::function<void(PureFluidData&)> fill;
};

// Plausible coefficients (of the size published equations use), one fluid per form.
const TermCase kResidualCases[] = {
    {"power", [](PureFluidData& f) { f.residual.power = {{0.5586817, 2, -0.5, 0}, {0.3324062, 2, 3.0, 1}}; }},
    {"power with g", [](PureFluidData& f) { f.residual.power = {{-0.0185, 3, 1.25, 2, 1.3}}; }},
    {"Lemmon-Jacobsen", [](PureFluidData& f) { f.residual.lemmon = {{0.2, 2, 1.5, 1, 1}, {-0.03, 3, 0.5, 2, 2}}; }},
    {"Gaussian", [](PureFluidData& f) { f.residual.gaussian = {{-0.4, 1, 1.2, 1.0, 0.9, 1.2, 1.1}}; }},
    {"Gao B", [](PureFluidData& f) { f.residual.gaoB = {{-1.6, 1, 1.0, -0.25, 1.0, -1.2, 0.9, 0.8}}; }},
    {"non-analytic",
     [](PureFluidData& f) { f.residual.nonAnalytic = {{-0.667, 3.5, 0.875, 0.3, 0.7, 0.3, 10.0, 275.0}}; }},
};

const TermCase kIdealCases[] = {
    {"lead and log tau",
     [](PureFluidData& f) {
         f.ideal.a1 = -1.0;
         f.ideal.a2 = 9.0;
         f.ideal.logTau = -1.6;
     }},
    {"power", [](PureFluidData& f) { f.ideal.power = {{-9.7, -0.5}, {-3.9, -0.75}}; }},
    {"Planck-Einstein", [](PureFluidData& f) { f.ideal.planckEinstein = {{1.16, -2.27, 1.0, -1.0}, {0.5, 1.3, 2.0, 0.7}}; }},
    {"cp0 polynomial",
     [](PureFluidData& f) {
         f.ideal.cp0Poly = {{4.0, 0.0}, {0.00012, 1.0}, {1.05, 0.33}, {30.0, -1.0}};
         f.ideal.cp0Tc = 369.0;
         f.ideal.cp0T0 = 273.15;
     }},
    {"Aly-Lee",
     [](PureFluidData& f) {
         f.ideal.hasAlyLee = true;
         f.ideal.alyLeeA = 4.0;
         f.ideal.alyLeeB = 6.0;
         f.ideal.alyLeeC = 900.0;
         f.ideal.alyLeeD = 3.0;
         f.ideal.alyLeeE = 400.0;
         f.ideal.cp0Tc = 369.0;
         f.ideal.cp0T0 = 273.15;
     }},
};

using Evaluate = HelmholtzDerivatives (*)(const PureFluidData&, double, double);

void expectNumericalAgreement(const std::string& form, const PureFluidData& fluid, Evaluate evaluate) {
    const double points[][2] = {{0.8, 0.05}, {1.3, 0.7}, {1.05, 1.3}, {2.2, 2.6}, {0.95, 0.97}};
    for (const auto& pt : points) {
        const double tau = pt[0], delta = pt[1];
        const double ht = 1e-5 * tau, hd = 1e-5 * delta;
        auto a = [&](double t, double d) { return evaluate(fluid, t, d); };
        const HelmholtzDerivatives x = a(tau, delta);
        const HelmholtzDerivatives tp = a(tau + ht, delta), tm = a(tau - ht, delta);
        const HelmholtzDerivatives dp = a(tau, delta + hd), dm = a(tau, delta - hd);
        // First derivatives from the value; second derivatives from the analytic first ones.
        const double d = delta * (dp.a - dm.a) / (2 * hd);
        const double t = tau * (tp.a - tm.a) / (2 * ht);
        const double dd = delta * delta * ((dp.d / (delta + hd) - dm.d / (delta - hd)) / (2 * hd));
        const double tt = tau * tau * ((tp.t / (tau + ht) - tm.t / (tau - ht)) / (2 * ht));
        const double dt = delta * tau * ((tp.d / delta - tm.d / delta) / (2 * ht));
        auto close = [](double analytic, double numeric) {
            return std::abs(analytic - numeric) <= 1e-6 * std::max(1.0, std::abs(analytic)) + 1e-9;
        };
        const std::string at = form + " at tau " + std::to_string(tau) + ", delta " + std::to_string(delta);
        EXPECT_TRUE(close(x.d, d)) << at << ": d " << x.d << " numeric " << d;
        EXPECT_TRUE(close(x.t, t)) << at << ": t " << x.t << " numeric " << t;
        EXPECT_TRUE(close(x.dd, dd)) << at << ": dd " << x.dd << " numeric " << dd;
        EXPECT_TRUE(close(x.tt, tt)) << at << ": tt " << x.tt << " numeric " << tt;
        EXPECT_TRUE(close(x.dt, dt)) << at << ": dt " << x.dt << " numeric " << dt;
        EXPECT_TRUE(std::isfinite(x.a)) << at;
    }
}

PureFluidData blankFluid() {
    PureFluidData f;
    f.name = "test";
    f.molarMass = 0.1;
    f.Tr = f.Tc = 369.0;
    f.rhor = f.rhoc = 5000.0;
    return f;
}

TEST(HelmholtzTerms, ResidualDerivativesMatchNumericalDerivatives) {
    for (const TermCase& c : kResidualCases) {
        PureFluidData fluid = blankFluid();
        c.fill(fluid);
        expectNumericalAgreement(c.form, fluid, residualHelmholtz);
    }
}

TEST(HelmholtzTerms, IdealGasDerivativesMatchNumericalDerivatives) {
    for (const TermCase& c : kIdealCases) {
        PureFluidData fluid = blankFluid();
        c.fill(fluid);
        expectNumericalAgreement(c.form, fluid, idealHelmholtz);
    }
}

// An ideal-gas heat capacity given as cp0 reproduces itself: -tau^2 d2alpha0/dtau2 = cv0/R =
// cp0/R - 1 once the -ln(tau) term of the density form is there (logTau = -1).
TEST(HelmholtzTerms, HeatCapacityFormsReturnTheirHeatCapacity) {
    PureFluidData fluid = blankFluid();
    fluid.ideal.logTau = -1.0;
    fluid.ideal.cp0Poly = {{4.00526140446, 0.0}, {0.000120662553, 1.0}};
    fluid.ideal.cp0Tc = 369.295;
    fluid.ideal.cp0T0 = 273.15;
    for (double T : {200.0, 300.0, 450.0}) {
        const double cp = 4.00526140446 + 0.000120662553 * T;
        const HelmholtzDerivatives x = idealHelmholtz(fluid, 369.295 / T, 1.0);
        EXPECT_NEAR(-x.tt, cp - 1.0, 1e-12) << T;
    }
    PureFluidData aly = blankFluid();
    aly.ideal.logTau = -1.0;
    aly.ideal.hasAlyLee = true;
    aly.ideal.alyLeeA = 4.0;
    aly.ideal.alyLeeB = 6.0;
    aly.ideal.alyLeeC = 900.0;
    aly.ideal.alyLeeD = 3.0;
    aly.ideal.alyLeeE = 400.0;
    aly.ideal.cp0Tc = 369.0;
    aly.ideal.cp0T0 = 273.15;
    for (double T : {200.0, 300.0, 450.0}) {
        const double x1 = 900.0 / T, x2 = 400.0 / T;
        const double cp = 4.0 + 6.0 * std::pow(x1 / std::sinh(x1), 2) + 3.0 * std::pow(x2 / std::cosh(x2), 2);
        const HelmholtzDerivatives x = idealHelmholtz(aly, 369.0 / T, 1.0);
        EXPECT_NEAR(-x.tt, cp - 1.0, 1e-12) << T;
    }
}

}  // namespace
