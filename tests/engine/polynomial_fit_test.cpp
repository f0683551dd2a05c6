// The least-squares fitter of the ten-coefficient polynomial and of general terms.
#include "engine/polynomial_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavrel {
namespace {

// A grid of evaporating and condensing temperatures (or discharge pressures).
std::vector<PolynomialPoint> grid(double s0, double s1, double d0, double d1, int n,
                                  const std::array<double, 10>& c) {
    std::vector<PolynomialPoint> out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double S = s0 + (s1 - s0) * i / (n - 1), D = d0 + (d1 - d0) * j / (n - 1);
            out.push_back({S, D, EvaluatePolynomial(c, S, D)});
        }
    return out;
}

// A cubic polynomial is fitted back to its own coefficients, whether its second variable is a
// condensing temperature or a discharge pressure of 120 bar (whose cube is 1.7e6: without the
// column scaling the constant term would be lost beside it), absolutely or relatively.
TEST(PolynomialFit, RecoversTheCoefficientsOfACubic) {
    struct Case {
        const char* what;
        double s0, s1, d0, d1;
        std::array<double, 10> c;
    };
    const Case cases[] = {
        {"capacity in W over temperatures", -40, 12, 20, 65,
         {17552.9, 530.376, -136.776, 3.7884, -4.1328, 0.51, 0.012, -0.02952, 0.0021, -0.0008}},
        {"mass flow in kg/s over discharge pressure", -35, -5, 45, 120,
         {0.0855, 0.0022, -0.00015, 1.1e-5, -2.0e-6, 1.0e-7, 3.0e-8, -1.0e-8, 2.0e-9, -1.0e-10}},
    };
    for (const auto& k : cases) {
        for (FitWeighting w : {FitWeighting::Absolute, FitWeighting::Relative}) {
            const PolynomialFit fit = FitPolynomial(grid(k.s0, k.s1, k.d0, k.d1, 8, k.c), w);
            ASSERT_TRUE(fit.ok) << k.what;
            EXPECT_EQ(fit.terms, 10) << k.what;
            for (std::size_t i = 0; i < 10; ++i)
                EXPECT_NEAR(fit.coefficients[i], k.c[i], 1e-7 * std::abs(k.c[i]) + 1e-14) << k.what << ", C" << i;
            EXPECT_LT(fit.error.maxPercent, 1e-7) << k.what;
        }
    }
}

// A straight line through scattered points: the least-squares line of the normal equations
// worked by hand. Points (0, 1), (1, 3), (2, 4), (3, 4): slope = (n Σxy − Σx Σy) ÷ (n Σx² − (Σx)²)
// = (4·23 − 6·12) ÷ (4·14 − 36) = 1.0, intercept = (Σy − slope Σx) ÷ n = 1.5.
TEST(PolynomialFit, SolvesLeastSquaresAsTheNormalEquations) {
    const std::vector<std::vector<double>> rows{{1, 0}, {1, 1}, {1, 2}, {1, 3}};
    const std::vector<double> values{1, 3, 4, 4};
    std::vector<double> x;
    ASSERT_TRUE(SolveLeastSquares(rows, values, {}, x));
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0], 1.5, 1e-12);
    EXPECT_NEAR(x[1], 1.0, 1e-12);

    // Weights multiply rows: a point weighted 1e6 is met (almost) exactly.
    ASSERT_TRUE(SolveLeastSquares(rows, values, {1, 1, 1, 1e6}, x));
    EXPECT_NEAR(x[0] + 3 * x[1], 4.0, 1e-6);
}

// Fewer than eleven points fit only their first (points − 1) terms; the others are 0. A function
// of those terms is met exactly.
TEST(PolynomialFit, FewPointsFitTheLeadingTerms) {
    std::vector<PolynomialPoint> points;
    for (auto [S, D] : {std::pair{-10.0, 30.0}, {0.0, 40.0}, {5.0, 35.0}, {-20.0, 50.0}, {10.0, 45.0}, {-5.0, 60.0}})
        points.push_back({S, D, 3.0 + 0.5 * S - 0.25 * D + 0.01 * S * S + 0.002 * S * D});
    const PolynomialFit fit = FitPolynomial(points);
    ASSERT_TRUE(fit.ok);
    EXPECT_EQ(fit.terms, 5);
    const double expected[10] = {3.0, 0.5, -0.25, 0.01, 0.002, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 10; ++i) EXPECT_NEAR(fit.coefficients[i], expected[i], 1e-9) << "C" << i;
}

TEST(PolynomialFit, FailsWhereTheTermsCannotBeToldApart) {
    EXPECT_FALSE(FitPolynomial({}).ok);
    EXPECT_FALSE(FitPolynomial({{1, 2, 3}}).ok);
    // Every point at one condensing temperature: D, D², D³ are the constant again.
    std::vector<PolynomialPoint> line;
    for (int i = 0; i < 30; ++i) line.push_back({-30.0 + i, 40.0, 1.0 + i});
    EXPECT_FALSE(FitPolynomial(line).ok);
    // A value that is not a number.
    auto bad = grid(-10, 10, 30, 50, 5, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    bad[7].value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(FitPolynomial(bad).ok);
    std::vector<double> x{1.0};
    EXPECT_FALSE(SolveLeastSquares({{1.0}, {std::numeric_limits<double>::infinity()}}, {1.0, 2.0}, {}, x));
    EXPECT_TRUE(x.empty());
}

// Residuals, percentage errors and their root mean squares, worked by hand; a value of 0 has
// the marker percentage and is left out of the percentage figures.
TEST(PolynomialFit, FitErrorFigures) {
    const FitError e = FitErrorOf({100.0, 200.0, 0.0}, {99.0, 202.0, 1.0});
    ASSERT_EQ(e.residuals.size(), 3u);
    EXPECT_DOUBLE_EQ(e.residuals[0], 1.0);
    EXPECT_DOUBLE_EQ(e.residuals[1], -2.0);
    EXPECT_DOUBLE_EQ(e.residuals[2], -1.0);
    EXPECT_DOUBLE_EQ(e.percentErrors[0], 1.0);
    EXPECT_DOUBLE_EQ(e.percentErrors[1], -1.0);
    EXPECT_DOUBLE_EQ(e.percentErrors[2], kZeroValuePercentError);
    EXPECT_NEAR(e.rms, std::sqrt(6.0 / 3.0), 1e-12);
    EXPECT_NEAR(e.rmsPercent, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(e.maxAbsResidual, 2.0);
    EXPECT_DOUBLE_EQ(e.maxPercent, 1.0);
}

// Over a range where the quantity grows tenfold (the capacity of a compressor from -45 to
// +10 °C), a relative fit spreads the error evenly: its largest percentage error is smaller
// than that of the absolute fit, which sacrifices the small values.
TEST(PolynomialFit, RelativeWeightingBoundsThePercentageError) {
    std::vector<PolynomialPoint> points;
    for (double S = -45; S <= 10; S += 5)
        for (double D = 25; D <= 55; D += 5) points.push_back({S, D, std::exp(0.045 * S) * (1.6 - 0.012 * D)});
    const PolynomialFit absolute = FitPolynomial(points, FitWeighting::Absolute);
    const PolynomialFit relative = FitPolynomial(points, FitWeighting::Relative);
    ASSERT_TRUE(absolute.ok && relative.ok);
    EXPECT_LT(relative.error.maxPercent, absolute.error.maxPercent);
}

}  // namespace
}  // namespace tavrel
