// Equation of state of R124 (2-chloro-1,1,1,2-tetrafluoroethane):
//   B. de Vries, R. Tillner-Roth, H. D. Baehr, "Thermodynamic Properties of HCFC 124",
//   Proc. 19th International Congress of Refrigeration, The Hague, International Institute
//   of Refrigeration, Vol. IVa, 582-589 (1995).
// Coefficients as published; transcribed via CoolProp's fluid file (dev/fluids/R124.json).
// The ancillary equations (starting values only) are CoolProp's fits to this equation.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR124() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R124";
        d.source =
            "B. de Vries, R. Tillner-Roth, H. D. Baehr, Proc. 19th Int. Congress of "
            "Refrigeration, The Hague, Vol. IVa, 582-589 (1995)";
        d.molarMass = 0.1364762;
        d.gasConstant = 8.314471;
        d.Tr = 395.425;
        d.rhor = 4103.279546177282;  // 560 kg/m3
        d.Tc = 395.425;
        d.pc = 3.624295e6;
        d.rhoc = 4103.279546177282;
        // The triple point (about 75 K) lies far below the range of the equation, whose fit
        // starts at 120 K: that is the lowest temperature the fluid is offered for.
        d.Ttriple = 120.0;
        d.ptriple = 0.026738623617928323;  // saturation pressure of the equation at 120 K
        d.Tmax = 470.0;
        d.pmax = 40.0e6;

        // alpha0 = ln(delta) + a1 + a2*tau + a3*ln(tau) + sum n*tau^t
        d.ideal.a1 = -11.669406;
        d.ideal.a2 = 9.8760443;
        d.ideal.logTau = 2.175638;
        d.ideal.power = {
            {-7.389735, -1.0},
            {0.8736831, -2.0},
            {-0.1115133, -3.0},
        };

        // 20 terms {n, d, t, l}
        d.residual.power = {
            {-0.01262962, 1, 2.0, 0},
            {2.168373, 1, 0.5, 0},
            {-3.330033, 1, 1.0, 0},
            {0.1610361, 2, 0.5, 0},
            {-9.666145e-05, 2, 2.5, 0},
            {0.0119131, 3, -1.0, 0},
            {-0.002880217, 5, 1.0, 0},
            {0.001681346, 6, 0.0, 0},
            {1.594968e-05, 8, -0.5, 0},
            {0.1289674, 2, 1.5, 1},
            {1.182213e-05, 12, 1.0, 1},
            {-0.4713997, 1, 2.5, 2},
            {-0.2412873, 1, -0.25, 2},
            {0.6868066, 1, 1.0, 2},
            {-0.08621095, 1, 5.0, 2},
            {4.728645e-06, 15, 2.0, 2},
            {0.01487933, 3, 15.0, 3},
            {-0.03001338, 3, 20.0, 3},
            {0.001849606, 4, 15.0, 4},
            {0.0004126073, 9, 45.0, 4},
        };

        d.pSat.form = Ancillary::Form::LogTauR;
        d.pSat.Tr = 395.425;
        d.pSat.yr = 3.624295e6;
        d.pSat.n = {-5.532034162429256, -4.742002285997961, 4.083301102214,
                    -0.8556260869752595, -3.759805971191399, -5.094637151194883};
        d.pSat.t = {1.003, 1.051, 1.163, 2.188, 4.015, 19.693};

        d.rhoLSat.form = Ancillary::Form::Ratio;
        d.rhoLSat.Tr = 395.425;
        d.rhoLSat.yr = 4103.279546177282;
        d.rhoLSat.n = {9.076759200951095, -17.685013904231155, 59.69226551115479,
                       -48.46415018361892, 0.6023234565910854, -1.0939055527121821};
        d.rhoLSat.t = {0.482, 0.651, 0.881, 0.914, 5.001, 10.577};

        d.rhoVSat.form = Ancillary::Form::LogTauR;
        d.rhoVSat.Tr = 395.425;
        d.rhoVSat.yr = 4103.279546177282;
        d.rhoVSat.n = {-3.6411060779677857, 0.3822304251070335, -19.603560148262865,
                       181.0410898999192, -168.52216602298836, -2.5180916684231893};
        d.rhoVSat.t = {0.415, 0.5, 1.704, 2.307, 2.394, 13.161};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
