// Equation of state of R1234yf (2,3,3,3-tetrafluoroprop-1-ene).
//
// M. Richter, M. O. McLinden, E. W. Lemmon, "Thermodynamic Properties of 2,3,3,3-Tetrafluoroprop-1-ene
// (R1234yf): Vapor Pressure and p-rho-T Measurements and an Equation of State",
// J. Chem. Eng. Data 56 (2011) 3254-3264.
//
// Coefficients as published; transcribed via CoolProp's fluid file (R1234yf.json, Richter-JCED-2011),
// whose gas constant and molar mass are kept. The Planck-Einstein exponents are the published
// v_i/Tc (718, 877, 4465 and 1755 K over 367.85 K). The ancillary equations are CoolProp's fits to
// this equation, not part of the publication; they only give starting values for the saturation
// solver. The lower limit of the equation is 220 K; ptriple is its vapour pressure there.
//
// Interim equation: the current reference for R1234yf is the international standard formulation
// of E. W. Lemmon and R. Akasaka, Int. J. Thermophys. 43 (2022) 119 (ISO 17584), whose
// coefficients are not transcribed yet. The two differ by up to 0.3 % in vapour pressure at
// -40 degC (within 0.023 % from -10 to +60 degC), by up to 0.9 kJ/kg in liquid enthalpy and
// 0.4 kJ/kg in vapour enthalpy.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR1234yf() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R1234yf";
        d.source = "M. Richter, M. O. McLinden, E. W. Lemmon, J. Chem. Eng. Data 56 (2011) 3254-3264";
        d.molarMass = 0.1140415928;
        d.gasConstant = 8.314472;
        d.Tr = 367.85;
        d.rhor = 4170.0;
        d.Tc = 367.85;
        d.pc = 3382200.0;
        d.rhoc = 4170.0;
        d.Ttriple = 220.0;
        d.ptriple = 31507.558848475514;
        d.Tmax = 410.0;
        d.pmax = 30.0e6;

        d.ideal.a1 = -12.837928;
        d.ideal.a2 = 8.042605;
        d.ideal.logTau = 4.944;
        d.ideal.planckEinstein = {
            // n, theta, c, d
            {7.549, -1.951882560826424, 1.0, -1.0},
            {1.537, -2.384123963572108, 1.0, -1.0},
            {2.03, -12.13809976892755, 1.0, -1.0},
            {7.455, -4.770966426532554, 1.0, -1.0},
        };

        d.residual.power = {
            // n, d, t, l
            {0.04592563, 4.0, 1.0, 0.0},
            {1.546958, 1.0, 0.32, 0.0},
            {-2.355237, 1.0, 0.929, 0.0},
            {-0.4827835, 2.0, 0.94, 0.0},
            {0.1758022, 3.0, 0.38, 0.0},
            {-1.210006, 1.0, 2.28, 2.0},
            {-0.6177084, 3.0, 1.76, 2.0},
            {0.6805262, 2.0, 0.97, 1.0},
            {-0.6968555, 2.0, 2.44, 2.0},
            {-0.02695779, 7.0, 1.05, 1.0},
        };
        d.residual.gaussian = {
            // n, d, t, eta, epsilon, beta, gamma
            {1.389966, 1.0, 1.4, 1.02, 0.712, 1.42, 1.13},
            {-0.4777136, 1.0, 3.0, 1.336, 0.91, 2.31, 0.67},
            {-0.1975184, 3.0, 3.5, 1.055, 0.677, 0.89, 0.46},
            {-1.147646, 3.0, 1.0, 5.84, 0.718, 80.0, 1.28},
            {0.0003428541, 2.0, 3.5, 16.2, 1.64, 108.0, 1.2},
        };

        d.pSat = {Ancillary::Form::LogTauR, 367.85, 3382200.0,
                  {0.21867168915151047, -6.7020534970313275, -3.9344883544124443, 39309.745547798695,
                   18.183182049398066, -3883.103380695622},
                  {0.728, 0.961, 3.78, 17.277, 7.967, 14.02}};
        d.rhoLSat = {Ancillary::Form::Ratio, 367.85, 4170.0,
                     {2.321825326575359, -3.520638555089873, 20.18646332917161, -160.37050775728997,
                      147.68109685289284, -63578.64918999199},
                     {0.365, 1.247, 1.765, 2.484, 2.593, 16.586}};
        d.rhoVSat = {Ancillary::Form::LogTauR, 367.85, 4170.0,
                     {-3.24158284550283, 2.612924555839616, -26.216566273272992, 115.70400813769207,
                      -101.3078910128961, 9.031472717572315},
                     {0.398, 0.952, 1.466, 2.053, 2.242, 4.989}};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
