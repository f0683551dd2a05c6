// Evaluation of the reduced Helmholtz energy of a pure fluid and its derivatives.
#pragma once

#include "refrigerants/eos/helmholtz_data.h"

namespace tavrel::props {

// alpha and its partial derivatives in tau and delta, multiplied by powers of the variables
// as is usual: a = alpha, d = delta*dalpha/ddelta, t = tau*dalpha/dtau,
// dd = delta^2*d2alpha/ddelta2, tt = tau^2*d2alpha/dtau2, dt = delta*tau*d2alpha/ddelta dtau.
struct HelmholtzDerivatives {
    double a = 0.0, d = 0.0, t = 0.0, dd = 0.0, tt = 0.0, dt = 0.0;
};

// Residual part alphar(tau, delta).
HelmholtzDerivatives residualHelmholtz(const PureFluidData& fluid, double tau, double delta);
// Ideal-gas part alpha0(tau, delta), without the reference-state constants.
HelmholtzDerivatives idealHelmholtz(const PureFluidData& fluid, double tau, double delta);

}  // namespace tavrel::props
