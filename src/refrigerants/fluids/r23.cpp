// Equation of state of R23 (trifluoromethane):
//   S. G. Penoncello, Z. Shan, R. T Jacobsen, "A Fundamental Equation for Trifluoromethane
//   (R-23)", J. Phys. Chem. Ref. Data 32(4), 1473-1499 (2003).
// Coefficients as published; transcribed via CoolProp's fluid file (dev/fluids/R23.json).
// The ancillary equations (starting values only) are CoolProp's fits to this equation.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR23() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R23";
        d.source =
            "S. G. Penoncello, Z. Shan, R. T Jacobsen, J. Phys. Chem. Ref. Data 32, 1473-1499 (2003)";
        d.molarMass = 0.07001385;
        d.gasConstant = 8.314472;
        d.Tr = 299.293;
        d.rhor = 7520.0;
        d.Tc = 299.293;
        d.pc = 4.832e6;
        d.rhoc = 7520.0;
        d.Ttriple = 118.02;
        d.ptriple = 58.04099416222911;  // saturation pressure of the equation at Ttriple
        d.Tmax = 475.0;
        d.pmax = 120.0e6;

        // alpha0 = ln(delta) + a1 + a2*tau + a3*ln(tau) + sum n*ln(1 - exp(-v*tau)),
        // v = theta_i/Tc
        d.ideal.a1 = -8.31386064;
        d.ideal.a2 = 6.55087253;
        d.ideal.logTau = 2.999;
        d.ideal.planckEinstein = {
            {2.371, -2.485858339486724, 1.0, -1.0},  // 744 K
            {3.237, -4.874821663052594, 1.0, -1.0},  // 1459 K
            {2.61, -7.133477896242144, 1.0, -1.0},   // 2135 K
            {0.8274, -16.4086697650797, 1.0, -1.0},  // 4911 K
        };

        // 17 terms {n, d, t, l}
        d.residual.power = {
            {7.041529, 1, 0.744, 0},
            {-8.259512, 1, 0.94, 0},
            {0.00805304, 1, 4.3, 0},
            {-0.08617615, 2, 1.46, 0},
            {0.00633341, 5, 0.68, 0},
            {-0.1863285, 1, 4.8, 1},
            {0.328051, 2, 1.5, 1},
            {0.5191023, 3, 2.07, 1},
            {0.06916144, 5, 0.09, 1},
            {-0.005045875, 1, 9.6, 2},
            {-0.01744221, 2, 0.19, 2},
            {-0.05003972, 2, 11.2, 2},
            {0.04729813, 4, 0.27, 2},
            {-0.06164031, 4, 1.6, 2},
            {0.01583585, 4, 10.3, 2},
            {-0.00179579, 2, 14.0, 3},
            {-0.001099007, 2, 15.0, 4},
        };

        d.pSat.form = Ancillary::Form::LogTauR;
        d.pSat.Tr = 299.293;
        d.pSat.yr = 4.832e6;
        d.pSat.n = {-9.122332373664854, 3.016924110443656, -0.5967906858271617,
                    9.579184584147457, -12.877039154975156, 0.4375260704699433};
        d.pSat.t = {1.014, 1.178, 2.077, 3.82, 3.866, 12.722};

        d.rhoLSat.form = Ancillary::Form::Ratio;
        d.rhoLSat.Tr = 299.293;
        d.rhoLSat.yr = 7520.0;
        d.rhoLSat.n = {-3.3533086837494186, 5.426490146945459, -0.27772667131392875,
                       1.022401312663457, 8.263580367250993, -245.19616208727248};
        d.rhoLSat.t = {0.212, 0.25, 0.358, 0.841, 9.921, 17.541};

        d.rhoVSat.form = Ancillary::Form::LogTauR;
        d.rhoVSat.Tr = 299.293;
        d.rhoVSat.yr = 7520.0;
        d.rhoVSat.n = {-5.0704437393717505, 4.7882747149545795, -23.58027456800221,
                       23.333602102883393, -9.217295829606783, 4.050830873748802};
        d.rhoVSat.t = {0.475, 0.852, 1.451, 1.751, 2.978, 14.67};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
