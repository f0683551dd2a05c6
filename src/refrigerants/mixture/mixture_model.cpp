// The multi-fluid mixture model. Formulas after Kunz and Wagner (J. Chem. Eng. Data 57 (2012)
// 3032-3091, the GERG-2008 monograph) in the notation of helmholtz.h.
#include "refrigerants/mixture/mixture_model.h"

#include "refrigerants/eos/helmholtz.h"

#include <algorithm>
#include <cmath>

namespace tavrel::props::mixture {

namespace {

bool finite(double v) { return std::isfinite(v); }

// alpha_ij of one departure function: a, delta*a_delta, tau*a_tau, delta^2*a_deltadelta.
struct DepartureValue {
    double a = 0.0, d = 0.0, t = 0.0, dd = 0.0;
};

// Each term's value is v = n*exp(exponent), where the exponent is the log of delta^d*tau^t plus
// the kind's own exponent. k1 and kt are the logarithmic derivatives of v, so delta*dv/ddelta =
// v*k1 and tau*dv/dtau = v*kt. The logs need tau and delta positive; residual passes Tr/T and
// rho*vr.
DepartureValue evaluate(const DepartureFunction& f, double tau, double delta) {
    DepartureValue sum;
    const double lnTau = std::log(tau), lnDelta = std::log(delta);
    for (const DepartureTerm& term : f.terms) {
        double exponent = term.d * lnDelta + term.t * lnTau;
        double k1 = term.d;      // delta * d ln(v) / d delta
        double dk1 = 0.0;        // delta * d k1 / d delta
        double kt = term.t;      // tau * d ln(v) / d tau
        switch (term.kind) {
        case DepartureTerm::Kind::Exponential:
            // With l == 0 the factor is 1 and the term stays a plain power. For example, l = 1
            // gives dl = delta, k1 = d - delta and dk1 = -delta.
            if (term.l > 0.0) {
                const double dl = std::exp(term.l * lnDelta);
                exponent -= dl;
                k1 -= term.l * dl;
                dk1 = -term.l * term.l * dl;
            }
            break;
        // Only delta enters the extra exponent, so kt stays t. dk1 is delta times the
        // delta-derivative of k1 = d + delta*(-2*eta*e - beta), which gives the factor (2*delta -
        // epsilon).
        case DepartureTerm::Kind::GergGaussian: {
            const double e = delta - term.epsilon;
            exponent += -term.eta * e * e - term.beta * (delta - term.gamma);
            k1 += delta * (-2.0 * term.eta * e - term.beta);
            dk1 = delta * (-2.0 * term.eta * (2.0 * delta - term.epsilon) - term.beta);
            break;
        }
        // Here tau also enters the exponent, so kt gains -2*beta*tau*(tau - gamma). The delta part
        // has no beta term, unlike the GergGaussian kind.
        case DepartureTerm::Kind::Gaussian: {
            const double e = delta - term.epsilon, g = tau - term.gamma;
            exponent += -term.eta * e * e - term.beta * g * g;
            k1 -= 2.0 * term.eta * delta * e;
            dk1 = -2.0 * term.eta * delta * (2.0 * delta - term.epsilon);
            kt -= 2.0 * term.beta * tau * g;
            break;
        }
        }
        const double v = term.n * std::exp(exponent);
        sum.a += v;
        sum.d += v * k1;
        sum.t += v * kt;
        // delta^2*v'' = v*(k1^2 - k1 + dk1) follows from differentiating delta*v' = v*k1 once more
        // with respect to delta.
        sum.dd += v * (k1 * k1 - k1 + dk1);
    }
    return sum;
}

// One ancillary equation at T (Tr of the equation caps T a little below it).
double ancillary(const Ancillary& anc, double T) {
    // A result of 0 means no value. componentLiquidDensity then falls back to 3*rhor, and the
    // saturation solver's Raoult estimate gives up.
    if (anc.n.empty() || anc.Tr <= 0.0) return 0.0;
    // T is clamped just below Tr, so theta stays positive (at least 1e-9). With a negative theta,
    // pow with a fractional exponent would give NaN.
    const double theta = 1.0 - std::min(T, anc.Tr * (1.0 - 1e-9)) / anc.Tr;
    double sum = 0.0;
    for (std::size_t k = 0; k < anc.n.size(); ++k) sum += anc.n[k] * std::pow(theta, anc.t[k]);
    switch (anc.form) {
    case Ancillary::Form::LogTauR:
        return anc.yr * std::exp(anc.Tr / std::min(T, anc.Tr) * sum);
    case Ancillary::Form::Log:
        return anc.yr * std::exp(sum);
    case Ancillary::Form::Ratio:
        return anc.yr * (1.0 + sum);
    }
    return 0.0;
}

// Reducing function Y = sum x_i^2 Y_i + sum_{i<j} c_ij f(x_i, x_j) and its x-derivatives.
template <typename Pair>
double reducingValue(std::size_t n, const double* x, const double* Yi, const Pair& pairs, bool temperature,
                     double* dY) {
    // x is taken as given, not normalized, and each x_i is treated as independent, which is what
    // residual needs for its composition derivatives. Example: x = (0.5, 0.5) with beta2 = 1 gives
    // D = 1, s = 1 and a pair contribution of c*0.25.
    double Y = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        Y += x[i] * x[i] * Yi[i];
        if (dY) dY[i] = 2.0 * x[i] * Yi[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const double c = temperature ? pairs[i][j].cT : pairs[i][j].cV;
            const double b2 = temperature ? pairs[i][j].beta2T : pairs[i][j].beta2V;
            const double xi = x[i], xj = x[j];
            const double D = b2 * xi + xj;
            // D is zero only when both fractions are zero, where the term tends to zero anyway.
            // The negated test also skips a NaN.
            if (!(std::abs(D) > 1e-300)) continue;
            const double s = xi + xj;
            Y += c * xi * xj * s / D;
            if (dY) {
                // These are the quotient rule applied to c*xi*xj*s/D. The derivative of D is b2
                // with respect to x_i and 1 with respect to x_j.
                dY[i] += c * ((xj * s + xi * xj) / D - xi * xj * s * b2 / (D * D));
                dY[j] += c * ((xi * s + xi * xj) / D - xi * xj * s / (D * D));
            }
        }
    }
    return Y;
}

}  // namespace

