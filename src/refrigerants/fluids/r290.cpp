// Equation of state of R290 (propane).
//
// E. W. Lemmon, M. O. McLinden, W. Wagner, "Thermodynamic Properties of Propane. III. A Reference
// Equation of State for Temperatures from the Melting Line to 650 K and Pressures up to 1000 MPa",
// J. Chem. Eng. Data 54 (2009) 3141-3180.
//
// Coefficients as published; transcribed via CoolProp's fluid file (n-Propane.json), whose gas
// constant and molar mass are kept so that results agree with that implementation. The
// Planck-Einstein exponents are the published reduced values. The ancillary equations are
// CoolProp's fits to this equation, not part of the publication; they only give starting values
// for the saturation solver. ptriple is the equation's vapour pressure at the triple point.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR290() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R290";
        d.source = "E. W. Lemmon, M. O. McLinden, W. Wagner, J. Chem. Eng. Data 54 (2009) 3141-3180";
        d.molarMass = 0.04409562;
        d.gasConstant = 8.314472;
        d.Tr = 369.89;
        d.rhor = 5000.0;
        d.Tc = 369.89;
        d.pc = 4251200.0;
        d.rhoc = 5000.0;
        d.Ttriple = 85.525;
        d.ptriple = 0.00017184840809308612;
        d.Tmax = 650.0;
        d.pmax = 1000.0e6;

        d.ideal.a1 = -4.970583;
        d.ideal.a2 = 4.29352;
        d.ideal.logTau = 3.0;
        d.ideal.planckEinstein = {
            // n, theta, c, d
            {3.043, -1.062478, 1.0, -1.0},
            {5.874, -3.344237, 1.0, -1.0},
            {9.337, -5.363757, 1.0, -1.0},
            {7.922, -11.762957, 1.0, -1.0},
        };

        d.residual.power = {
            // n, d, t, l
            {0.042910051, 4.0, 1.0, 0.0},
            {1.7313671, 1.0, 0.33, 0.0},
            {-2.4516524, 1.0, 0.8, 0.0},
            {0.34157466, 2.0, 0.43, 0.0},
            {-0.46047898, 2.0, 0.9, 0.0},
            {-0.66847295, 1.0, 2.46, 1.0},
            {0.20889705, 3.0, 2.09, 1.0},
            {0.19421381, 6.0, 0.88, 1.0},
            {-0.22917851, 6.0, 1.09, 1.0},
            {-0.60405866, 2.0, 3.25, 2.0},
            {0.066680654, 3.0, 4.62, 2.0},
        };
        d.residual.gaussian = {
            // n, d, t, eta, epsilon, beta, gamma
            {0.017534618, 1.0, 0.76, 0.963, 1.283, 2.33, 0.684},
            {0.33874242, 1.0, 2.5, 1.977, 0.6936, 3.47, 0.829},
            {0.22228777, 1.0, 2.75, 1.917, 0.788, 3.15, 1.419},
            {-0.23219062, 2.0, 3.05, 2.307, 0.473, 3.19, 0.817},
            {-0.09220694, 2.0, 2.55, 2.546, 0.8577, 0.92, 1.5},
            {-0.47575718, 4.0, 8.4, 3.28, 0.271, 18.8, 1.426},
            {-0.017486824, 1.0, 6.75, 14.6, 0.948, 547.8, 1.093},
        };

        d.pSat = {Ancillary::Form::LogTauR, 369.89, 4251200.0,
                  {-23.998635747391152, 18.313017605233238, -0.42240851966839504, -2.7378298813798962,
                   0.257888414168987, -1.3113462226130785},
                  {1.05, 1.084, 2.259, 4.287, 7.66, 18.584}};
        d.rhoLSat = {Ancillary::Form::Ratio, 369.89, 5000.0,
                     {2.104068052280433, 0.3371892411622086, 0.4401223810964251, -3.5679018989260567,
                      59.93889697061387, -70.9402469085883},
                     {0.368, 0.875, 3.009, 9.51, 15.381, 17.001}};
        d.rhoVSat = {Ancillary::Form::LogTauR, 369.89, 5000.0,
                     {-3.401360845132903, -1.9443653795380451, -0.4101211459709529, -15.598374206544214,
                      15.844867806184942, -15.298907422332046},
                     {0.431, 1.339, 2.091, 6.822, 8.214, 19.706}};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
