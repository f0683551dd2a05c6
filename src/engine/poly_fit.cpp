#include "engine/poly_fit.h"

#include <Eigen/Dense>

#include <cmath>

namespace tavrel {

namespace {

std::array<double, 10> terms(double S, double D) {
    return {1.0, S, D, S * S, S * D, D * D, S * S * S, D * S * S, S * D * D, D * D * D};
}

}  // namespace

double EvaluatePolynomial10(const std::array<double, 10>& c, double S, double D) {
    const auto t = terms(S, D);
    double sum = 0.0;
    for (std::size_t i = 0; i < 10; ++i) sum += c[i] * t[i];
    return sum;
}

bool FitPolynomial10(const std::vector<FitPoint>& points, std::array<double, 10>& coefficients) {
    std::vector<const FitPoint*> used;
    for (const auto& p : points)
        if (std::isfinite(p.S) && std::isfinite(p.D) && std::isfinite(p.value)) used.push_back(&p);
    if (used.size() < 10) return false;

    Eigen::MatrixXd a(static_cast<Eigen::Index>(used.size()), 10);
    Eigen::VectorXd b(static_cast<Eigen::Index>(used.size()));
    for (std::size_t i = 0; i < used.size(); ++i) {
        const auto t = terms(used[i]->S, used[i]->D);
        for (std::size_t j = 0; j < 10; ++j) a(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) = t[j];
        b(static_cast<Eigen::Index>(i)) = used[i]->value;
    }
    // Columns scaled to unit length, so that the cubic terms do not swamp the constant.
    Eigen::VectorXd scale(10);
    for (Eigen::Index j = 0; j < 10; ++j) {
        const double norm = a.col(j).norm();
        scale(j) = norm > 0.0 ? norm : 1.0;
        a.col(j) /= scale(j);
    }
    const Eigen::VectorXd x = a.colPivHouseholderQr().solve(b);
    for (Eigen::Index j = 0; j < 10; ++j) {
        const double c = x(j) / scale(j);
        if (!std::isfinite(c)) return false;
        coefficients[static_cast<std::size_t>(j)] = c;
    }
    return true;
}

}  // namespace tavrel
