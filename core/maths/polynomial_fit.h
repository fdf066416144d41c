// Least-squares polynomial fitting for the contrast curve of the line plot.
//
// Method: ordinary (unweighted) least squares in double precision, solved by a column-pivoting
// Householder QR decomposition (Eigen::ColPivHouseholderQR) of the Vandermonde matrix. The
// normal equations are never formed: they square the condition number, and a degree-7
// Vandermonde matrix over plot columns 0..1920 is already badly conditioned.
//
// To keep the matrix well conditioned the abscissae are first mapped onto [-1, 1]:
// t = (x - m) / s with m the midpoint and s the half-width of the x range (s = 1 when all x
// are equal). The QR solve gives the coefficients b of the polynomial in t; they are then
// expanded back into the coefficients of the unscaled polynomial in x,
//     a_j = sum over i >= j of b_i * binom(i, j) * (-m)^(i - j) / s^i,
// so that callers evaluate a_0 + a_1 x + ... + a_7 x^7 exactly as the plot requires.
//
// With fewer distinct abscissae than parameters the problem is under-determined; the pivoting
// QR then returns one basic solution (it never fails). An empty list fits the zero polynomial.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace hueloupe {

inline constexpr int kFitDegree = 7;
inline constexpr int kFitParamCount = kFitDegree + 1;

using FitParams = std::array<double, kFitParamCount>;

// Coefficients a_0..a_7 of the degree-7 least-squares polynomial through (x[i], y[i]).
// x and y must have the same length.
FitParams fitPolynomialDegree7(std::span<const double> x, std::span<const double> y);

// The value of a_0 + a_1 x + ... + a_7 x^7, powers taken in floating point.
double evaluatePolynomial(const FitParams& a, double x);

// The fit series of the plot's (never shown) chart: a point list and the degree-7 polynomial
// fitted to it. The point list persists across frames; the fit is recomputed lazily, once
// after each change of the list.
class PolynomialFitSeries {
public:
    void Clear();
    void Add(double x, double y);
    std::size_t Count() const { return xs_.size(); }
    double X(std::size_t i) const { return xs_.at(i); }
    double Y(std::size_t i) const { return ys_.at(i); }
    // Coefficient of x^i (i = 0..7) of the fitted polynomial; 0 for any other i.
    double GetParam(int i);
    const FitParams& params();

private:
    std::vector<double> xs_;
    std::vector<double> ys_;
    FitParams params_{};
    bool dirty_ = false;
};

}  // namespace hueloupe
