// Bubble and dew points and the critical point of a mixture of fixed composition.
#include "refrigerants/mixture/phase_equilibrium.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavrel::props::mixture {

namespace {

constexpr std::size_t kMaxUnknowns = kMaxComponents + 3;
using Vector = std::array<double, kMaxUnknowns>;
using Matrix = std::array<Vector, kMaxUnknowns>;

bool finite(double v) { return std::isfinite(v); }

// Gaussian elimination with partial pivoting; A and b are overwritten, the solution is in b.
bool solveLinear(Matrix& A, Vector& b, std::size_t n) {
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::abs(A[r][col]) > std::abs(A[pivot][col])) pivot = r;
        if (!(std::abs(A[pivot][col]) > 1e-300)) return false;
        std::swap(A[pivot], A[col]);
        std::swap(b[pivot], b[col]);
        for (std::size_t r = col + 1; r < n; ++r) {
            const double f = A[r][col] / A[col][col];
            if (f == 0.0) continue;
            for (std::size_t c = col; c < n; ++c) A[r][c] -= f * A[col][c];
            b[r] -= f * b[col];
        }
    }
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t c = i + 1; c < n; ++c) s -= A[i][c] * b[c];
        b[i] = s / A[i][i];
        if (!finite(b[i])) return false;
    }
    return true;
}

struct PhaseValue {
    Composition lnf{};
    double p = 0.0;
};

// The saturation problem in the unknowns u = (ln rho_bulk, ln rho_incipient, ln w_1..ln w_N
// [, ln T]) with the residuals
//   r_i = ln f_i(incipient) - ln f_i(bulk), i < N;   r_N = sum w - 1;
//   at a given T: r_N+1 = p_incipient / p_bulk - 1;
//   at a given p: r_N+1 = p_bulk / p - 1, r_N+2 = p_incipient / p - 1.
class SaturationProblem {
public:
    // Tc: the mixture's critical temperature (K) when known, else 0.
    SaturationProblem(const MixtureModel& model, const double* z, SaturationKind kind, double Tc)
        : model_(model), z_(z), n_(model.size()), Tc_(Tc) {
        bubble_ = kind == SaturationKind::BubbleAtTemperature || kind == SaturationKind::BubbleAtPressure;
        fixedT_ = kind == SaturationKind::BubbleAtTemperature || kind == SaturationKind::DewAtTemperature;
        unknowns_ = n_ + (fixedT_ ? 2 : 3);
    }

    bool bubble() const { return bubble_; }
    bool fixedT() const { return fixedT_; }
    std::size_t unknowns() const { return unknowns_; }
    Phase bulkPhase() const { return bubble_ ? Phase::Liquid : Phase::Vapour; }
    Phase incipientPhase() const { return bubble_ ? Phase::Vapour : Phase::Liquid; }

    double temperature(const Vector& u, double spec) const { return fixedT_ ? spec : std::exp(u[n_ + 2]); }

    bool bulk(double T, double lnRho, PhaseValue& out) const {
        return model_.lnFugacities(T, std::exp(lnRho), z_, out.lnf.data(), out.p);
    }
    bool incipient(double T, const Vector& u, PhaseValue& out) const {
        Composition w{};
        for (std::size_t i = 0; i < n_; ++i) w[i] = std::exp(u[2 + i]);
        return model_.lnFugacities(T, std::exp(u[1]), w.data(), out.lnf.data(), out.p);
    }

    void assemble(const Vector& u, double spec, const PhaseValue& B, const PhaseValue& I, Vector& r) const {
        double sum = 0.0;
        for (std::size_t i = 0; i < n_; ++i) {
            r[i] = I.lnf[i] - B.lnf[i];
            sum += std::exp(u[2 + i]);
        }
        r[n_] = sum - 1.0;
        if (fixedT_) {
            r[n_ + 1] = I.p / B.p - 1.0;
        } else {
            r[n_ + 1] = B.p / spec - 1.0;
            r[n_ + 2] = I.p / spec - 1.0;
        }
    }

    bool residuals(const Vector& u, double spec, Vector& r) const {
        const double T = temperature(u, spec);
        PhaseValue B, I;
        if (!bulk(T, u[0], B) || !incipient(T, u, I)) return false;
        assemble(u, spec, B, I, r);
        return true;
    }