bool MixtureModel::build(const std::vector<const PureFluidData*>& fluids, std::string& error) {
    if (fluids.empty() || fluids.size() > kMaxComponents) {
        error = "a mixture needs 1 to " + std::to_string(kMaxComponents) + " components";
        return false;
    }
    n_ = fluids.size();
    for (std::size_t i = 0; i < n_; ++i) {
        // Positive reducing values are required, because vc = 1/rhor and the pair combining rules
        // take square and cube roots of them.
        if (!fluids[i] || fluids[i]->Tr <= 0.0 || fluids[i]->rhor <= 0.0) {
            error = "a component has no equation of state";
            return false;
        }
        fluids_[i] = fluids[i];
        Tc_[i] = fluids[i]->Tr;
        vc_[i] = 1.0 / fluids[i]->rhor;
    }
    for (std::size_t i = 0; i < n_; ++i) {
        for (std::size_t j = i + 1; j < n_; ++j) {
            BinaryPair p;
            // The lookup asks for the order (i, j) with i < j, so setPair stores the pair without
            // swapping.
            if (!findBinaryPair(fluids_[i]->name, fluids_[j]->name, p)) {
                error = "no interaction parameters for " + std::string(fluids_[i]->name) + "/" +
                        std::string(fluids_[j]->name);
                return false;
            }
            setPair(i, j, p);
        }
    }
    return true;
}

