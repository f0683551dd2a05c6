#include "refrigerants/fast/hermite.h"

#include <algorithm>
#include <cmath>

namespace tavrel::props::fast {

std::vector<double> nodeDerivatives(const std::vector<double>& f, double h) {
    const std::size_t n = f.size();
    std::vector<double> d(n, 0.0);
    if (n < 5) {
        // Too few nodes for fourth order: plain differences.
        for (std::size_t i = 0; i < n && n > 1; ++i) {
            const std::size_t a = i == 0 ? 0 : i - 1, b = i + 1 < n ? i + 1 : n - 1;
            d[i] = (f[b] - f[a]) / (h * static_cast<double>(b - a));
        }
        return d;
    }
    const double k = 1.0 / (12.0 * h);
    d[0] = k * (-25.0 * f[0] + 48.0 * f[1] - 36.0 * f[2] + 16.0 * f[3] - 3.0 * f[4]);
    d[1] = k * (-3.0 * f[0] - 10.0 * f[1] + 18.0 * f[2] - 6.0 * f[3] + f[4]);
    for (std::size_t i = 2; i + 2 < n; ++i) d[i] = k * (f[i - 2] - 8.0 * f[i - 1] + 8.0 * f[i + 1] - f[i + 2]);
    d[n - 2] = k * (3.0 * f[n - 1] + 10.0 * f[n - 2] - 18.0 * f[n - 3] + 6.0 * f[n - 4] - f[n - 5]);
    d[n - 1] = k * (25.0 * f[n - 1] - 48.0 * f[n - 2] + 36.0 * f[n - 3] - 16.0 * f[n - 4] + 3.0 * f[n - 5]);
    return d;
}

HermiteCurve::HermiteCurve(double x0, double h, const std::vector<double>& values)
    : x0_(x0), h_(h), inverseH_(1.0 / h), nodeValues_(values) {
    if (values.size() < 2) return;
    const std::vector<double> slope = nodeDerivatives(values, h);
    segments_.resize(values.size() - 1);
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const double f0 = values[i], f1 = values[i + 1], d0 = slope[i] * h, d1 = slope[i + 1] * h;
        segments_[i] = {f0, d0, 3.0 * (f1 - f0) - 2.0 * d0 - d1, 2.0 * (f0 - f1) + d0 + d1};
    }
    increasing_ = values.back() > values.front();
}

double HermiteCurve::nodeValue(std::size_t i) const { return nodeValues_[i]; }

double HermiteCurve::operator()(double x) const {
    double slope;
    return value(x, slope);
}

double HermiteCurve::value(double x, double& slope) const {
    double u = (x - x0_) * inverseH_;
    const double last = static_cast<double>(segments_.size());
    u = std::clamp(u, 0.0, last);
    std::size_t i = static_cast<std::size_t>(u);
    if (i >= segments_.size()) i = segments_.size() - 1;
    const double t = u - static_cast<double>(i);
    const auto& c = segments_[i];
    slope = (c[1] + t * (2.0 * c[2] + t * 3.0 * c[3])) * inverseH_;
    return c[0] + t * (c[1] + t * (c[2] + t * c[3]));
}

bool HermiteCurve::solve(double target, double& x) const {
    if (segments_.empty() || !std::isfinite(target)) return false;
    const double lo = increasing_ ? nodeValues_.front() : nodeValues_.back();
    const double hi = increasing_ ? nodeValues_.back() : nodeValues_.front();
    if (target < lo || target > hi) return false;
    // The segment: binary search over the node values.
    std::size_t a = 0, b = nodeValues_.size() - 1;
    while (b - a > 1) {
        const std::size_t m = (a + b) / 2;
        if ((nodeValues_[m] <= target) == increasing_) a = m;
        else b = m;
    }
    const auto& c = segments_[a];
    const double f0 = nodeValues_[a], f1 = nodeValues_[a + 1];
    double t = f1 != f0 ? (target - f0) / (f1 - f0) : 0.5;
    double tLo = 0.0, tHi = 1.0;
    for (int iter = 0; iter < 30; ++iter) {
        const double f = c[0] + t * (c[1] + t * (c[2] + t * c[3])) - target;
        const double df = c[1] + t * (2.0 * c[2] + t * 3.0 * c[3]);
        if ((f < 0.0) == increasing_) tLo = t;
        else tHi = t;
        double next = df != 0.0 ? t - f / df : 0.5 * (tLo + tHi);
        if (!(next >= tLo && next <= tHi)) next = 0.5 * (tLo + tHi);
        const double step = next - t;
        t = next;
        if (std::abs(step) < 1e-15) break;
    }
    x = x0_ + (static_cast<double>(a) + t) * h_;
    return true;
}

