// Equation of state of R717 (ammonia).
//
// K. Gao, J. Wu, I. H. Bell, A. H. Harvey, E. W. Lemmon, "A Reference Equation of State with an
// Associating Term for the Thermodynamic Properties of Ammonia", J. Phys. Chem. Ref. Data 52
// (2023) 013102.
//
// Coefficients as published; transcribed via CoolProp's fluid file (Ammonia.json, first equation,
// key Gao-JPCRD-2020). CoolProp's gas constant (8.3144598 J/(mol K)) and molar mass are kept so
// that results agree with that implementation. The two associating terms are the "Gao B" form of
// helmholtz_data.h, exp(eta*(delta - epsilon)^2 + 1/(beta*(tau - gamma)^2 + b)) with eta < 0.
// The Planck-Einstein exponents are reduced by Tc (1646, 3965 and 7231 K over 405.56 K). The
// ancillary equations are those of CoolProp's file; they only give starting values for the
// saturation solver. ptriple is the equation's vapour pressure at the triple-point temperature
// (the published 6.05339 kPa; CoolProp's file carries 6091 Pa at 195.495 K, which does not match
// this equation).
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR717() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R717";
        d.source =
            "K. Gao, J. Wu, I. H. Bell, A. H. Harvey, E. W. Lemmon, J. Phys. Chem. Ref. Data 52 (2023) 013102";
        d.molarMass = 0.01703052;
        d.gasConstant = 8.3144598;
        d.Tr = 405.56;
        d.rhor = 13696.0;
        d.Tc = 405.56;
        d.pc = 11363400.0;
        d.rhoc = 13696.0;
        d.Ttriple = 195.49;
        d.ptriple = 6053.3868;
        d.Tmax = 725.0;
        d.pmax = 1000.0e6;

        d.ideal.a1 = -6.59406093943886;
        d.ideal.a2 = 5.60101151987913;
        d.ideal.logTau = 3.0;
        d.ideal.planckEinstein = {
            // n, theta, c, d
            {2.224, -4.0585856593352405, 1.0, -1.0},
            {3.148, -9.776605187888352, 1.0, -1.0},
            {0.9579, -17.829667620080876, 1.0, -1.0},
        };

        d.residual.power = {
            // n, d, t, l
            {0.006132232, 4.0, 1.0, 0.0},
            {1.7395866, 1.0, 0.382, 0.0},
            {-2.2261792, 1.0, 1.0, 0.0},
            {-0.30127553, 2.0, 1.0, 0.0},
            {0.08967023, 3.0, 0.677, 0.0},
            {-0.076387037, 3.0, 2.915, 2.0},
            {-0.84063963, 2.0, 3.51, 2.0},
            {-0.27026327, 3.0, 1.063, 1.0},
        };
        d.residual.gaussian = {
            // n, d, t, eta, epsilon, beta, gamma
            {6.212578, 1.0, 0.655, 0.42776, -0.0726, 1.708, 1.036},
            {-5.7844357, 1.0, 1.3, 0.6424, -0.1274, 1.4865, 1.2777},
            {2.4817542, 1.0, 3.1, 0.8175, 0.7527, 2.0915, 1.083},
            {-2.3739168, 2.0, 1.4395, 0.7995, 0.57, 2.43, 1.2906},
            {0.01493697, 2.0, 1.623, 0.91, 2.2, 0.488, 0.928},
            {-3.7749264, 1.0, 0.643, 0.3574, -0.243, 1.1, 0.934},
            {0.0006254348, 3.0, 1.13, 1.21, 2.96, 0.85, 0.919},
            {-1.7359e-05, 3.0, 4.5, 4.14, 3.02, 1.14, 1.852},
            {-0.13462033, 1.0, 1.0, 22.56, 0.9574, 945.64, 1.05897},
            {0.07749072839, 1.0, 4.0, 22.68, 0.9576, 993.85, 1.05277},
        };
        d.residual.gaoB = {
            // n, d, t, eta, epsilon, beta, gamma, b
            {-1.6909858, 1.0, 4.3315, -2.8452, 0.4478, 0.3696, 1.108, 1.244},
            {0.93739074, 1.0, 4.015, -2.8342, 0.44689, 0.2962, 1.313, 0.6826},
        };

        d.pSat = {Ancillary::Form::LogTauR, 405.56, 11365000.0,
                  {-7.2257, 1.4263, -0.59642, -2.798, -3.7869},
                  {1.0, 1.5, 2.0, 3.6, 15.5}};
        d.rhoLSat = {Ancillary::Form::Ratio, 405.56, 13696.0,
                     {2.447, 5.8341, -25.944, 53.383, -54.411, 22.771},
                     {0.384, 1.65, 2.2, 2.75, 3.35, 4.0}};
        // CoolProp's file marks this equation as using Tr/T, but its coefficients are those of the
        // plain logarithmic form: with the factor it is off by orders of magnitude at low
        // temperature, without it it agrees with the equation of state within 0.1 %.
        d.rhoVSat = {Ancillary::Form::Log, 405.56, 13696.0,
                     {-0.053296, -3.4589, -6.7572, -17.26, -43.12, -115.18},
                     {0.14, 0.44, 1.314, 3.225, 6.4, 14.0}};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
