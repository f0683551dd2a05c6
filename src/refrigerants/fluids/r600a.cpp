// Equation of state of R600a (isobutane).
//
// D. Bücker, W. Wagner, "Reference Equations of State for the Thermodynamic Properties of Fluid
// Phase n-Butane and Isobutane", J. Phys. Chem. Ref. Data 35 (2006) 929-1019.
//
// Coefficients as published; transcribed via CoolProp's fluid file (IsoButane.json), whose gas
// constant and molar mass are kept so that results agree with that implementation. The
// Planck-Einstein exponents are the published reduced values. The ancillary equations are
// CoolProp's fits to this equation, not part of the publication (reduced at 407.817 K, which is
// harmless: they only give starting values for the saturation solver). ptriple is the equation's
// vapour pressure at the triple point.
#include "refrigerants/fluids/fluid_registry.h"

namespace tavrel::props {

const PureFluidData* fluidR600a() {
    static const PureFluidData data = [] {
        PureFluidData d;
        d.name = "R600a";
        d.source = "D. Buecker, W. Wagner, J. Phys. Chem. Ref. Data 35 (2006) 929-1019";
        d.molarMass = 0.0581222;
        d.gasConstant = 8.314472;
        d.Tr = 407.81;
        d.rhor = 3879.756788283995;
        d.Tc = 407.81;
        d.pc = 3629000.0;
        d.rhoc = 3879.756788283995;
        d.Ttriple = 113.73;
        d.ptriple = 0.022890839011893836;
        d.Tmax = 575.0;
        d.pmax = 35.0e6;

        d.ideal.a1 = 11.60865546;
        d.ideal.a2 = -5.29450411;
        d.ideal.logTau = 3.05956619;
        d.ideal.planckEinstein = {
            // n, theta, c, d
            {4.94641014, -0.951277902, 1.0, -1.0},
            {4.09475197, -2.387895885, 1.0, -1.0},
            {15.6632824, -4.346904269, 1.0, -1.0},
            {9.73918122, -10.36885864, 1.0, -1.0},
        };

        d.residual.power = {
            // n, d, t, l
            {2.0686820727966, 1.0, 0.5, 0.0},
            {-3.6400098615204, 1.0, 1.0, 0.0},
            {0.51968754427244, 1.0, 1.5, 0.0},
            {0.17745845870123, 2.0, 0.0, 0.0},
            {-0.12361807851599, 3.0, 0.5, 0.0},
            {0.045145314010528, 4.0, 0.5, 0.0},
            {0.03047647996598, 4.0, 0.75, 0.0},
            {0.75508387706302, 1.0, 2.0, 1.0},
            {-0.85885381015629, 1.0, 2.5, 1.0},
            {0.036324009830684, 2.0, 2.5, 1.0},
            {-0.01954879945055, 7.0, 1.5, 1.0},
            {-0.004445239290496, 8.0, 1.0, 1.0},
            {0.004641076366646, 8.0, 1.5, 1.0},
            {-0.071444097992825, 1.0, 4.0, 2.0},
            {-0.080765060030713, 2.0, 7.0, 2.0},
            {0.15560460945053, 3.0, 3.0, 2.0},
            {0.0020318752160332, 3.0, 7.0, 2.0},
            {-0.10624883571689, 4.0, 3.0, 2.0},
            {0.039807690546305, 5.0, 1.0, 2.0},
            {0.016371431292386, 5.0, 6.0, 2.0},
            {0.00053212200682628, 10.0, 0.0, 2.0},
            {-0.0078681561156387, 2.0, 6.0, 3.0},
            {-0.0030981191888963, 6.0, 13.0, 3.0},
        };
        d.residual.gaussian = {
            // n, d, t, eta, epsilon, beta, gamma
            {-0.042276036810382, 1.0, 2.0, 10.0, 0.85, 150.0, 1.16},
            {-0.0053001044558079, 2.0, 0.0, 10.0, 1.0, 200.0, 1.13},
        };

        d.pSat = {Ancillary::Form::LogTauR, 407.817, 3629000.0,
                  {-48.02915589537987, 43.34653680580028, -1.4421317283854331, -3.1322275225078413,
                   5.203481182010376, -6.173022897817098},
                  {1.082, 1.108, 1.463, 4.045, 13.157, 14.042}};
        d.rhoLSat = {Ancillary::Form::Ratio, 407.817, 3879.756788283995,
                     {2.0418147224188545, 0.4363922893974425, 1.915261424521202, -2.1807762762122045,
                      1.068664850362356, -6.816247938174933},
                     {0.356, 0.824, 3.142, 3.696, 6.863, 18.441}};
        d.rhoVSat = {Ancillary::Form::LogTauR, 407.817, 3879.756788283995,
                     {-2.8656855559386294, 0.7330458189287201, -4.254613288675131, 2.9956235180226516,
                      -5.671641417558254, 0.14361022568133902},
                     {0.37, 0.502, 1.021, 2.003, 3.403, 10.717}};
        return d;
    }();
    return &data;
}

}  // namespace tavrel::props