namespace {

// Hermite basis in matrix form: coefficients A = M F M^T.
constexpr double kM[4][4] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {-3, 3, -2, -1}, {2, -2, 1, 1}};

}  // namespace

HermiteSurface::HermiteSurface(double x0, double hx, std::size_t nx, double y0, double hy, std::size_t ny,
                               const std::vector<std::vector<double>>& values, const std::vector<std::uint8_t>& valid)
    : x0_(x0), hx_(hx), y0_(y0), hy_(hy), inverseHx_(1.0 / hx), inverseHy_(1.0 / hy), nx_(nx), ny_(ny),
      properties_(values.size()) {
    if (nx < 2 || ny < 2) {
        nx_ = ny_ = 0;
        return;
    }
    const std::size_t cells = (nx - 1) * (ny - 1);
    coefficients_.assign(cells * properties_ * 16, 0.0);
    covered_.assign(cells, 1);
    auto node = [ny](std::size_t i, std::size_t j) { return i * ny + j; };

    // A cell is covered when every node its finite-difference stencils touch is valid.
    std::vector<std::uint8_t> good(nx * ny, 1);
    for (std::size_t i = 0; i < nx * ny; ++i) good[i] = valid.empty() ? 1 : valid[i];
    for (std::size_t i = 0; i + 1 < nx; ++i)
        for (std::size_t j = 0; j + 1 < ny; ++j) {
            const std::size_t ia = i >= 4 ? i - 4 : 0, ib = std::min(nx - 1, i + 5);
            const std::size_t ja = j >= 4 ? j - 4 : 0, jb = std::min(ny - 1, j + 5);
            bool ok = true;
            for (std::size_t a = ia; a <= ib && ok; ++a)
                for (std::size_t b = ja; b <= jb && ok; ++b) ok = good[node(a, b)] != 0;
            covered_[i * (ny - 1) + j] = ok ? 1 : 0;
        }

    for (std::size_t k = 0; k < properties_; ++k) {
        // Invalid nodes take a neighbour's value so that the differences stay finite.
        std::vector<double> f = values[k];
        for (std::size_t i = 0; i < nx * ny; ++i)
            if (!good[i] || !std::isfinite(f[i])) f[i] = 0.0;
        std::vector<double> fx(nx * ny), fy(nx * ny), fxy(nx * ny);
        std::vector<double> line;
        for (std::size_t j = 0; j < ny; ++j) {
            line.resize(nx);
            for (std::size_t i = 0; i < nx; ++i) line[i] = f[node(i, j)];
            const std::vector<double> d = nodeDerivatives(line, hx);
            for (std::size_t i = 0; i < nx; ++i) fx[node(i, j)] = d[i];
        }
        for (std::size_t i = 0; i < nx; ++i) {
            line.assign(f.begin() + static_cast<std::ptrdiff_t>(node(i, 0)), f.begin() + static_cast<std::ptrdiff_t>(node(i, 0) + ny));
            std::vector<double> d = nodeDerivatives(line, hy);
            for (std::size_t j = 0; j < ny; ++j) fy[node(i, j)] = d[j];
            line.assign(fx.begin() + static_cast<std::ptrdiff_t>(node(i, 0)), fx.begin() + static_cast<std::ptrdiff_t>(node(i, 0) + ny));
            d = nodeDerivatives(line, hy);
            for (std::size_t j = 0; j < ny; ++j) fxy[node(i, j)] = d[j];
        }
        for (std::size_t i = 0; i + 1 < nx; ++i)
            for (std::size_t j = 0; j + 1 < ny; ++j) {
                const std::size_t n00 = node(i, j), n01 = node(i, j + 1), n10 = node(i + 1, j), n11 = node(i + 1, j + 1);
                const double F[4][4] = {
                    {f[n00], f[n01], fy[n00] * hy, fy[n01] * hy},
                    {f[n10], f[n11], fy[n10] * hy, fy[n11] * hy},
                    {fx[n00] * hx, fx[n01] * hx, fxy[n00] * hx * hy, fxy[n01] * hx * hy},
                    {fx[n10] * hx, fx[n11] * hx, fxy[n10] * hx * hy, fxy[n11] * hx * hy},
                };
                double MF[4][4] = {};
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        for (int q = 0; q < 4; ++q) MF[r][c] += kM[r][q] * F[q][c];
                double* a = &coefficients_[((i * (ny - 1) + j) * properties_ + k) * 16];
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c) {
                        double sum = 0.0;
                        for (int q = 0; q < 4; ++q) sum += MF[r][q] * kM[c][q];
                        a[r * 4 + c] = sum;
                    }
            }
    }
}