void MixtureModel::setPair(std::size_t i, std::size_t j, const BinaryPair& given) {
    if (i >= n_ || j >= n_ || i == j) return;
    BinaryPair p = given;
    // Swapping i and j together with beta -> 1/beta leaves beta*(x_i + x_j)/(beta^2*x_i + x_j)
    // unchanged, so the stored pair describes the same mixture.
    if (i > j) {
        // Store the pair in the order (lower index, higher index).
        std::swap(i, j);
        std::swap(p.first, p.second);
        p.betaT = 1.0 / p.betaT;
        p.betaV = 1.0 / p.betaV;
    }
    // Tij is the geometric mean of the reducing temperatures. vij is the cube of the mean of the
    // cube roots of the volumes, so equal volumes v give vij = v.
    const double Tij = std::sqrt(Tc_[i] * Tc_[j]);
    const double cube = std::cbrt(vc_[i]) + std::cbrt(vc_[j]);
    const double vij = cube * cube * cube / 8.0;
    if (p.lemmonForm) {
        // T_r = sum x_i T_i + sum x_i x_j xi_ij is GERG's form with beta = 1 and
        // 2 gamma T_ij = T_i + T_j + xi_ij (the same for volumes with zeta).
        p.betaT = p.betaV = 1.0;
        // With beta = 1 the pair term is 2*gamma*Tij*x_i*x_j. For mole fractions summing to 1, sum
        // x_i*T_i equals sum x_i^2*T_i plus x_i*x_j*(T_i + T_j) for each pair, which gives this
        // gamma. Example: T_i = T_j = 300 K and xi = 0 give gamma = 1.
        p.gammaT = (Tc_[i] + Tc_[j] + p.xi) / (2.0 * Tij);
        p.gammaV = (vc_[i] + vc_[j] + p.zeta) / (2.0 * vij);
    }
    PairTerms& t = terms_[i][j];
    // Only the upper triangle (i < j) of terms_ is ever read, by reducingValue and by residual.
    t.cT = 2.0 * p.betaT * p.gammaT * Tij;
    t.cV = 2.0 * p.betaV * p.gammaV * vij;
    t.beta2T = p.betaT * p.betaT;
    t.beta2V = p.betaV * p.betaV;
    t.F = p.F;
    t.departure = p.departure;
    // pairs_ holds both orientations, so pair(i, j) answers in the order asked for.
    pairs_[i][j] = p;
    BinaryPair q = p;
    std::swap(q.first, q.second);
    q.betaT = 1.0 / p.betaT;
    q.betaV = 1.0 / p.betaV;
    pairs_[j][i] = q;
}

// Checking only the upper triangle is enough, because the lower entries are copies of it.
bool MixtureModel::complete() const {
    for (std::size_t i = 0; i < n_; ++i)
        for (std::size_t j = i + 1; j < n_; ++j)
            if (pairs_[i][j].incomplete) return false;
    return true;
}

// x_i is proportional to w_i/M_i and then normalized, so the scale of w does not matter. Example:
// equal masses with M = 0.1 and 0.05 kg/mol give x = (1/3, 2/3).
Composition MixtureModel::moleFractions(const double* w) const {
    Composition x{};
    double sum = 0.0;
    for (std::size_t i = 0; i < n_; ++i) {
        x[i] = w[i] / fluids_[i]->molarMass;
        sum += x[i];
    }
    for (std::size_t i = 0; i < n_; ++i) x[i] /= sum;
    return x;
}

double MixtureModel::molarMass(const double* x) const {
    double M = 0.0, sum = 0.0;
    for (std::size_t i = 0; i < n_; ++i) {
        M += x[i] * fluids_[i]->molarMass;
        sum += x[i];
    }
    return M / sum;
}

void MixtureModel::reducing(const double* x, double& Tr, double& vr, double* dTr, double* dvr) const {
    Tr = reducingValue(n_, x, Tc_.data(), terms_, true, dTr);
    vr = reducingValue(n_, x, vc_.data(), terms_, false, dvr);
}

