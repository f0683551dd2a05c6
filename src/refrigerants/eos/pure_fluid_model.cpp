#include "refrigerants/eos/pure_fluid_model.h"

#include <algorithm>
#include <cmath>

namespace tavrel::props {

namespace {

double evaluateAncillary(const Ancillary& anc, double T) {
    if (anc.n.empty() || anc.Tr <= 0.0) return 0.0;
    const double theta = std::max(0.0, 1.0 - T / anc.Tr);
    double sum = 0.0;
    for (std::size_t i = 0; i < anc.n.size() && i < anc.t.size(); ++i) sum += anc.n[i] * std::pow(theta, anc.t[i]);
    switch (anc.form) {
    case Ancillary::Form::LogTauR: return anc.yr * std::exp(anc.Tr / T * sum);
    case Ancillary::Form::Log: return anc.yr * std::exp(sum);
    case Ancillary::Form::Ratio: return anc.yr * (1.0 + sum);
    }
    return 0.0;
}

bool finite(double x) { return std::isfinite(x); }

}  // namespace

PureFluidModel::PureFluidModel(const PureFluidData& data) : data_(data) {
    if (data.molarMass <= 0.0 || data.Tr <= 0.0 || data.rhor <= 0.0 || data.Tc <= 0.0) return;
    R_ = data.gasConstant / data.molarMass;
    rhorMass_ = data.rhor * data.molarMass;
    Tc_ = data.Tc;
    rhoc_ = data.rhoc * data.molarMass;
    pc_ = data.pc;
    // The densest state any search may reach: well above the liquid at the triple point.
    rhoMax_ = 1.5 * std::max(ancillaryLiquidDensity(data.Ttriple), 3.0 * rhoc_);
    findCriticalPoint();

    // IIR reference: h = 200 kJ/kg, s = 1 kJ/(kg K) for the saturated liquid at 0 °C.
    SaturationState sat;
    if (!saturationAtTemperature(273.15, sat)) return;
    hOffset_ = 200000.0 - enthalpyRaw(273.15, sat.rhoLiquid);
    sOffset_ = 1000.0 - entropyRaw(273.15, sat.rhoLiquid);
    valid_ = finite(hOffset_) && finite(sOffset_);
}

double PureFluidModel::ancillaryPressure(double T) const { return evaluateAncillary(data_.pSat, T); }
double PureFluidModel::ancillaryLiquidDensity(double T) const {
    return evaluateAncillary(data_.rhoLSat, T) * data_.molarMass;
}
double PureFluidModel::ancillaryVapourDensity(double T) const {
    return evaluateAncillary(data_.rhoVSat, T) * data_.molarMass;
}

double PureFluidModel::pressure(double T, double rho) const {
    const HelmholtzDerivatives r = residualHelmholtz(data_, data_.Tr / T, rho / rhorMass_);
    return rho * R_ * T * (1.0 + r.d);
}

double PureFluidModel::enthalpyRaw(double T, double rho) const {
    const double tau = data_.Tr / T, delta = rho / rhorMass_;
    const HelmholtzDerivatives r = residualHelmholtz(data_, tau, delta);
    const HelmholtzDerivatives i = idealHelmholtz(data_, tau, delta);
    return R_ * T * (1.0 + i.t + r.t + r.d);
}

double PureFluidModel::entropyRaw(double T, double rho) const {
    const double tau = data_.Tr / T, delta = rho / rhorMass_;
    const HelmholtzDerivatives r = residualHelmholtz(data_, tau, delta);
    const HelmholtzDerivatives i = idealHelmholtz(data_, tau, delta);
    return R_ * (i.t + r.t - i.a - r.a);
}

double PureFluidModel::gibbsRaw(double T, double rho) const {
    const double tau = data_.Tr / T, delta = rho / rhorMass_;
    const HelmholtzDerivatives r = residualHelmholtz(data_, tau, delta);
    const HelmholtzDerivatives i = idealHelmholtz(data_, tau, delta);
    return R_ * T * (1.0 + i.a + r.a + r.d);
}

double PureFluidModel::enthalpy(double T, double rho) const { return enthalpyRaw(T, rho) + hOffset_; }
double PureFluidModel::entropy(double T, double rho) const { return entropyRaw(T, rho) + sOffset_; }

// Newton on p(rho) = p, kept inside a bracket that each evaluation narrows. On the vapour branch
// every density past the spinodal (dp/drho <= 0) or with too high a pressure lies above the
// root; on the liquid branch every such density with too low a pressure lies below it. Where
// the root is unique (supercritical) the sign of p(rho) - p alone decides.
bool PureFluidModel::solveDensity(double T, double p, double rho0, Branch branch, double& rho) const {
    if (!(T > 0.0) || !(p > 0.0) || !finite(T) || !finite(p)) return false;
    const double tau = data_.Tr / T;
    double lo = 0.0, hi = rhoMax_;
    bool hiKnown = false;
    double x = std::clamp(rho0, 1e-12 * rhoMax_, 0.999 * rhoMax_);
    for (int iter = 0; iter < 200; ++iter) {
        const HelmholtzDerivatives r = residualHelmholtz(data_, tau, x / rhorMass_);
        const double P = x * R_ * T * (1.0 + r.d);
        const double dP = R_ * T * (1.0 + 2.0 * r.d + r.dd);
        if (!finite(P) || !finite(dP)) return false;
        const double f = P - p;
        const bool stable = dP > 0.0;
        if (std::abs(f) <= 1e-13 * p && stable) {
            rho = x;
            return true;
        }
        bool above;  // the root lies below x
        switch (branch) {
        case Branch::Vapour: above = !stable || f > 0.0; break;
        case Branch::Liquid: above = stable && f > 0.0; break;
        default: above = f > 0.0; break;
        }
        if (above) {
            hi = x;
            hiKnown = true;
        } else {
            lo = x;
        }
        double next;
        if (stable) {
            const double step = -f / dP;
            // A step below the resolution of x: converged (p carries rounding of rho R T).
            if (std::abs(step) <= 1e-13 * x && std::abs(f) <= 1e-9 * std::max(p, x * R_ * T)) {
                rho = x + step;
                return true;
            }
            next = x + step;
            if (!(next > lo && next < hi)) next = hiKnown ? 0.5 * (lo + hi) : std::min(2.0 * x, 0.5 * (x + hi));
        } else {
            next = hiKnown ? 0.5 * (lo + hi) : std::min(2.0 * x, 0.5 * (x + hi));
        }
        if (std::abs(next - x) <= 1e-14 * x) {
            // The step vanished: accept only a true root.
            if (stable && std::abs(f) <= 1e-9 * p) {
                rho = x;
                return true;
            }
            return false;
        }
        if (hi - lo <= 1e-15 * hi) return false;
        x = next;
    }
    return false;
}

bool PureFluidModel::density(double T, double p, Phase phase, double& rho) const {
    return densityFrom(T, p, phase, 0.0, rho);
}

bool PureFluidModel::densityFrom(double T, double p, Phase phase, double start, double& rho) const {
    if (!(T > 0.0) || !(p > 0.0) || !finite(T) || !finite(p)) return false;
    const bool given = start > 0.0 && finite(start);
    auto liquidStart = [&] {
        if (given) return start;
        const double anc = ancillaryLiquidDensity(T);
        return 1.02 * (anc > rhoc_ ? anc : 2.0 * rhoc_);
    };
    bool ok;
    if (T >= Tc_) {
        const double fresh = phase == Phase::Vapour ? std::min(p / (R_ * T), 0.9 * rhoMax_) : 2.0 * rhoc_;
        ok = solveDensity(T, p, given ? start : fresh, Branch::Single, rho);
    } else if (p >= pc_) {
        // Above the critical pressure and below the critical temperature only the liquid exists.
        ok = solveDensity(T, p, liquidStart(), Branch::Liquid, rho) && rho > rhoc_;
    } else if (phase == Phase::Vapour) {
        ok = solveDensity(T, p, given ? std::min(start, rhoc_) : p / (R_ * T), Branch::Vapour, rho) && rho < rhoc_;
    } else {
        ok = solveDensity(T, p, liquidStart(), Branch::Liquid, rho) && rho > rhoc_;
    }
    return ok && finite(rho) && rho > 0.0;
}

void PureFluidModel::caloric(double T, double rho, double& h, double& s) const {
    const double tau = data_.Tr / T, delta = rho / rhorMass_;
    const HelmholtzDerivatives r = residualHelmholtz(data_, tau, delta);
    const HelmholtzDerivatives i = idealHelmholtz(data_, tau, delta);
    h = R_ * T * (1.0 + i.t + r.t + r.d) + hOffset_;
    s = R_ * (i.t + r.t - i.a - r.a) + sOffset_;
}

bool PureFluidModel::solveSaturation(double T, double& rhoL, double& rhoV) const {
    const double tau = data_.Tr / T;
    double dL = rhoL / rhorMass_, dV = rhoV / rhorMass_;
    for (int iter = 0; iter < 100; ++iter) {
        const HelmholtzDerivatives rL = residualHelmholtz(data_, tau, dL);
        const HelmholtzDerivatives rV = residualHelmholtz(data_, tau, dV);
        const double JL = dL * (1.0 + rL.d), JV = dV * (1.0 + rV.d);
        const double KL = rL.d + rL.a + std::log(dL), KV = rV.d + rV.a + std::log(dV);
        const double JdL = 1.0 + 2.0 * rL.d + rL.dd, JdV = 1.0 + 2.0 * rV.d + rV.dd;
        const double KdL = (1.0 + 2.0 * rL.d + rL.dd) / dL, KdV = (1.0 + 2.0 * rV.d + rV.dd) / dV;
        const double det = JdV * KdL - JdL * KdV;
        if (!finite(det) || det == 0.0) return false;
        double stepL = ((KV - KL) * JdV - (JV - JL) * KdV) / det;
        double stepV = ((KV - KL) * JdL - (JV - JL) * KdL) / det;
        if (!finite(stepL) || !finite(stepV)) return false;
        // Keep both densities on their own side and positive.
        for (int halve = 0; halve < 30; ++halve) {
            const double nL = dL + stepL, nV = dV + stepV;
            if (nV > 0.0 && nL > nV && nL < rhoMax_ / rhorMass_) break;
            stepL *= 0.5;
            stepV *= 0.5;
        }
        dL += stepL;
        dV += stepV;
        if (!(dV > 0.0 && dL > dV)) return false;
        if (std::abs(stepL) <= 1e-13 * dL && std::abs(stepV) <= 1e-13 * dV) break;
        if (iter == 99) {
            // Accept a solution converged to rounding noise.
            if (std::abs(stepL) > 1e-9 * dL || std::abs(stepV) > 1e-9 * dV) return false;
        }
    }
    rhoL = dL * rhorMass_;
    rhoV = dV * rhorMass_;
    // A trivial solution (both densities the same) is not an equilibrium.
    return (rhoL - rhoV) > 1e-6 * rhoL;
}

bool PureFluidModel::saturationByPressure(double T, double& rhoL, double& rhoV) const {
    double p = ancillaryPressure(T);
    if (!(p > 0.0)) return false;
    for (int iter = 0; iter < 100; ++iter) {
        double dl = 0.0, dv = 0.0;
        const bool okL = density(T, p, Phase::Liquid, dl);
        const bool okV = density(T, p, Phase::Vapour, dv);
        if (!okV) {
            p *= 0.995;  // above the vapour spinodal
            continue;
        }
        if (!okL) {
            p *= 1.005;  // below the liquid spinodal
            continue;
        }
        const double dg = gibbsRaw(T, dv) - gibbsRaw(T, dl);
        const double dv_ = 1.0 / dv - 1.0 / dl;
        const double step = -dg / dv_;
        rhoL = dl;
        rhoV = dv;
        if (std::abs(step) <= 1e-12 * p) return true;
        p = std::clamp(p + step, 0.9 * p, 1.1 * p);
    }
    return false;
}

bool PureFluidModel::saturationAtTemperature(double T, SaturationState& out) const {
    if (!finite(T) || T < data_.Ttriple - 1e-6 || T >= Tc_) return false;
    double rhoL = ancillaryLiquidDensity(T), rhoV = ancillaryVapourDensity(T);
    // Far below the critical point the liquid's pressure is a tiny difference of large terms
    // (p << rho R T): equal pressures cannot be resolved there, equal Gibbs energies can.
    const bool lowPressure = ancillaryPressure(T) < 1e-5 * rhoL * R_ * T;
    bool ok;
    if (lowPressure) {
        ok = saturationByPressure(T, rhoL, rhoV);
    } else {
        ok = rhoL > rhoV && rhoV > 0.0 && solveSaturation(T, rhoL, rhoV);
        if (!ok) ok = saturationByPressure(T, rhoL, rhoV) && solveSaturation(T, rhoL, rhoV);
    }
    if (!ok) return false;
    const double pL = pressure(T, rhoL), pV = pressure(T, rhoV);
    // The liquid's pressure carries the rounding of rho R T.
    if (!finite(pL) || !finite(pV) || !(pV > 0.0) || std::abs(pL - pV) > 1e-6 * pV + 1e-9 * rhoL * R_ * T)
        return false;
    out.T = T;
    out.p = lowPressure ? pV : 0.5 * (pL + pV);
    out.rhoLiquid = rhoL;
    out.rhoVapour = rhoV;
    return true;
}

bool PureFluidModel::saturationAtPressure(double p, SaturationState& out) const {
    if (!finite(p) || p <= 0.0 || p >= pc_) return false;
    const double Tmin = data_.Ttriple, Tmax = Tc_;
    if (p < 0.999 * data_.ptriple) return false;
    // Starting value: invert the ancillary equation (ln p is nearly linear in 1/T).
    double T = 0.5 * (Tmin + Tmax);
    {
        double a = Tmin, b = Tmax;
        for (int i = 0; i < 60; ++i) {
            const double m = 0.5 * (a + b);
            (ancillaryPressure(m) < p ? a : b) = m;
        }
        T = std::clamp(0.5 * (a + b), Tmin, Tmax - 1e-3);
    }
    SaturationState sat;
    for (int iter = 0; iter < 50; ++iter) {
        if (!saturationAtTemperature(T, sat)) {
            // Near the critical point a start just above the curve's end may fail: step back.
            T = std::max(Tmin, T - 0.05 * (Tmax - T) - 1e-3);
            if (!saturationAtTemperature(T, sat)) return false;
        }
        // Clausius-Clapeyron: dp/dT = (sV - sL) / (vV - vL)
        const double ds = entropyRaw(T, sat.rhoVapour) - entropyRaw(T, sat.rhoLiquid);
        const double dv = 1.0 / sat.rhoVapour - 1.0 / sat.rhoLiquid;
        const double slope = ds / dv;
        if (!(slope > 0.0) || !finite(slope)) return false;
        double step = (p - sat.p) / slope;
        const double Tnext = std::clamp(T + step, std::max(Tmin - 1e-6, T - 20.0), std::min(Tmax - 1e-9, T + 20.0));
        step = Tnext - T;
        if (std::abs(p - sat.p) <= 1e-12 * p || std::abs(step) <= 1e-11 * T) {
            if (std::abs(step) > 0.0 && std::abs(p - sat.p) > 1e-12 * p) {
                T = Tnext;
                if (!saturationAtTemperature(T, sat)) return false;
            }
            out = sat;
            return true;
        }
        T = Tnext;
    }
    return false;
}

// The critical point of the equation: dp/drho = 0 and d2p/drho2 = 0, by Newton on (T, rho)
// from the published critical point with numerical derivatives. Where that fails or strays,
// the published values stand.
void PureFluidModel::findCriticalPoint() {
    auto dpdrho = [&](double T, double delta) {
        const HelmholtzDerivatives r = residualHelmholtz(data_, data_.Tr / T, delta);
        return 1.0 + 2.0 * r.d + r.dd;  // (dp/drho) / (R T)
    };
    auto d2pdrho2 = [&](double T, double delta) {
        const double h = 1e-4 * delta;
        return (dpdrho(T, delta + h) - dpdrho(T, delta - h)) / (2.0 * h);
    };
    if (!data_.residual.nonAnalytic.empty()) return;  // singular there: the published point is exact
    double T = data_.Tc, delta = data_.rhoc / data_.rhor;
    bool converged = false;
    for (int iter = 0; iter < 50; ++iter) {
        const double f1 = dpdrho(T, delta), f2 = d2pdrho2(T, delta);
        const double hT = 1e-5 * T, hd = 1e-4 * delta;
        const double a11 = (dpdrho(T + hT, delta) - dpdrho(T - hT, delta)) / (2.0 * hT);
        const double a12 = (dpdrho(T, delta + hd) - dpdrho(T, delta - hd)) / (2.0 * hd);
        const double a21 = (d2pdrho2(T + hT, delta) - d2pdrho2(T - hT, delta)) / (2.0 * hT);
        const double a22 = (d2pdrho2(T, delta + hd) - d2pdrho2(T, delta - hd)) / (2.0 * hd);
        const double det = a11 * a22 - a12 * a21;
        if (!finite(det) || det == 0.0) break;
        const double dT = -(f1 * a22 - f2 * a12) / det;
        const double dd = -(a11 * f2 - a21 * f1) / det;
        T += std::clamp(dT, -2.0, 2.0);
        delta += std::clamp(dd, -0.1, 0.1);
        if (!finite(T) || !finite(delta)) break;
        if (std::abs(dT) < 1e-9 * T && std::abs(dd) < 1e-9) {
            converged = true;
            break;
        }
    }
    if (!converged || std::abs(T - data_.Tc) > 1.0 || std::abs(delta * data_.rhor - data_.rhoc) > 0.1 * data_.rhoc)
        return;
    const double rho = delta * rhorMass_;
    const double p = pressure(T, rho);
    if (!finite(p) || std::abs(p - data_.pc) > 0.02 * data_.pc) return;
    Tc_ = T;
    rhoc_ = rho;
    pc_ = p;
}

}  // namespace tavrel::props