bool HermiteSurface::locate(double x, double y, std::size_t& cell, double& s, double& t) const {
    if (nx_ < 2) return false;
    const double u = (x - x0_) * inverseHx_, v = (y - y0_) * inverseHy_;
    const double umax = static_cast<double>(nx_ - 1), vmax = static_cast<double>(ny_ - 1);
    // A hair of tolerance at the edges absorbs rounding in the callers' coordinates.
    if (!(u >= -1e-9 && u <= umax + 1e-9 && v >= -1e-9 && v <= vmax + 1e-9)) return false;
    std::size_t i = u <= 0.0 ? 0 : static_cast<std::size_t>(u);
    std::size_t j = v <= 0.0 ? 0 : static_cast<std::size_t>(v);
    if (i >= nx_ - 1) i = nx_ - 2;
    if (j >= ny_ - 1) j = ny_ - 2;
    s = u - static_cast<double>(i);
    t = v - static_cast<double>(j);
    cell = i * (ny_ - 1) + j;
    return covered_[cell] != 0;
}

bool HermiteSurface::evaluate(double x, double y, double* out) const {
    std::size_t cell;
    double s, t;
    if (!locate(x, y, cell, s, t)) return false;
    const double* a = &coefficients_[cell * properties_ * 16];
    for (std::size_t k = 0; k < properties_; ++k, a += 16) {
        const double r0 = a[0] + t * (a[1] + t * (a[2] + t * a[3]));
        const double r1 = a[4] + t * (a[5] + t * (a[6] + t * a[7]));
        const double r2 = a[8] + t * (a[9] + t * (a[10] + t * a[11]));
        const double r3 = a[12] + t * (a[13] + t * (a[14] + t * a[15]));
        out[k] = r0 + s * (r1 + s * (r2 + s * r3));
    }
    return true;
}

bool HermiteSurface::evaluate(double x, double y, std::size_t property, double& out) const {
    std::size_t cell;
    double s, t;
    if (property >= properties_ || !locate(x, y, cell, s, t)) return false;
    const double* a = &coefficients_[(cell * properties_ + property) * 16];
    const double r0 = a[0] + t * (a[1] + t * (a[2] + t * a[3]));
    const double r1 = a[4] + t * (a[5] + t * (a[6] + t * a[7]));
    const double r2 = a[8] + t * (a[9] + t * (a[10] + t * a[11]));
    const double r3 = a[12] + t * (a[13] + t * (a[14] + t * a[15]));
    out = r0 + s * (r1 + s * (r2 + s * r3));
    return true;
}

void HermiteSurface::uncover(double x, double y) {
    if (nx_ < 2) return;
    const double u = (x - x0_) * inverseHx_, v = (y - y0_) * inverseHy_;
    if (!(u >= 0.0 && v >= 0.0 && u <= static_cast<double>(nx_ - 1) && v <= static_cast<double>(ny_ - 1))) return;
    const std::size_t i = std::min(static_cast<std::size_t>(u), nx_ - 2);
    const std::size_t j = std::min(static_cast<std::size_t>(v), ny_ - 2);
    covered_[i * (ny_ - 1) + j] = 0;
}

std::size_t HermiteSurface::cellsNotCovered() const {
    return static_cast<std::size_t>(std::count(covered_.begin(), covered_.end(), std::uint8_t{0}));
}

}  // namespace tavrel::props::fast
