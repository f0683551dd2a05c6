// Equation of state of R32 (difluoromethane):
//   R. Tillner-Roth, A. Yokozeki, "An International Standard Equation of State for
//   Difluoromethane for Temperatures from the Triple Point at 136.34 K to 435 K and
//   Pressures up to 70 MPa", J. Phys. Chem. Ref. Data 26(6), 1273-1328 (1997).
// Coefficients as published; transcribed via CoolProp's fluid file (dev/fluids/R32.json).
// The ancillary equations (starting values only) are CoolProp's fits to this equation.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR32() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R32";
        d.source =
            "R. Tillner-Roth, A. Yokozeki, J. Phys. Chem. Ref. Data 26, 1273-1328 (1997)";
        d.molarMass = 0.052024;
        d.gasConstant = 8.314471;
        d.Tr = 351.255;
        d.rhor = 8150.0846;  // 424 kg/m3
        d.Tc = 351.255;
        d.pc = 5.782e6;
        d.rhoc = 8150.0846;
        d.Ttriple = 136.34;
        d.ptriple = 47.999893876059375;  // saturation pressure of the equation at Ttriple
        d.Tmax = 435.0;
        d.pmax = 70.0e6;

        // alpha0 = ln(delta) + a1 + a2*tau + a3*ln(tau) + sum n*ln(1 - exp(-v*tau))
        d.ideal.a1 = -8.258096;
        d.ideal.a2 = 6.353098;
        d.ideal.logTau = 3.004486;
        d.ideal.planckEinstein = {
            {1.160761, -2.2718538, 1.0, -1.0},
            {2.645151, -11.914421, 1.0, -1.0},
            {5.794987, -5.1415638, 1.0, -1.0},
            {1.129475, -32.768217, 1.0, -1.0},
        };

        // 19 terms {n, d, t, l}
        d.residual.power = {
            {1.046634, 1, 0.25, 0},
            {-0.5451165, 2, 1.0, 0},
            {-0.002448595, 5, -0.25, 0},
            {-0.04877002, 1, -1.0, 0},
            {0.03520158, 1, 2.0, 0},
            {0.00162275, 3, 2.0, 0},
            {2.377225e-05, 8, 0.75, 0},
            {0.029149, 4, 0.25, 0},
            {0.003386203, 4, 18.0, 4},
            {-0.004202444, 4, 26.0, 3},
            {0.0004782025, 8, -1.0, 1},
            {-0.005504323, 3, 25.0, 4},
            {-0.02418396, 5, 1.75, 1},
            {0.4209034, 1, 4.0, 2},
            {-0.4616537, 1, 5.0, 2},
            {-1.200513, 3, 1.0, 1},
            {-2.59155, 1, 1.5, 1},
            {-1.400145, 2, 1.0, 1},
            {0.8263017, 3, 0.5, 1},
        };

        d.pSat.form = Ancillary::Form::LogTauR;
        d.pSat.Tr = 351.255;
        d.pSat.yr = 5.782e6;
        d.pSat.n = {0.019194334673139708, -6.794802163795212, 9.276391392786632,
                    -12.327153852761946, 28.46579606476374, -28.570870718190093};
        d.pSat.t = {0.531, 0.979, 2.203, 2.382, 3.421, 3.558};

        d.rhoLSat.form = Ancillary::Form::Ratio;
        d.rhoLSat.Tr = 351.255;
        d.rhoLSat.yr = 8150.084599999999;
        d.rhoLSat.n = {3.0283368557227064, -13.30754793568124, 53.97035773548243,
                       -41.10515088784585, 0.6410010855629815, -18.757652443918627};
        d.rhoLSat.t = {0.358, 0.676, 0.831, 0.88, 2.592, 16.556};

        d.rhoVSat.form = Ancillary::Form::LogTauR;
        d.rhoVSat.Tr = 351.255;
        d.rhoVSat.yr = 8150.084599999999;
        d.rhoVSat.n = {-0.06522522852577171, -3.3577643698607456, -2.746299718061842,
                       -64.77289013657663, 511.3349286855849, -1525.315265366156};
        d.rhoVSat.t = {0.069, 0.425, 1.18, 8.115, 12.06, 16.085};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