    // Forward-difference Jacobian; each column re-evaluates only the phase it touches.
    bool jacobian(const Vector& u, double spec, const Vector& r0, Matrix& J) const {
        const double h = 1e-7;
        const double T = temperature(u, spec);
        PhaseValue B0, I0;
        if (!bulk(T, u[0], B0) || !incipient(T, u, I0)) return false;
        for (std::size_t c = 0; c < unknowns_; ++c) {
            Vector up = u;
            up[c] += h;
            PhaseValue B = B0, I = I0;
            const double Tp = temperature(up, spec);
            const bool touchesBulk = c == 0 || (!fixedT_ && c == n_ + 2);
            const bool touchesIncipient = c != 0;
            if (touchesBulk && !bulk(Tp, up[0], B)) return false;
            if (touchesIncipient && !incipient(Tp, up, I)) return false;
            Vector rp{};
            assemble(up, spec, B, I, rp);
            for (std::size_t r = 0; r < unknowns_; ++r) J[r][c] = (rp[r] - r0[r]) / h;
        }
        return true;
    }

    // Newton's method from u; true when converged to a non-trivial solution of the right kind.
    bool newton(Vector& u, double spec) const {
        Vector r{};
        if (!residuals(u, spec, r)) return false;
        double norm = maxAbs(r);
        double previousNorm = INFINITY;
        for (int iter = 0; iter < 60; ++iter) {
            if (norm < 1e-11) return acceptable(u, spec);
            Matrix J{};
            if (!jacobian(u, spec, r, J)) return false;
            Vector du{};
            for (std::size_t i = 0; i < unknowns_; ++i) du[i] = -r[i];
            if (!solveLinear(J, du, unknowns_)) return false;
            // Limit the step in each kind of unknown.
            double scale = 1.0;
            auto limit = [&](double step, double maxStep) {
                if (std::abs(step) * scale > maxStep) scale = maxStep / std::abs(step);
            };
            limit(du[0], 0.3);
            limit(du[1], 0.3);
            for (std::size_t i = 0; i < n_; ++i) limit(du[2 + i], 1.0);
            if (!fixedT_) limit(du[n_ + 2], 0.03);
            // Backtrack while the residual grows a lot or cannot be evaluated.
            bool stepped = false;
            for (int halving = 0; halving < 8; ++halving) {
                Vector trial = u;
                for (std::size_t i = 0; i < unknowns_; ++i) trial[i] += scale * du[i];
                Vector rt{};
                if (residuals(trial, spec, rt)) {
                    const double nt = maxAbs(rt);
                    if (finite(nt) && (nt < 2.0 * norm || halving == 7)) {
                        u = trial;
                        r = rt;
                        norm = nt;
                        stepped = true;
                        break;
                    }
                }
                scale *= 0.5;
            }
            if (!stepped) return false;
            double stepNorm = 0.0;
            for (std::size_t i = 0; i < unknowns_; ++i) stepNorm = std::max(stepNorm, std::abs(scale * du[i]));
            if (stepNorm < 1e-13 && norm < 1e-8) return acceptable(u, spec);
            // At the level of rounding (the liquid's pressure loses digits to cancellation at low
            // temperatures) the residual stops falling: the solution is as good as it gets.
            if (norm < 1e-9 && (stepNorm < 1e-10 || norm > 0.5 * previousNorm)) return acceptable(u, spec);
            previousNorm = norm;
        }
        return norm < 1e-9 && acceptable(u, spec);
    }

    double maxAbs(const Vector& r) const {
        double m = 0.0;
        for (std::size_t i = 0; i < unknowns_; ++i) {
            if (!finite(r[i])) return INFINITY;
            m = std::max(m, std::abs(r[i]));
        }
        return m;
    }

