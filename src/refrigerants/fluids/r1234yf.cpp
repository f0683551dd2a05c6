// Equation of state of R1234yf (2,3,3,3-tetrafluoroprop-1-ene).
//
// E. W. Lemmon, R. Akasaka, "An International Standard Formulation for 2,3,3,3-Tetrafluoroprop-1-ene
// (R1234yf) Covering Temperatures from the Triple-Point Temperature to 410 K and Pressures Up to
// 100 MPa", Int. J. Thermophys. 43 (2022) 119 (the formulation of ISO 17584).
//
// Coefficients as published, transcribed from NIST's fluid file of the equation (NEWR1234YF.FLD,
// distributed with the documentation of NIST's teqp library). The Gaussian terms are written
// there as exp(eta*(delta - epsilon)^2 + beta*(tau - gamma)^2) with negative eta and beta; here
// with the signs turned. The ideal-gas part is the published cp0/R = 4 + sum v_i (u_i/T)^2 e^(u_i/T)
// / (e^(u_i/T) - 1)^2 with u_i = 512, 1570 and 4500 K (Planck-Einstein exponents u_i/Tc); its two
// integration constants only fix a reference state, which the property layer resets. The
// ancillary equations are those published with the equation (vapour pressure, saturated liquid
// and vapour densities); they only give starting values for the saturation solver. ptriple is the
// equation's vapour pressure at the triple-point temperature.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR1234yf() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R1234yf";
        d.source = "E. W. Lemmon, R. Akasaka, Int. J. Thermophys. 43 (2022) 119";
        d.molarMass = 0.1140416;
        d.gasConstant = 8.314462618;
        d.Tr = 367.85;
        d.rhor = 4180.0;
        d.Tc = 367.85;
        d.pc = 3384400.0;
        d.rhoc = 4180.0;
        d.Ttriple = 121.6;
        d.ptriple = 0.41268342627978122;
        d.Tmax = 410.0;
        d.pmax = 100.0e6;

        d.ideal.a1 = -12.081525543189;
        d.ideal.a2 = 8.52896238365;
        d.ideal.logTau = 3.0;
        d.ideal.planckEinstein = {
            // n, theta, c, d
            {8.65, -1.3918716868288703, 1.0, -1.0},
            {9.75, -4.268044039690091, 1.0, -1.0},
            {2.11, -12.233247247519369, 1.0, -1.0},
        };

        d.residual.power = {
            // n, d, t, l
            {0.0340387, 4.0, 1.0, 0.0},
            {1.912859, 1.0, 0.222, 0.0},
            {-2.1984719881617, 1.0, 0.61, 0.0},
            {-0.8147645305033, 2.0, 1.122, 0.0},
            {0.2288282, 3.0, 0.5, 0.0},
            {-1.65436, 1.0, 2.14, 2.0},
            {-1.446628, 3.0, 2.284, 2.0},
            {0.5961722, 2.0, 1.05, 1.0},
            {-0.6148209, 2.0, 2.33, 2.0},
            {-0.0180069, 7.0, 0.778, 1.0},
        };
        d.residual.gaussian = {
            // n, d, t, eta, epsilon, beta, gamma
            {0.2845275, 1.0, 1.0, 28.1, 0.96, 1016.0, 1.061},
            {-0.3050809, 1.0, 2.0, 28.0, 0.96, 1000.0, 1.062},
            {2.198935, 1.0, 1.236, 1.307, 0.853, 1.16, 1.3},
            {-0.4270329, 1.0, 1.6, 1.96, 1.15, 1.2, 1.04},
            {-0.4015581, 1.0, 1.85, 1.25, 1.3, 1.26, 1.0},
            {0.1179587, 1.0, 0.7, 1.0, 1.5, 1.6, 1.14},
            {-0.3141002, 1.0, 1.75, 2.2, 0.762, 0.87, 1.1},
        };

        d.pSat = {Ancillary::Form::LogTauR, 367.85, 3384400.0,
                  {-7.4507, 2.164, -1.674, -3.318, -1.617},
                  {1.0, 1.5, 2.0, 4.0, 9.0}};
        d.rhoLSat = {Ancillary::Form::Ratio, 367.85, 4180.0,
                     {3.392, -4.119, 8.932, -8.525, 3.384},
                     {0.4, 0.7, 1.1, 1.5, 2.1}};
        d.rhoVSat = {Ancillary::Form::Log, 367.85, 4180.0,
                     {-3.6160, -74.910, 197.70, -152.76, -61.062, -115.53},
                     {0.426, 2.0, 2.4, 2.7, 7.5, 15.0}};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
