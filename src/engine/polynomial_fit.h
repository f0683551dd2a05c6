// Least-squares fits of compressor data: the ten-coefficient polynomial
//   X = C0 + C1·S + C2·D + C3·S² + C4·S·D + C5·D² + C6·S³ + C7·D·S² + C8·S·D² + C9·D³
// (S the evaporating temperature, D the condensing temperature or the discharge pressure) and any
// other set of terms, solved by QR with column pivoting of the column-scaled system, with the fit
// error of every point. The catalogue synthesis fits its performance records with it and the
// polynomial export fits its tables with it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tavrel {

// Solves min Σ (wᵢ (Σⱼ aᵢⱼ xⱼ − bᵢ))² over x. Each row of `rows` holds the terms of one point,
// `values` the values b, `weights` one multiplier per point (empty: all 1; 1 ÷ |b| makes the fit
// minimise relative errors). The columns are scaled to unit length before the decomposition, so
// terms of very different size (a constant beside a cubic in pressure) are treated alike.
// False when there are fewer points than terms, a term, value or weight is not finite, the terms
// are linearly dependent over the points, or the solution is not finite; `solution` is then
// left empty.
bool SolveLeastSquares(const std::vector<std::vector<double>>& rows, const std::vector<double>& values,
                       const std::vector<double>& weights, std::vector<double>& solution);

// One sample of a quantity over the two variables of the polynomial.
struct PolynomialPoint {
    double S = 0.0;
    double D = 0.0;
    double value = 0.0;
};

// The ten terms 1, S, D, S², S·D, D², S³, D·S², S·D², D³.
std::array<double, 10> PolynomialTerms(double S, double D);
double EvaluatePolynomial(const std::array<double, 10>& coefficients, double S, double D);

// The percentage error given for a point whose value is 0 (no relative error exists there).
inline constexpr double kZeroValuePercentError = 77.77;

// How well fitted values meet the sampled ones.
struct FitError {
    std::vector<double> residuals;      // value − fitted, per point
    std::vector<double> percentErrors;  // residual × 100 ÷ value, kZeroValuePercentError where the value is 0
    double rms = 0.0;                   // root mean square of the residuals
    double rmsPercent = 0.0;            // root mean square of the percentage errors (points with a value)
    double maxAbsResidual = 0.0;
    double maxPercent = 0.0;            // the largest |percentage error| of the points with a value
};

// The fit error of fitted values against sampled values (same length).
FitError FitErrorOf(const std::vector<double>& values, const std::vector<double>& fitted);

enum class FitWeighting {
    Absolute,  // least squares of the residuals
    Relative,  // least squares of the residuals divided by the values (points with value 0 left out)
};

struct PolynomialFit {
    bool ok = false;
    std::array<double, 10> coefficients{};
    int terms = 0;   // how many leading terms were fitted (the others are 0)
    FitError error;  // over every point given
};

// Fits the ten coefficients to the points. With fewer than eleven points only the first
// (points − 1) terms are fitted and the others are 0; fewer than two points, or terms that the
// points cannot tell apart, fail.
PolynomialFit FitPolynomial(const std::vector<PolynomialPoint>& points, FitWeighting weighting = FitWeighting::Absolute);

// Fits all ten coefficients by least squares: from ten points on (ten points give the square
// system, solved exactly). Fewer than ten points, or points that cannot tell the ten terms apart
// (for example when they lie on fewer than four distinct values of S, so that S³ is a
// combination of 1, S and S² there), fail.
PolynomialFit FitTenCoefficients(const std::vector<PolynomialPoint>& points);

}  // namespace tavrel