    // A bubble point has the denser bulk phase, a dew point the denser incipient phase. Two
    // nearly alike phases are rejected: the trivial solution (with the incipient composition equal
    // to the bulk one any density satisfies the equations; true solutions differ more unless
    // within about a millikelvin of the critical point), and, further than 0.5 K below the
    // critical temperature, the nearly critical solutions that an equation with wiggles inside
    // the two-phase region (R1234yf's) offers there (true solutions differ by more than a fifth
    // in density at 0.5 K below it).
    bool acceptable(const Vector& u, double spec) const {
        const double lnRatio = u[0] - u[1];
        if (std::abs(lnRatio) < 1e-3) return false;
        if (Tc_ > 0.0 && temperature(u, spec) < Tc_ - 0.5 && std::abs(lnRatio) < 0.05) return false;
        return bubble_ ? lnRatio > 0.0 : lnRatio < 0.0;
    }

    // Starting values: Raoult's law with the components' ancillary saturation pressures, then a
    // few successive substitutions with the equation of state.
    bool initialGuess(double spec, Vector& u) const {
        double T = 0.0, p = 0.0;
        Composition w{};
        if (fixedT_) {
            T = spec;
            p = raoultPressure(T, w);
        } else {
            p = spec;
            if (!raoultTemperature(p, T)) return false;
            raoultPressure(T, w);
        }
        if (!(T > 0.0) || !(p > 0.0)) return false;
        double rhoB = 0.0, rhoI = 0.0;
        for (int iter = 0; iter < 12; ++iter) {
            if (!model_.density(T, p, z_, bulkPhase(), rhoB, rhoB)) return false;
            if (!model_.density(T, p, w.data(), incipientPhase(), rhoI, rhoI)) return false;
            PhaseValue B, I;
            if (!model_.lnFugacities(T, rhoB, z_, B.lnf.data(), B.p)) return false;
            if (!model_.lnFugacities(T, rhoI, w.data(), I.lnf.data(), I.p)) return false;
            // ln K_i = ln(phi_L / phi_V); ln phi = ln f - ln(x p).
            Composition lnK{};
            for (std::size_t i = 0; i < n_; ++i) {
                const double lnPhiB = B.lnf[i] - std::log(z_[i] * p);
                const double lnPhiI = I.lnf[i] - std::log(w[i] * p);
                lnK[i] = bubble_ ? lnPhiB - lnPhiI : lnPhiI - lnPhiB;
            }
            double S = 0.0;
            Composition next{};
            for (std::size_t i = 0; i < n_; ++i) {
                next[i] = bubble_ ? z_[i] * std::exp(lnK[i]) : z_[i] * std::exp(-lnK[i]);
                S += next[i];
            }
            if (!(S > 0.0) || !finite(S)) return false;
            double change = std::abs(std::log(S));
            for (std::size_t i = 0; i < n_; ++i) {
                next[i] /= S;
                change = std::max(change, std::abs(next[i] - w[i]));
                w[i] = next[i];
            }
            if (fixedT_) {
                p = bubble_ ? p * S : p / S;
            } else {
                // ln S follows the Raoult pressure's slope in 1/T.
                const double B1 = raoultSlope(T);
                const double d = (bubble_ ? 1.0 : -1.0) * std::log(S) / B1;
                T = 1.0 / (1.0 / T + std::clamp(d, -0.05 / T, 0.05 / T));
            }
            if (change < 1e-5) break;
        }
        if (!model_.density(T, p, z_, bulkPhase(), rhoB, rhoB)) return false;
        if (!model_.density(T, p, w.data(), incipientPhase(), rhoI, rhoI)) return false;
        u[0] = std::log(rhoB);
        u[1] = std::log(rhoI);
        for (std::size_t i = 0; i < n_; ++i) u[2 + i] = std::log(w[i]);
        if (!fixedT_) u[n_ + 2] = std::log(T);
        return true;
    }

