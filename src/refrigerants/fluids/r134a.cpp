// Equation of state of R134a (1,1,1,2-tetrafluoroethane):
//   R. Tillner-Roth, H. D. Baehr, "An International Standard Formulation for the
//   Thermodynamic Properties of 1,1,1,2-Tetrafluoroethane (HFC-134a) for Temperatures from
//   170 K to 455 K and Pressures up to 70 MPa", J. Phys. Chem. Ref. Data 23(5), 657-729 (1994).
// Coefficients as published; transcribed via CoolProp's fluid file (dev/fluids/R134a.json).
// The ancillary equations (starting values only) are CoolProp's fits to this equation.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR134a() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R134a";
        d.source = "R. Tillner-Roth, H. D. Baehr, J. Phys. Chem. Ref. Data 23, 657-729 (1994)";
        d.molarMass = 0.102032;
        d.gasConstant = 8.314471;
        d.Tr = 374.18;
        d.rhor = 4978.830171;  // 508 kg/m3
        d.Tc = 374.21;
        d.pc = 4.05928e6;
        d.rhoc = 5017.053;
        d.Ttriple = 169.85;
        d.ptriple = 389.56378856198955;  // saturation pressure of the equation at Ttriple
        d.Tmax = 455.0;
        d.pmax = 70.0e6;

        // alpha0 = ln(delta) + a1 + a2*tau + a3*ln(tau) + n1*tau^-0.5 + n2*tau^-0.75
        d.ideal.a1 = -1.019535;
        d.ideal.a2 = 9.047135;
        d.ideal.logTau = -1.629789;
        d.ideal.power = {{-9.723916, -0.5}, {-3.92717, -0.75}};

        // 21 terms {n, d, t, l}
        d.residual.power = {
            {0.05586817, 2, -0.5, 0},   {0.498223, 1, 0.0, 0},      {0.02458698, 3, 0.0, 0},
            {0.0008570145, 6, 0.0, 0},  {0.0004788584, 6, 1.5, 0},  {-1.800808, 1, 1.5, 0},
            {0.2671641, 1, 2.0, 0},     {-0.04781652, 2, 2.0, 0},   {0.01423987, 5, 1.0, 1},
            {0.3324062, 2, 3.0, 1},     {-0.007485907, 2, 5.0, 1},  {0.0001017263, 4, 1.0, 2},
            {-0.5184567, 1, 5.0, 2},    {-0.08692288, 4, 5.0, 2},   {0.2057144, 1, 6.0, 2},
            {-0.005000457, 2, 10.0, 2}, {0.0004603262, 4, 10.0, 2}, {-0.003497836, 1, 10.0, 3},
            {0.006995038, 5, 18.0, 3},  {-0.01452184, 3, 22.0, 3},  {-0.0001285458, 10, 50.0, 4},
        };

        d.pSat.form = Ancillary::Form::LogTauR;
        d.pSat.Tr = 374.21;
        d.pSat.yr = 4059280.0;
        d.pSat.n = {0.4331478287291047, -9.090302559074352, 2.1476074125217703,
                    -1.557687007603464, -3.5020328972698604, 14.958442337201044};
        d.pSat.t = {0.845, 0.99, 1.14, 2.651, 4.507, 17.235};

        d.rhoLSat.form = Ancillary::Form::Ratio;
        d.rhoLSat.Tr = 374.21;
        d.rhoLSat.yr = 5017.053;
        d.rhoLSat.n = {18.772731940930015, -51.49939472178225, 40.793536440596085,
                       -1481.6500471538966, 1600.534434298925, -67338.52423732559};
        d.rhoLSat.t = {0.673, 0.994, 1.257, 5.783, 5.943, 19.94};

        d.rhoVSat.form = Ancillary::Form::LogTauR;
        d.rhoVSat.Tr = 374.21;
        d.rhoVSat.yr = 5017.053;
        d.rhoVSat.n = {-5.147386240766544, 5.34618043286371, -7.611015272838434,
                       -28.85436432788653, -9.079306067130748, 64.0};
        d.rhoVSat.t = {0.476, 0.966, 1.321, 8.491, 13.463, 13.463};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