bool MixtureModel::residual(double T, double rho, const double* xIn, ResidualState& s, double* muRes) const {
    // The negated comparisons also reject NaN.
    if (!(T > 0.0) || !(rho > 0.0) || !finite(T) || !finite(rho)) return false;
    Composition x{};
    double sum = 0.0;
    for (std::size_t i = 0; i < n_; ++i) {
        if (!(xIn[i] >= 0.0) || !finite(xIn[i])) return false;
        sum += xIn[i];
    }
    if (!(sum > 0.0)) return false;
    for (std::size_t i = 0; i < n_; ++i) x[i] = xIn[i] / sum;

    Composition dTr{}, dvr{};
    reducing(x.data(), s.Tr, s.vr, dTr.data(), dvr.data());
    s.tau = s.Tr / T;
    s.delta = rho * s.vr;
    s.a = s.d = s.t = s.dd = 0.0;
    Composition ax{};  // d alphar / d x_i at constant tau, delta
    for (std::size_t i = 0; i < n_; ++i) {
        const HelmholtzDerivatives r = residualHelmholtz(*fluids_[i], s.tau, s.delta);
        // alphar is linear in the pure-fluid parts, so its derivative with respect to x_i starts
        // as that fluid's own alphar.
        ax[i] = r.a;
        s.a += x[i] * r.a;
        s.d += x[i] * r.d;
        s.t += x[i] * r.t;
        s.dd += x[i] * r.dd;
    }
    for (std::size_t i = 0; i < n_; ++i) {
        for (std::size_t j = i + 1; j < n_; ++j) {
            const PairTerms& p = terms_[i][j];
            // A pair without a departure function acts only through the reducing functions.
            if (p.F == 0.0 || !p.departure) continue;
            const DepartureValue dep = evaluate(*p.departure, s.tau, s.delta);
            const double w = x[i] * x[j] * p.F;
            s.a += w * dep.a;
            s.d += w * dep.d;
            s.t += w * dep.t;
            s.dd += w * dep.dd;
            // The derivative of x_i*x_j*F*alpha_ij with respect to x_i is x_j*F*alpha_ij, and
            // likewise for j.
            ax[i] += x[j] * p.F * dep.a;
            ax[j] += x[i] * p.F * dep.a;
        }
    }
    if (!finite(s.a) || !finite(s.d) || !finite(s.t) || !finite(s.dd)) return false;
    if (muRes) {
        double sT = 0.0, sV = 0.0, sA = 0.0;
        for (std::size_t k = 0; k < n_; ++k) {
            sT += x[k] * dTr[k];
            sV += x[k] * dvr[k];
            sA += x[k] * ax[k];
        }
        for (std::size_t i = 0; i < n_; ++i) {
            // n*d(alphar)/dn_i is built from the chain rule over delta, tau and x. n*d(delta)/dn_i
            // = delta*(1 + (dvr_i - sum x_k*dvr_k)/vr), and similarly for tau through Tr.
            // Subtracting the x-weighted sums turns derivatives taken with independent x into
            // mole-number derivatives.
            muRes[i] = s.a + s.d * (1.0 + (dvr[i] - sV) / s.vr) + s.t * (dTr[i] - sT) / s.Tr + ax[i] - sA;
            if (!finite(muRes[i])) return false;
        }
    }
    return true;
}

double MixtureModel::pressure(double T, double rho, const double* x) const {
    ResidualState s;
    if (!residual(T, rho, x, s, nullptr)) return 0.0;
    // A state that cannot be evaluated gives 0.
    return rho * kGasConstant * T * (1.0 + s.d);
}

bool MixtureModel::lnFugacities(double T, double rho, const double* x, double* lnf, double& p) const {
    ResidualState s;
    Composition mu{};
    if (!residual(T, rho, x, s, mu.data())) return false;
    const double rt = rho * kGasConstant * T;
    p = rt * (1.0 + s.d);
    for (std::size_t i = 0; i < n_; ++i) {
        // A component with zero fraction makes its ln f undefined, so the whole call fails.
        if (!(x[i] > 0.0)) return false;
        lnf[i] = std::log(x[i] * rt) + mu[i];
    }
    return finite(p);
}

