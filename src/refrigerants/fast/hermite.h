// Piecewise-cubic Hermite interpolation on uniform grids, in one and two dimensions.
// Node derivatives come from fourth-order finite differences of the node values, so the
// interpolants are C1 and accurate to the fourth power of the grid spacing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel::props::fast {

// Derivatives df/dx at the nodes of a uniform grid of spacing h, fourth-order accurate
// (central inside, one-sided at the ends). Needs at least five nodes.
std::vector<double> nodeDerivatives(const std::vector<double>& f, double h);

// f(x) on [x0, x0 + (n-1) h] from values at n uniform nodes.
class HermiteCurve {
public:
    HermiteCurve() = default;
    HermiteCurve(double x0, double h, const std::vector<double>& values);

    bool empty() const { return segments_.empty(); }
    double xMin() const { return x0_; }
    double xMax() const { return x0_ + h_ * static_cast<double>(segments_.size()); }
    std::size_t nodes() const { return segments_.empty() ? 0 : segments_.size() + 1; }
    double nodeValue(std::size_t i) const;

    // Value (and slope) at x; x is clamped into the range.
    double operator()(double x) const;
    double value(double x, double& slope) const;

    // x with f(x) = target for a strictly monotonic curve; false when target lies outside.
    bool solve(double target, double& x) const;

private:
    double x0_ = 0.0, h_ = 1.0, inverseH_ = 1.0;
    bool increasing_ = true;
    std::vector<std::array<double, 4>> segments_;  // a + b t + c t^2 + d t^3, t in [0, 1]
    std::vector<double> nodeValues_;
};

// Several properties f_k(x, y) on the rectangle [x0, x0+(nx-1)hx] x [y0, y0+(ny-1)hy] from
// values at the nodes. A cell may be marked as not covered: evaluation then reports false.
class HermiteSurface {
public:
    HermiteSurface() = default;
    // values[k][i * ny + j] = f_k(x0 + i hx, y0 + j hy); valid[i * ny + j] false where the node
    // could not be computed (the cells around it are then not covered).
    HermiteSurface(double x0, double hx, std::size_t nx, double y0, double hy, std::size_t ny,
                   const std::vector<std::vector<double>>& values, const std::vector<std::uint8_t>& valid);

    bool empty() const { return nx_ < 2; }
    std::size_t properties() const { return properties_; }
    double xMin() const { return x0_; }
    double xMax() const { return x0_ + hx_ * static_cast<double>(nx_ - 1); }
    double yMin() const { return y0_; }
    double yMax() const { return y0_ + hy_ * static_cast<double>(ny_ - 1); }

    // All properties at (x, y) into out[0..properties()-1]; false outside the rectangle or in a
    // cell that is not covered.
    bool evaluate(double x, double y, double* out) const;
    // One property.
    bool evaluate(double x, double y, std::size_t property, double& out) const;
    // Marks the cell that holds (x, y) as not covered.
    void uncover(double x, double y);
    std::size_t cellsNotCovered() const;
    std::size_t cells() const { return covered_.size(); }

private:
    bool locate(double x, double y, std::size_t& cell, double& s, double& t) const;

    double x0_ = 0.0, hx_ = 1.0, y0_ = 0.0, hy_ = 1.0, inverseHx_ = 1.0, inverseHy_ = 1.0;
    std::size_t nx_ = 0, ny_ = 0, properties_ = 0;
    std::vector<double> coefficients_;   // per cell, per property: 16 coefficients a[i][j] of s^i t^j
    std::vector<std::uint8_t> covered_;  // per cell
};

}  // namespace tavrel::props::fast