    // Raoult's-law estimate of the saturation pressure at T (Pa) and -d ln p / d(1/T) (K).
    double raoultEstimate(double T) const {
        Composition w{};
        return raoultPressure(T, w);
    }
    double raoultSlopeAt(double T) const { return raoultSlope(T); }

private:
    // Bubble: p = sum z_i p_i, w_i = z_i p_i / p; dew: 1/p = sum z_i / p_i, w_i = z_i p / p_i.
    double raoultPressure(double T, Composition& w) const {
        double p = 0.0;
        Composition ps{};
        for (std::size_t i = 0; i < n_; ++i) {
            ps[i] = model_.componentSaturationPressure(i, T);
            if (!(ps[i] > 0.0)) return 0.0;
            p += bubble_ ? z_[i] * ps[i] : z_[i] / ps[i];
        }
        if (!bubble_) p = 1.0 / p;
        for (std::size_t i = 0; i < n_; ++i) w[i] = bubble_ ? z_[i] * ps[i] / p : z_[i] * p / ps[i];
        return p;
    }
    // -d ln p_Raoult / d(1/T), K.
    double raoultSlope(double T) const {
        Composition w{};
        const double h = 1e-4;
        const double p1 = raoultPressure(T * (1.0 - h), w), p2 = raoultPressure(T * (1.0 + h), w);
        const double slope = -(std::log(p2) - std::log(p1)) / (1.0 / (T * (1.0 + h)) - 1.0 / (T * (1.0 - h)));
        return finite(slope) && slope > 100.0 ? slope : 2500.0;
    }
    bool raoultTemperature(double p, double& T) const {
        Composition w{};
        double lo = 60.0, hi = 1000.0;
        for (int i = 0; i < 100; ++i) {
            const double mid = 0.5 * (lo + hi);
            const double pm = raoultPressure(mid, w);
            if (!(pm > 0.0)) return false;
            if (pm < p) lo = mid; else hi = mid;
            if (hi - lo < 1e-6) break;
        }
        T = 0.5 * (lo + hi);
        return true;
    }

    const MixtureModel& model_;
    const double* z_;
    std::size_t n_;
    double Tc_ = 0.0;
    bool bubble_ = true, fixedT_ = true;
    std::size_t unknowns_ = 0;
};

void fillResult(const SaturationProblem& problem, const MixtureModel& model, const double* z, const Vector& u,
                double spec, SaturationResult& out) {
    const std::size_t n = model.size();
    out.T = problem.temperature(u, spec);
    out.rhoBulk = std::exp(u[0]);
    out.rhoIncipient = std::exp(u[1]);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += std::exp(u[2 + i]);
    out.incipient = Composition{};
    for (std::size_t i = 0; i < n; ++i) out.incipient[i] = std::exp(u[2 + i]) / sum;
    out.p = problem.fixedT() ? model.pressure(out.T, out.rhoBulk, z) : spec;
}

}  // namespace

bool solveSaturation(const MixtureModel& model, const double* z, SaturationKind kind, double spec, double Tc,
                     SaturationResult& out) {
    if (!(spec > 0.0) || !finite(spec) || model.size() == 0) return false;
    for (std::size_t i = 0; i < model.size(); ++i)
        if (!(z[i] > 0.0)) return false;
    const SaturationProblem problem(model, z, kind, Tc);

    Vector u{};
    if (problem.initialGuess(spec, u) && problem.newton(u, spec)) {
        fillResult(problem, model, z, u, spec, out);
        return true;
    }

    // Continuation from an easier state further from the critical point: a lower temperature,
    // or the pressure of a lower temperature, then steps toward the requested value.
    double start = 0.0;
    if (problem.fixedT()) {
        start = std::min(spec - 2.0, 0.85 * Tc);
    } else {
        SaturationResult low;
        if (!solveSaturation(model, z,
                             problem.bubble() ? SaturationKind::BubbleAtTemperature : SaturationKind::DewAtTemperature,
                             0.85 * Tc, 0.0, low))
            return false;
        start = std::min(low.p, 0.9 * spec);
    }
    if (!(start > 0.0) || !(start < spec)) return false;
    if (!problem.initialGuess(start, u) || !problem.newton(u, start)) return false;
    double at = start;
    double step = (spec - start) / 4.0;
    Vector previous = u;
    double previousAt = at;
    for (int iter = 0; iter < 200 && at < spec; ++iter) {
        const double target = std::min(spec, at + step);
        Vector trial = u;
        // Linear extrapolation along the path from the last two solutions.
        if (previousAt < at) {
            const double f = (target - at) / (at - previousAt);
            for (std::size_t i = 0; i < problem.unknowns(); ++i) trial[i] += f * (u[i] - previous[i]);
        }
        if (problem.newton(trial, target)) {
            previous = u;
            previousAt = at;
            u = trial;
            at = target;
            step *= 1.5;
        } else {
            step *= 0.4;
            if (step < 1e-7 * spec) return false;
        }
    }
    if (at < spec) return false;
    fillResult(problem, model, z, u, spec, out);
    return true;
}

