// Equation of state of R1234ze(E) (trans-1,3,3,3-tetrafluoropropene).
//
// M. Thol, E. W. Lemmon, "Equation of State for the Thermodynamic Properties of
// trans-1,3,3,3-Tetrafluoropropene [R-1234ze(E)]", Int. J. Thermophys. 37 (2016) 28.
//
// Coefficients as published; transcribed via CoolProp's fluid file (R1234ze(E).json, first
// equation), whose gas constant and molar mass are kept so that results agree with that
// implementation. The Planck-Einstein exponents are the published v_i/Tc (513 and 1972 K over
// 382.513 K). The ancillary equations are CoolProp's fits to this equation, not part of the
// publication (reduced at 382.52 K, which is harmless: they only give starting values for the
// saturation solver). ptriple is the equation's vapour pressure at the triple-point temperature.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR1234zeE() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R1234ze(E)";
        d.source = "M. Thol, E. W. Lemmon, Int. J. Thermophys. 37 (2016) 28";
        d.molarMass = 0.1140415928;
        d.gasConstant = 8.314472;
        d.Tr = 382.513;
        d.rhor = 4290.0;
        d.Tc = 382.513;
        d.pc = 3634900.0;
        d.rhoc = 4290.0;
        d.Ttriple = 168.62;
        d.ptriple = 218.65493;
        d.Tmax = 420.0;
        d.pmax = 100.0e6;

        d.ideal.logTau = 3.0;
        d.ideal.planckEinstein = {
            // n, theta, c, d
            {9.3575, -1.34113088966911, 1.0, -1.0},
            {10.717, -5.15538034001459, 1.0, -1.0},
        };

        d.residual.power = {
            // n, d, t, l
            {0.03982797, 4.0, 1.0, 0.0},
            {1.812227, 1.0, 0.223, 0.0},
            {-2.537512, 1.0, 0.755, 0.0},
            {-0.5333254, 2.0, 1.24, 0.0},
            {0.1677031, 3.0, 0.44, 0.0},
            {-1.323801, 1.0, 2.0, 2.0},
            {-0.6694654, 3.0, 2.2, 2.0},
            {0.8072718, 2.0, 1.2, 1.0},
            {-0.7740229, 2.0, 1.5, 2.0},
            {-0.01843846, 7.0, 0.9, 1.0},
        };
        d.residual.gaussian = {
            // n, d, t, eta, epsilon, beta, gamma
            {1.407916, 1.0, 1.33, 1.0, 0.728, 1.21, 0.943},
            {-0.4237082, 1.0, 1.75, 1.61, 0.87, 1.37, 0.642},
            {-0.2270068, 3.0, 2.11, 1.24, 0.855, 0.98, 0.59},
            {-0.805213, 3.0, 1.0, 9.34, 0.79, 171.0, 1.2},
            {0.00994318, 2.0, 1.5, 5.78, 1.3, 47.4, 1.33},
            {-0.008798793, 1.0, 1.0, 3.08, 0.71, 15.4, 0.64},
        };

        d.pSat = {Ancillary::Form::LogTauR, 382.52, 3636250.0,
                  {-0.0007362365256237661, -7.554649594027046, 1.7584756226770677, -2.0617331468344315,
                   -0.9980943477495106, -3.038350758700181},
                  {0.052000000000000005, 1.0, 1.5, 2.3333333333333335, 4.333333333333333, 4.833333333333333}};
        d.rhoLSat = {Ancillary::Form::Ratio, 382.52, 4290.0,
                     {-8.42282936179494, 35.592169315198404, -27.748444759203856, 3.0869391194586315,
                      0.49297732386262993, 2436.2254360953007},
                     {0.07, 0.096, 0.10800000000000001, 0.383, 2.6666666666666665, 25.0}};
        d.rhoVSat = {Ancillary::Form::LogTauR, 382.52, 4290.0,
                     {1.9861295422409955, -3.601910664347684, 110.97544193749978, -113.63727224413014,
                      -1.7016720393939881, -5.765500312051858},
                     {0.10500000000000001, 0.139, 0.38749999999999996, 0.39449999999999996, 1.3333333333333333,
                      4.166666666666667}};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
