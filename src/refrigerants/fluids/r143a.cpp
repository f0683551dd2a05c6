// Equation of state of R143a (1,1,1-trifluoroethane):
//   E. W. Lemmon, R. T Jacobsen, "An International Standard Formulation for the
//   Thermodynamic Properties of 1,1,1-Trifluoroethane (HFC-143a) for Temperatures from
//   161 to 450 K and Pressures to 50 MPa", J. Phys. Chem. Ref. Data 29(4), 521-552 (2000).
// Coefficients as published; transcribed via CoolProp's fluid file (dev/fluids/R143a.json).
// The ancillary equations (starting values only) are CoolProp's fits to this equation.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR143a() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R143a";
        d.source = "E. W. Lemmon, R. T Jacobsen, J. Phys. Chem. Ref. Data 29, 521-552 (2000)";
        d.molarMass = 0.084041;
        d.gasConstant = 8.314472;
        d.Tr = 345.857;
        d.rhor = 5128.45;
        d.Tc = 345.857;
        d.pc = 3.761e6;
        d.rhoc = 5128.45;
        d.Ttriple = 161.34;
        d.ptriple = 1074.9454424528105;  // saturation pressure of the equation at Ttriple
        d.Tmax = 650.0;
        d.pmax = 150.0e6;

        // alpha0 = ln(delta) + a1 + a2*tau - ln(tau) + (cp0/R = 1.0578*T^0.33 integrated
        // from T0 = 273.15 K) + sum n*ln(1 - exp(-v*tau)), v = theta_i/Tc
        d.ideal.a1 = 5.903087;
        d.ideal.a2 = 7.307253;
        d.ideal.logTau = -1.0;
        d.ideal.cp0Poly = {{1.0578, 0.33}};
        d.ideal.cp0Tc = 345.857;
        d.ideal.cp0T0 = 273.15;
        d.ideal.planckEinstein = {
            {4.4402, -5.178440800677737, 1.0, -1.0},  // 1791 K
            {3.7515, -2.379596191489546, 1.0, -1.0},  // 823 K
        };

        // 17 terms {n, d, t, l}
        d.residual.power = {
            {7.7736443, 1, 0.67, 0},
            {-8.70185, 1, 0.833, 0},
            {-0.27779799, 1, 1.7, 0},
            {0.1460922, 2, 1.82, 0},
            {0.0089581616, 5, 0.35, 0},
            {-0.20552116, 1, 3.9, 1},
            {0.10653258, 3, 0.95, 1},
            {0.023270816, 5, 0.0, 1},
            {-0.013247542, 7, 1.19, 1},
            {-0.04279387, 1, 7.2, 2},
            {0.36221685, 2, 5.9, 2},
            {-0.25671899, 2, 7.65, 2},
            {-0.092326113, 3, 7.5, 2},
            {0.083774837, 4, 7.45, 2},
            {0.017128445, 2, 15.5, 3},
            {-0.01725611, 3, 22.0, 3},
            {0.0049080492, 5, 19.0, 3},
        };

        d.pSat.form = Ancillary::Form::LogTauR;
        d.pSat.Tr = 345.857;
        d.pSat.yr = 3.761e6;
        d.pSat.n = {0.002757544974908688, 0.38770586469190393, -6.752272877216631,
                    -0.5997730155885828, -3.2285390578912927, 91.83265252025414};
        d.pSat.t = {0.286, 0.768, 0.952, 2.711, 4.226, 18.933};

        d.rhoLSat.form = Ancillary::Form::Ratio;
        d.rhoLSat.Tr = 345.857;
        d.rhoLSat.yr = 5128.45;
        d.rhoLSat.n = {2.664780959919923, -0.254772168947589, 97.84474908938734,
                       -105.1304757408368, 13272.94203979726, -116968.31229953805};
        d.rhoLSat.t = {0.381, 0.463, 3.927, 4.049, 16.046, 19.95};

        d.rhoVSat.form = Ancillary::Form::LogTauR;
        d.rhoVSat.Tr = 345.857;
        d.rhoVSat.yr = 5128.45;
        d.rhoVSat.n = {-6.218069939810391, 4.25938169894919, -4.417810181991655,
                       23.70234830311772, -50.98632502013336, 29.108143754921628};
        d.rhoVSat.t = {0.454, 0.587, 1.058, 3.611, 4.279, 5.478};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
