// Equation of state of R227ea (1,1,1,2,3,3,3-heptafluoropropane).
//
// E. W. Lemmon, M. O. McLinden, "Thermodynamic Properties of R-227ea, R-365mfc, R-115, and
// R-13I1", J. Chem. Eng. Data 60 (2015) 3745-3758.
//
// Coefficients as published; transcribed via CoolProp's fluid file (R227EA.json), whose gas
// constant and molar mass are kept. The ideal-gas part is cp0/R = 4 + two Planck-Einstein terms
// with v = 11.43 and 12.83 at u = 403 and 1428 K (the exponents below are u/Tc). The ancillary
// equations are CoolProp's fits to this equation, not part of the publication: they only give
// starting values for the saturation solver. ptriple is the equation's vapour pressure at the
// triple-point temperature.
//
// R227ea is carried as a component of blends (R515B), not as a refrigerant of its own.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR227ea() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R227ea";
        d.source = "E. W. Lemmon, M. O. McLinden, J. Chem. Eng. Data 60 (2015) 3745-3758";
        d.molarMass = 0.17002886;
        d.gasConstant = 8.3144621;
        d.Tr = 374.9;
        d.rhor = 3495.0;
        d.Tc = 374.9;
        d.pc = 2925242.234;
        d.rhoc = 3495.0;
        d.Ttriple = 146.35;
        d.ptriple = 7.3315592;
        d.Tmax = 475.0;
        d.pmax = 60.0e6;

        d.ideal.logTau = 3.0;
        d.ideal.planckEinstein = {
            // n, theta, c, d
            {11.43, -403.0 / 374.9, 1.0, -1.0},
            {12.83, -1428.0 / 374.9, 1.0, -1.0},
        };

        d.residual.power = {
            // n, d, t, l
            {2.024341, 1.0, 0.34, 0.0},
            {-2.60593, 1.0, 0.77, 0.0},
            {0.4957216, 2.0, 0.36, 0.0},
            {-0.824082, 2.0, 0.9, 0.0},
            {0.06543703, 4.0, 1.0, 0.0},
            {-1.02461, 1.0, 2.82, 1.0},
            {0.6247065, 3.0, 2.1, 1.0},
            {0.2997521, 6.0, 0.9, 1.0},
            {-0.353917, 6.0, 1.13, 1.0},
            {-1.232043, 2.0, 3.8, 2.0},
            {-0.8824483, 3.0, 2.75, 2.0},
        };
        d.residual.gaussian = {
            // n, d, t, eta, epsilon, beta, gamma
            {0.1349661, 1.0, 1.5, 0.83, 1.13, 1.72, 0.414},
            {-0.2662928, 2.0, 2.5, 2.19, 0.71, 5.2, 1.051},
            {0.1764733, 1.0, 2.5, 2.44, 1.2, 2.31, 1.226},
            {0.01536163, 1.0, 5.4, 3.65, 1.7, 1.02, 1.7},
            {-0.004667185, 4.0, 4.0, 8.88, 0.546, 5.63, 0.904},
            {-11.70854, 2.0, 1.0, 8.23, 0.896, 50.9, 1.42},
            {0.9114512, 1.0, 3.5, 2.01, 0.747, 1.56, 0.926},
        };

        d.pSat = {Ancillary::Form::LogTauR, 374.9, 2925000.0,
                  {-7.109161477135856, -0.43619976868074284, 5.934481777381213, 39.44778344273422,
                   -41.38716737709299, -8.362365023243223},
                  {0.987, 1.312, 1.927, 3.476, 3.578, 2.248}};
        d.rhoLSat = {Ancillary::Form::Ratio, 374.9, 3495.0,
                     {-0.037180636267061765, 2.2565260411325867, 16.777771835065064, -22.313716095609287,
                      6.793310681390873, -10.89306852102585},
                     {0.12, 0.35, 2.248, 2.467, 3.208, 12.192}};
        d.rhoVSat = {Ancillary::Form::LogTauR, 374.9, 3495.0,
                     {-6.947050225285722, 123.4065348806111, -122.5651518640378, -9.994885618440552,
                      3.478879029818986, 245.61726193605475},
                     {0.434, 0.676, 0.691, 4.287, 4.613, 19.251}};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