double MixtureModel::componentSaturationPressure(std::size_t i, double T) const {
    const PureFluidData& f = *fluids_[i];
    // The ancillary's own Tr, when it has one, stands in for the critical temperature.
    const double Tc = f.pSat.Tr > 0.0 ? f.pSat.Tr : f.Tc;
    if (T < 0.98 * Tc) return ancillary(f.pSat, T);
    // ln p linear in 1/T through the ancillary at 0.9 Tc and the critical pressure.
    const double T0 = 0.9 * Tc;
    const double p0 = ancillary(f.pSat, T0);
    const double pc = f.pc > 0.0 ? f.pc : ancillary(f.pSat, Tc);
    // The line through (1/T0, ln p0) and (1/Tc, ln pc) is continued. At T = Tc the exponent equals
    // ln pc - ln p0, so the result is exactly pc.
    const double slope = (std::log(pc) - std::log(p0)) / (1.0 / T0 - 1.0 / Tc);
    return p0 * std::exp(slope * (1.0 / T0 - 1.0 / T));
}

double MixtureModel::componentLiquidDensity(std::size_t i, double T) const {
    const PureFluidData& f = *fluids_[i];
    const double Tc = f.rhoLSat.Tr > 0.0 ? f.rhoLSat.Tr : f.Tc;
    if (T >= Tc) return f.rhoc > 0.0 ? f.rhoc : f.rhor;
    const double rho = ancillary(f.rhoLSat, T);
    // If the ancillary gives no value, 3*rhor is used as the starting value.
    return rho > 0.0 ? rho : 3.0 * f.rhor;
}

double MixtureModel::liquidDensityEstimate(double T, const double* x) const {
    double v = 0.0, sum = 0.0;
    for (std::size_t i = 0; i < n_; ++i) {
        // The ideal-solution molar volume is the mole-weighted sum of the pure liquid volumes,
        // divided by sum x, so x need not be normalized.
        v += x[i] / componentLiquidDensity(i, T);
        sum += x[i];
    }
    return sum / v;
}

bool MixtureModel::density(double T, double p, const double* x, Phase phase, double guess, double& rhoOut) const {
    if (!(T > 0.0) || !(p > 0.0) || !finite(T) || !finite(p)) return false;
    double Tr = 0.0, vr = 0.0;
    reducing(x, Tr, vr, nullptr, nullptr);
    const double rhoR = 1.0 / vr;
    // rhoMax, six times the reducing density, is the upper end of the bracket.
    const double rhoMax = 6.0 * rhoR;
    const double RT = kGasConstant * T;

    // f(rho) = p(rho) - p with f' = dp/drho; Newton inside a bracket [lo, hi] that is narrowed
    // as the iteration learns the sign of f.
    double lo = 0.0, hi = rhoMax;
    double rho = 0.0;
    // Well below the reducing temperature a root on the wrong side of the reducing density
    // belongs to the other phase (or to the unstable middle of the isotherm).
    const bool subcritical = T < 0.95 * Tr;
    auto onBranch = [&](double r) {
        if (!subcritical) return true;
        return phase == Phase::Liquid ? r > rhoR : r < rhoR;
    };
    // The vapour start is the ideal-gas density. The liquid start is kept between 1.05*rhoR and
    // 0.95*rhoMax.
    if (guess > 0.0 && guess < rhoMax) {
        rho = guess;
    } else if (phase == Phase::Vapour) {
        rho = p / RT;
    } else {
        rho = std::min(1.02 * liquidDensityEstimate(T, x), 0.95 * rhoMax);
        rho = std::max(rho, 1.05 * rhoR);
    }
    for (int iter = 0; iter < 200; ++iter) {
        ResidualState s;
        if (!residual(T, rho, x, s, nullptr)) return false;
        const double pr = rho * RT * (1.0 + s.d);
        // Differentiating p = rho*R*T*(1 + d) with respect to rho gives this, because
        // rho*d(d)/drho = d + dd.
        const double dpdrho = RT * (1.0 + 2.0 * s.d + s.dd);
        const double f = pr - p;
        // p = rho R T (1 + d) loses digits where 1 + d is small (a liquid at low pressure), so
        // the tolerance is relative to rho R T as well.
        const double tol = 1e-13 * std::max(p, rho * RT);
        if (std::abs(f) <= tol) {
            rhoOut = rho;
            // A root counts only if it lies where p rises with density and on the requested side
            // of rhoR.
            return dpdrho > 0.0 && onBranch(rho);
        }
        double next;
        if (dpdrho > 0.0) {
            // On a stable branch p rises with density: the sign of f tells the root's side.
            if (f < 0.0) lo = std::max(lo, rho); else hi = std::min(hi, rho);
            next = rho - f / dpdrho;
        } else {
            // Mechanically unstable: the branch lies to the left (vapour) or right (liquid).
            if (phase == Phase::Vapour) {
                hi = std::min(hi, rho);
                next = 0.5 * (lo + rho);
            } else {
                lo = std::max(lo, rho);
                next = 0.5 * (rho + hi);
            }
        }
        // When Newton no longer moves rho, the residual is allowed up to 1e4 times the tolerance,
        // as rounding allows no better.
        if (dpdrho > 0.0 && std::abs(next - rho) <= 1e-14 * rho) {
            rhoOut = next;
            return std::abs(f) <= 1e4 * tol && onBranch(next);
        }
        // A step that leaves the bracket is replaced by bisection.
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        // A bracket that has collapsed without meeting the tolerance means no root on this branch.
        if (hi - lo <= 1e-15 * hi) return false;
        rho = next;
    }
    return false;
}

