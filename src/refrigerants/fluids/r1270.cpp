// Equation of state of R1270 (propylene).
//
// E. W. Lemmon, M. O. McLinden, U. Overhoff, W. Wagner, "A Reference Equation of State for
// Propylene for Temperatures from the Melting Line to 575 K and Pressures up to 1000 MPa"
// (2013). This equation was announced for J. Phys. Chem. Ref. Data but, as far as we know, its
// coefficients have only been distributed with NIST REFPROP and CoolProp, not printed in a journal.
//
// Coefficients transcribed via CoolProp's fluid file (Propylene.json, key Lemmon-PROPYLENE-2013),
// whose gas constant and molar mass are kept so that results agree with that implementation. The
// Planck-Einstein exponents are reduced by Tc (324, 973, 1932 and 4317 K over 364.211 K). The
// ancillary equations are CoolProp's fits to this equation; they only give starting values for
// the saturation solver. ptriple is the equation's vapour pressure at the triple point.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR1270() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R1270";
        d.source =
            "E. W. Lemmon, M. O. McLinden, U. Overhoff, W. Wagner, reference equation of state for propylene "
            "(2013), as distributed with NIST REFPROP and CoolProp";
        d.molarMass = 0.04207974;
        d.gasConstant = 8.314472;
        d.Tr = 364.211;
        d.rhor = 5457.0;
        d.Tc = 364.211;
        d.pc = 4555000.0;
        d.rhoc = 5457.0;
        d.Ttriple = 87.953;
        d.ptriple = 0.0007469480313533406;
        d.Tmax = 575.0;
        d.pmax = 1000.0e6;

        d.ideal.a1 = 4.9916462;
        d.ideal.a2 = -0.1709449;
        d.ideal.logTau = 3.0;
        d.ideal.planckEinstein = {
            // n, theta, c, d
            {1.544, -0.8895942187358427, 1.0, -1.0},
            {4.013, -2.671528317376466, 1.0, -1.0},
            {8.923, -5.304617378387802, 1.0, -1.0},
            {6.02, -11.85301926630442, 1.0, -1.0},
        };

        d.residual.power = {
            // n, d, t, l
            {0.04341002, 4.0, 1.0, 0.0},
            {1.136592, 1.0, 0.205, 0.0},
            {-0.8528611, 1.0, 0.56, 0.0},
            {0.5216669, 2.0, 0.676, 0.0},
            {-1.382953, 2.0, 1.0, 0.0},
            {0.1214347, 3.0, 0.5, 0.0},
            {-0.5984662, 1.0, 1.0, 1.0},
            {-1.391883, 1.0, 1.94, 2.0},
            {-1.008434, 3.0, 2.0, 2.0},
            {0.1961249, 2.0, 1.0, 1.0},
            {-0.360693, 2.0, 2.66, 2.0},
            {-0.002407175, 8.0, 0.83, 1.0},
        };
        d.residual.gaussian = {
            // n, d, t, eta, epsilon, beta, gamma
            {0.7432121, 1.0, 1.6, 1.07, 0.78, 0.77, 1.21},
            {0.1475162, 1.0, 2.5, 0.66, 0.82, 0.83, 1.08},
            {-0.02503391, 2.0, 3.0, 1.2, 1.94, 0.607, 0.83},
            {-0.2734409, 3.0, 2.5, 1.12, 0.69, 0.4, 0.56},
            {0.006378889, 3.0, 2.72, 1.47, 1.96, 0.66, 1.22},
            {0.0150294, 2.0, 4.0, 1.93, 1.3, 0.07, 1.81},
            {-0.03162971, 1.0, 4.0, 3.3, 0.38, 3.1, 1.54},
            {-0.04107194, 2.0, 1.0, 15.4, 0.91, 387.0, 1.12},
            {-1.190241, 3.0, 4.0, 6.0, 0.7, 41.0, 1.4},
        };

        d.pSat = {Ancillary::Form::LogTauR, 364.211, 4555000.0,
                  {-6.15754746767542, 0.8043847738472081, -2.629218877933464, -20.055797246021456,
                   23.93889034404838, -5.927221357425409},
                  {0.985, 1.914, 3.354, 8.871, 9.472, 12.201}};
        d.rhoLSat = {Ancillary::Form::Ratio, 364.211, 5457.0,
                     {1.1500616940414559, 0.7037673936905474, 0.6950815609799416, 1.8850870474961088,
                      -2.1702211585216302, 2.21238242151199},
                     {0.286, 0.521, 0.701, 5.657, 6.864, 15.279}};
        d.rhoVSat = {Ancillary::Form::LogTauR, 364.211, 5457.0,
                     {-5.13562614673855, 4.2053374767917395, -8.021462611933476, 4.971018368148577,
                      -4.664302402572978, -1.7964631156271889},
                     {0.42, 0.56, 1.051, 1.479, 3.598, 16.862}};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
