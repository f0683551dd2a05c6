// Equation of state of R125 (pentafluoroethane):
//   E. W. Lemmon, R. T Jacobsen, "A New Functional Form and New Fitting Techniques for
//   Equations of State with Application to Pentafluoroethane (HFC-125)",
//   J. Phys. Chem. Ref. Data 34(1), 69-108 (2005).
// Coefficients as published; transcribed via CoolProp's fluid file (dev/fluids/R125.json).
// The ancillary equations (starting values only) are CoolProp's fits to this equation.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR125() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R125";
        d.source = "E. W. Lemmon, R. T Jacobsen, J. Phys. Chem. Ref. Data 34, 69-108 (2005)";
        d.molarMass = 0.1200214;
        d.gasConstant = 8.314472;
        d.Tr = 339.173;
        d.rhor = 4779.0;
        d.Tc = 339.173;
        d.pc = 3.6177e6;
        d.rhoc = 4779.0;
        d.Ttriple = 172.52;
        d.ptriple = 2914.046009255466;  // saturation pressure of the equation at Ttriple
        d.Tmax = 500.0;
        d.pmax = 60.0e6;

        // alpha0 = ln(delta) + a1 + a2*tau - ln(tau) + c*tau^-0.1 + sum n*ln(1 - exp(-v*tau))
        d.ideal.a1 = 37.2674;
        d.ideal.a2 = 8.88404;
        d.ideal.logTau = -1.0;
        d.ideal.power = {{-49.8651, -0.1}};
        d.ideal.planckEinstein = {
            {2.303, -0.92578, 1.0, -1.0},
            {5.086, -2.22895, 1.0, -1.0},
            {7.3, -5.03283, 1.0, -1.0},
        };

        // Terms 1-15 {n, d, t, l}: exp(-delta^l) where l > 0.
        d.residual.power = {
            {5.28076, 1, 0.669, 0},
            {-8.67658, 1, 1.05, 0},
            {0.7501127, 1, 2.75, 0},
            {0.7590023, 2, 0.956, 0},
            {0.01451899, 4, 1.0, 0},
            {4.777189, 1, 2.0, 1},
            {-3.330988, 1, 2.75, 1},
            {3.775673, 2, 2.38, 1},
            {-2.290919, 2, 3.37, 1},
            {0.8888268, 3, 3.47, 1},
            {-0.6234864, 4, 2.63, 1},
            {-0.04127263, 5, 3.45, 1},
            {-0.08455389, 1, 0.72, 2},
            {-0.1308752, 5, 4.23, 2},
            {0.008344962, 1, 0.2, 3},
        };
        // Terms 16-18 {n, d, t, l, m}: exp(-delta^l) * exp(-tau^m).
        d.residual.lemmon = {
            {-1.532005, 2, 4.5, 2, 1.7},
            {-0.05883649, 3, 29.0, 3, 7.0},
            {0.02296658, 5, 24.0, 3, 6.0},
        };

        d.pSat.form = Ancillary::Form::LogTauR;
        d.pSat.Tr = 339.173;
        d.pSat.yr = 3.6177e6;
        d.pSat.n = {6.579940225415354, -13.12524401279829, -10.469172276861269,
                    13.618968108873503, -8.0692357647322, 55.965891794172045};
        d.pSat.t = {0.885, 0.925, 3.474, 3.812, 4.411, 15.538};

        d.rhoLSat.form = Ancillary::Form::Ratio;
        d.rhoLSat.Tr = 339.173;
        d.rhoLSat.yr = 4779.0;
        d.rhoLSat.n = {2.2016016101218163, 9.66884730895765, -38.74092529625786,
                       45.90185095955414, -68.77471029167359, 3782.012676140688};
        d.rhoLSat.t = {0.356, 2.347, 3.224, 4.03, 7.525, 16.03};

        d.rhoVSat.form = Ancillary::Form::LogTauR;
        d.rhoVSat.Tr = 339.173;
        d.rhoVSat.yr = 4779.0;
        d.rhoVSat.n = {-2.0301408267555248, -1.7694859385413004, -2.66520428063493,
                       -2012.3802928260302, 4435.166819598504, -67300.56720486972};
        d.rhoVSat.t = {0.352, 0.604, 1.327, 9.866, 10.986, 18.158};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
