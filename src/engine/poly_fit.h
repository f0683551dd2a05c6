// Least-squares fit of the ten-coefficient polynomial
// c1 + c2 S + c3 D + c4 S² + c5 S D + c6 D² + c7 S³ + c8 D S² + c9 S D² + c10 D³.
#pragma once

#include <array>
#include <vector>

namespace tavrel {

struct FitPoint {
    double S = 0, D = 0, value = 0;
};

// The ten-coefficient form at (S, D).
double EvaluatePolynomial10(const std::array<double, 10>& c, double S, double D);

// Fits the ten coefficients to the points by least squares (QR of the column-scaled system).
// False with fewer than ten finite points or when the fit is not a finite set of numbers.
bool FitPolynomial10(const std::vector<FitPoint>& points, std::array<double, 10>& coefficients);

}  // namespace tavrel