bool solveSaturationFrom(const MixtureModel& model, const double* z, SaturationKind kind, double spec, double Tc,
                         const SaturationResult& start, SaturationResult& out) {
    const std::size_t n = model.size();
    bool usable = spec > 0.0 && finite(spec) && n > 0 && start.rhoBulk > 0.0 && start.rhoIncipient > 0.0 &&
                  start.T > 0.0 && start.p > 0.0;
    for (std::size_t i = 0; i < n && usable; ++i) usable = z[i] > 0.0 && start.incipient[i] > 0.0;
    if (usable) {
        const SaturationProblem problem(model, z, kind, Tc);
        // The neighbour's pressure (or temperature) carried over along Raoult's law, and the
        // densities of both phases solved anew there: a liquid's density taken over unchanged
        // would be far off in pressure.
        double T = start.T, p = start.p;
        if (problem.fixedT()) {
            const double ratio = problem.raoultEstimate(spec) / problem.raoultEstimate(start.T);
            if (finite(ratio) && ratio > 0.0) p *= ratio;
            T = spec;
        } else {
            const double slope = problem.raoultSlopeAt(start.T);
            T = 1.0 / (1.0 / start.T - std::log(spec / start.p) / slope);
            p = spec;
        }
        Vector u{};
        double rhoB = start.rhoBulk, rhoI = start.rhoIncipient;
        if (finite(T) && T > 0.0 && finite(p) && p > 0.0 &&
            model.density(T, p, z, problem.bulkPhase(), rhoB, rhoB) &&
            model.density(T, p, start.incipient.data(), problem.incipientPhase(), rhoI, rhoI)) {
            u[0] = std::log(rhoB);
            u[1] = std::log(rhoI);
            for (std::size_t i = 0; i < n; ++i) u[2 + i] = std::log(start.incipient[i]);
            if (!problem.fixedT()) u[n + 2] = std::log(T);
            if (problem.newton(u, spec)) {
                fillResult(problem, model, z, u, spec, out);
                return true;
            }
        }
    }
    return solveSaturation(model, z, kind, spec, Tc, out);
}

