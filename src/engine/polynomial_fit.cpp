#include "engine/polynomial_fit.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace tavrel {

bool SolveLeastSquares(const std::vector<std::vector<double>>& rows, const std::vector<double>& values,
                       const std::vector<double>& weights, std::vector<double>& solution) {
    solution.clear();
    const std::size_t n = rows.size();
    if (n == 0 || values.size() != n || (!weights.empty() && weights.size() != n)) return false;
    const std::size_t k = rows.front().size();
    if (k == 0 || n < k) return false;

    Eigen::MatrixXd a(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(k));
    Eigen::VectorXd b(static_cast<Eigen::Index>(n));
    for (std::size_t i = 0; i < n; ++i) {
        if (rows[i].size() != k) return false;
        const double w = weights.empty() ? 1.0 : weights[i];
        if (!std::isfinite(w) || !std::isfinite(values[i])) return false;
        for (std::size_t j = 0; j < k; ++j) {
            if (!std::isfinite(rows[i][j])) return false;
            a(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) = w * rows[i][j];
        }
        b(static_cast<Eigen::Index>(i)) = w * values[i];
    }
    // Columns scaled to unit length: the cubic terms of a pressure in bar would otherwise be
    // millions of times the constant term and swamp it.
    Eigen::VectorXd scale(static_cast<Eigen::Index>(k));
    for (Eigen::Index j = 0; j < static_cast<Eigen::Index>(k); ++j) {
        const double norm = a.col(j).norm();
        if (!(norm > 0.0) || !std::isfinite(norm)) return false;  // a term that is 0 at every point
        scale(j) = norm;
        a.col(j) /= norm;
    }
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
    qr.setThreshold(1e-12);
    if (qr.rank() < static_cast<Eigen::Index>(k)) return false;
    const Eigen::VectorXd x = qr.solve(b);
    solution.resize(k);
    for (std::size_t j = 0; j < k; ++j) {
        const double c = x(static_cast<Eigen::Index>(j)) / scale(static_cast<Eigen::Index>(j));
        if (!std::isfinite(c)) {
            solution.clear();
            return false;
        }
        solution[j] = c;
    }
    return true;
}

std::array<double, 10> PolynomialTerms(double S, double D) {
    return {1.0, S, D, S * S, S * D, D * D, S * S * S, D * S * S, S * D * D, D * D * D};
}

double EvaluatePolynomial(const std::array<double, 10>& coefficients, double S, double D) {
    const auto t = PolynomialTerms(S, D);
    double sum = 0.0;
    for (std::size_t i = 0; i < t.size(); ++i) sum += coefficients[i] * t[i];
    return sum;
}

FitError FitErrorOf(const std::vector<double>& values, const std::vector<double>& fitted) {
    FitError e;
    const std::size_t n = std::min(values.size(), fitted.size());
    double sumSquares = 0.0, sumPercentSquares = 0.0;
    std::size_t withValue = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double residual = values[i] - fitted[i];
        e.residuals.push_back(residual);
        sumSquares += residual * residual;
        e.maxAbsResidual = std::max(e.maxAbsResidual, std::abs(residual));
        if (values[i] == 0.0) {
            e.percentErrors.push_back(kZeroValuePercentError);
            continue;
        }
        const double percent = residual * 100.0 / values[i];
        e.percentErrors.push_back(percent);
        sumPercentSquares += percent * percent;
        e.maxPercent = std::max(e.maxPercent, std::abs(percent));
        ++withValue;
    }
    if (n > 0) e.rms = std::sqrt(sumSquares / static_cast<double>(n));
    if (withValue > 0) e.rmsPercent = std::sqrt(sumPercentSquares / static_cast<double>(withValue));
    return e;
}

namespace {

PolynomialFit fitTerms(const std::vector<PolynomialPoint>& points, int terms, FitWeighting weighting) {
    PolynomialFit fit;
    std::vector<std::vector<double>> rows;
    std::vector<double> values, weights;
    for (const auto& p : points) {
        if (weighting == FitWeighting::Relative && p.value == 0.0) continue;
        const auto t = PolynomialTerms(p.S, p.D);
        rows.emplace_back(t.begin(), t.begin() + terms);
        values.push_back(p.value);
        if (weighting == FitWeighting::Relative) weights.push_back(1.0 / std::abs(p.value));
    }
    std::vector<double> solution;
    if (!SolveLeastSquares(rows, values, weights, solution)) return fit;
    for (int j = 0; j < terms; ++j) fit.coefficients[static_cast<std::size_t>(j)] = solution[static_cast<std::size_t>(j)];
    fit.terms = terms;
    fit.ok = true;

    std::vector<double> sampled, fitted;
    for (const auto& p : points) {
        sampled.push_back(p.value);
        fitted.push_back(EvaluatePolynomial(fit.coefficients, p.S, p.D));
    }
    fit.error = FitErrorOf(sampled, fitted);
    return fit;
}

}  // namespace

PolynomialFit FitPolynomial(const std::vector<PolynomialPoint>& points, FitWeighting weighting) {
    if (points.size() < 2) return PolynomialFit{};
    return fitTerms(points, static_cast<int>(std::min<std::size_t>(10, points.size() - 1)), weighting);
}

PolynomialFit FitTenCoefficients(const std::vector<PolynomialPoint>& points) {
    if (points.size() < 10) return PolynomialFit{};
    return fitTerms(points, 10, FitWeighting::Absolute);
}

}  // namespace tavrel