double MixtureModel::enthalpy(double T, double rho, const double* x) const {
    ResidualState s;
    if (!residual(T, rho, x, s, nullptr)) return 0.0;
    double sum = 0.0, ideal = 0.0;
    for (std::size_t i = 0; i < n_; ++i) sum += x[i];
    for (std::size_t i = 0; i < n_; ++i) {
        // Each ideal part is evaluated at that fluid's own reduced variables, Tc_i/T and rho*vc_i,
        // and weighted by the normalized fraction.
        const HelmholtzDerivatives a0 = idealHelmholtz(*fluids_[i], Tc_[i] / T, rho * vc_[i]);
        ideal += x[i] / sum * a0.t;
    }
    // h/RT = 1 + tau*(alpha0_tau + alphar_tau) + delta*alphar_delta. A state that cannot be
    // evaluated gives 0.
    return kGasConstant * T * (1.0 + ideal + s.t + s.d);
}

double MixtureModel::entropy(double T, double rho, const double* x) const {
    ResidualState s;
    if (!residual(T, rho, x, s, nullptr)) return 0.0;
    double sum = 0.0, ideal = 0.0;
    for (std::size_t i = 0; i < n_; ++i) sum += x[i];
    for (std::size_t i = 0; i < n_; ++i) {
        const double xi = x[i] / sum;
        // x*ln x tends to 0, so a missing component is skipped instead of taking log(0).
        if (!(xi > 0.0)) continue;
        const HelmholtzDerivatives a0 = idealHelmholtz(*fluids_[i], Tc_[i] / T, rho * vc_[i]);
        // The -ln(xi) inside the sum is the entropy of mixing of the ideal gases.
        ideal += xi * (a0.t - a0.a - std::log(xi));
    }
    return kGasConstant * (ideal + s.t - s.a);
}

bool MixtureModel::caloric(double T, double rho, const double* x, double& h, double& s) const {
    ResidualState r;
    if (!residual(T, rho, x, r, nullptr)) return false;
    double sum = 0.0, idealH = 0.0, idealS = 0.0;
    for (std::size_t i = 0; i < n_; ++i) sum += x[i];
    // One residual evaluation and one ideal evaluation per component serve both results.
    for (std::size_t i = 0; i < n_; ++i) {
        const double xi = x[i] / sum;
        const HelmholtzDerivatives a0 = idealHelmholtz(*fluids_[i], Tc_[i] / T, rho * vc_[i]);
        idealH += xi * a0.t;
        if (xi > 0.0) idealS += xi * (a0.t - a0.a - std::log(xi));
    }
    h = kGasConstant * T * (1.0 + idealH + r.t + r.d);
    s = kGasConstant * (idealS + r.t - r.a);
    return finite(h) && finite(s);
}

}  // namespace tavrel::props::mixture