namespace {

using Square = std::array<std::array<double, kMaxComponents>, kMaxComponents>;

// Eigenvalues and eigenvectors of a symmetric matrix by Jacobi rotations; the eigenvectors are
// the columns of V.
void symmetricEigen(Square A, std::size_t n, Composition& lambda, Square& V) {
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) V[i][j] = i == j ? 1.0 : 0.0;
    for (int sweep = 0; sweep < 60; ++sweep) {
        double off = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) off += A[i][j] * A[i][j];
        if (off < 1e-30) break;
        for (std::size_t p = 0; p < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                if (std::abs(A[p][q]) < 1e-300) continue;
                const double theta = (A[q][q] - A[p][p]) / (2.0 * A[p][q]);
                const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::abs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (std::size_t k = 0; k < n; ++k) {
                    const double akp = A[k][p], akq = A[k][q];
                    A[k][p] = c * akp - s * akq;
                    A[k][q] = s * akp + c * akq;
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const double apk = A[p][k], aqk = A[q][k];
                    A[p][k] = c * apk - s * aqk;
                    A[q][k] = s * apk + c * aqk;
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const double vkp = V[k][p], vkq = V[k][q];
                    V[k][p] = c * vkp - s * vkq;
                    V[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) lambda[i] = A[i][i];
}

class Criticality {
public:
    Criticality(const MixtureModel& model, const double* z) : model_(model), z_(z), n_(model.size()) {}

    // The residual part of mu_i / RT at (T, V) for mole numbers nMoles (total need not be 1).
    bool muResidual(double T, double V, const double* nMoles, Composition& mu) const {
        double total = 0.0;
        for (std::size_t i = 0; i < n_; ++i) total += nMoles[i];
        ResidualState s;
        return model_.residual(T, total / V, nMoles, s, mu.data());
    }

    // The smallest eigenvalue of B = D M D (M_ij = n d ln f_i / d n_j at T, V; D = diag sqrt z)
    // and its eigenvector.
    bool smallestEigen(double T, double V, double& lambda, Composition& vec) const {
        const double h = 1e-5;
        Square B{};
        for (std::size_t j = 0; j < n_; ++j) {
            Composition np{}, nm{};
            for (std::size_t i = 0; i < n_; ++i) np[i] = nm[i] = z_[i];
            np[j] += h;
            nm[j] -= h;
            Composition mp{}, mm{};
            if (!muResidual(T, V, np.data(), mp) || !muResidual(T, V, nm.data(), mm)) return false;
            for (std::size_t i = 0; i < n_; ++i) {
                const double Mij = (i == j ? 1.0 / z_[i] : 0.0) + (mp[i] - mm[i]) / (2.0 * h);
                B[i][j] = std::sqrt(z_[i] * z_[j]) * Mij;
            }
        }
        for (std::size_t i = 0; i < n_; ++i)
            for (std::size_t j = i + 1; j < n_; ++j) B[i][j] = B[j][i] = 0.5 * (B[i][j] + B[j][i]);
        Composition lam{};
        Square V2{};
        symmetricEigen(B, n_, lam, V2);
        std::size_t k = 0;
        for (std::size_t i = 1; i < n_; ++i)
            if (lam[i] < lam[k]) k = i;
        lambda = lam[k];
        for (std::size_t i = 0; i < n_; ++i) vec[i] = V2[i][k];
        return finite(lambda);
    }

    // The spinodal temperature of volume V: the highest temperature at which the smallest
    // eigenvalue vanishes, where the homogeneous fluid coming from high temperatures turns
    // unstable. Searched downward from a stable state above T0: deeper in the unstable region
    // the eigenvalue may change sign again (an equation with narrow critical-region terms,
    // such as that of R1234yf, has such islands), and those zeros are not the spinodal.
    bool spinodalTemperature(double V, double T0, double& T) const {
        Composition vec{};
        double b = 1.005 * T0, lb = 0.0;
        if (!smallestEigen(b, V, lb, vec)) return false;
        for (int i = 0; i < 40 && !(lb > 0.0); ++i) {
            b *= 1.02;
            if (!smallestEigen(b, V, lb, vec)) return false;
        }
        if (!(lb > 0.0)) return false;
        // Small steps: below the critical point the band of negative eigenvalues under the
        // spinodal can be only a few kelvin wide before such an island.
        double a = b, la = lb;
        for (int i = 0; i < 400 && lb > 0.0; ++i) {
            a = b;
            la = lb;
            b = a * 0.998;
            if (!smallestEigen(b, V, lb, vec)) return false;
        }
        if (lb > 0.0) return false;
        // Secant with bisection safeguard (Illinois).
        for (int i = 0; i < 100; ++i) {
            double c = b - lb * (b - a) / (lb - la);
            if (!(c > std::min(a, b) && c < std::max(a, b))) c = 0.5 * (a + b);
            double lc = 0.0;
            if (!smallestEigen(c, V, lc, vec)) return false;
            if ((lc > 0.0) == (lb > 0.0)) {
                la *= 0.5;
            } else {
                a = b;
                la = lb;
            }
            b = c;
            lb = lc;
            if (std::abs(b - a) < 1e-10 * b || lc == 0.0) break;
        }
        T = b;
        return true;
    }

    // The cubic form C = sum d3A/dn_i dn_j dn_k dn_i dn_j dn_k (over RT) along the eigenvector of
    // the smallest eigenvalue at (T, V), with a fixed sign convention for the eigenvector.
    bool cubic(double T, double V, double& C) {
        double lambda = 0.0;
        Composition vec{};
        if (!smallestEigen(T, V, lambda, vec)) return false;
        if (!signFixed_) {
            std::size_t k = 0;
            for (std::size_t i = 1; i < n_; ++i)
                if (std::abs(vec[i]) > std::abs(vec[k])) k = i;
            signIndex_ = k;
            signFixed_ = true;
        }
        if (vec[signIndex_] < 0.0)
            for (std::size_t i = 0; i < n_; ++i) vec[i] = -vec[i];
        Composition dn{};
        for (std::size_t i = 0; i < n_; ++i) dn[i] = std::sqrt(z_[i]) * vec[i];
        const double s = 1e-3;
        auto g = [&](double t, double& out) {
            Composition nm{};
            for (std::size_t i = 0; i < n_; ++i) nm[i] = z_[i] + t * dn[i];
            Composition mu{};
            if (!muResidual(T, V, nm.data(), mu)) return false;
            out = 0.0;
            for (std::size_t i = 0; i < n_; ++i) out += dn[i] * mu[i];
            return true;
        };
        double gp = 0.0, g0 = 0.0, gm = 0.0;
        if (!g(s, gp) || !g(0.0, g0) || !g(-s, gm)) return false;
        double ideal = 0.0;
        for (std::size_t i = 0; i < n_; ++i) ideal -= dn[i] * dn[i] * dn[i] / (z_[i] * z_[i]);
        C = ideal + (gp - 2.0 * g0 + gm) / (s * s);
        return finite(C);
    }

private:
    const MixtureModel& model_;
    const double* z_;
    std::size_t n_;
    bool signFixed_ = false;
    std::size_t signIndex_ = 0;
};

}  // namespace

bool findCriticalPoint(const MixtureModel& model, const double* z, CriticalPoint& out) {
    const std::size_t n = model.size();
    if (n == 0) return false;
    double Tr = 0.0, vr = 0.0;
    model.reducing(z, Tr, vr, nullptr, nullptr);
    Criticality crit(model, z);

    // h(V) = C at the spinodal temperature of V; its zero is the critical volume.
    double Tguess = Tr;
    auto h = [&](double V, double& T, double& C) {
        if (!crit.spinodalTemperature(V, Tguess, T)) return false;
        Tguess = T;
        return crit.cubic(T, V, C);
    };
    // Scan the volume around the reducing volume: every sign change of C brackets a zero. An
    // equation with wiggles inside the two-phase region can give further zeros in pairs, at
    // lower temperatures than the true critical point; the zero at the highest temperature is it.
    struct Sample {
        double V, T, C;
    };
    std::vector<Sample> samples;
    for (double f = 0.7; f < 1.41; f += 0.02) {
        Sample sample{vr * f, 0.0, 0.0};
        if (h(sample.V, sample.T, sample.C)) samples.push_back(sample);
    }
    bool found = false;
    double bestT = 0.0, bestV = 0.0;
    for (std::size_t k = 1; k < samples.size(); ++k) {
        const Sample& lo = samples[k - 1];
        const Sample& hi = samples[k];
        if ((lo.C > 0.0) == (hi.C > 0.0)) continue;
        // Secant with bisection safeguard (Illinois) between the two samples.
        double a = lo.V, ca = lo.C, b = hi.V, cb = hi.C, Tb = hi.T;
        Tguess = std::max(lo.T, hi.T);
        bool ok = true;
        for (int i = 0; i < 100; ++i) {
            double c = b - cb * (b - a) / (cb - ca);
            if (!(c > std::min(a, b) && c < std::max(a, b))) c = 0.5 * (a + b);
            double Tc = 0.0, cc = 0.0;
            if (!h(c, Tc, cc)) {
                ok = false;
                break;
            }
            if ((cc > 0.0) == (cb > 0.0)) {
                ca *= 0.5;
            } else {
                a = b;
                ca = cb;
            }
            b = c;
            cb = cc;
            Tb = Tc;
            if (std::abs(b - a) < 1e-10 * b || cc == 0.0) break;
        }
        if (ok && finite(Tb) && (!found || Tb > bestT)) {
            found = true;
            bestT = Tb;
            bestV = b;
        }
    }
    if (!found) return false;
    out.T = bestT;
    out.rho = 1.0 / bestV;
    out.p = model.pressure(out.T, out.rho, z);
    return finite(out.T) && finite(out.p) && out.p > 0.0;
}

}  // namespace tavrel::props::mixture
