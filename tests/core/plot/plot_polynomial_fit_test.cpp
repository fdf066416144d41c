// The degree-7 least-squares fit behind the contrast curve.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/maths/polynomial_fit.h"

namespace hueloupe {
namespace {

TEST(PolynomialFit, RecoversTheCoefficientsOfAnExactDegree7Polynomial) {
    // Plot columns 0, 10, ..., 490; each term contributes up to a few thousand levels there.
    const FitParams exact{3, -2, 0.5, -0.04, 1e-3, -2e-5, 3e-7, -1e-9};
    // The largest x sampled, 10 * 49, which is where each power of x weighs most.
    const double xmax = 490;
    std::vector<double> x;
    std::vector<double> y;
    double ymax = 0;
    for (int i = 0; i < 50; ++i) {
        x.push_back(10.0 * i);
        y.push_back(evaluatePolynomial(exact, x.back()));
        ymax = std::max(ymax, std::fabs(y.back()));
    }
    const FitParams a = fitPolynomialDegree7(x, y);
    // Each coefficient is judged by its term's size over the range, relative to the data.
    for (std::size_t j = 0; j < a.size(); ++j) {
        // Multiplying by 490^j turns a coefficient's error into the most it can shift the curve on
        // this range. One plain tolerance for all eight would let a wrong a7 through, since its
        // true value is only -1e-9.
        EXPECT_LE(std::fabs(a[j] - exact[j]) * std::pow(xmax, j), 1e-7 * ymax) << "a" << j;
    }
}

TEST(PolynomialFit, ResidualOfAnOverdeterminedNoisySetIsOrthogonalToTheDesignColumns) {
    // The fixed seed repeats the same noise on each run.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> noise(-20, 20);
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < 200; ++i) {
        const double xi = 9.5 * i + 3;  // columns 3 .. 1894
        x.push_back(xi);
        y.push_back(200 - 0.1 * xi + 40 * std::sin(xi / 300) + noise(rng));
    }
    const FitParams a = fitPolynomialDegree7(x, y);
    std::vector<double> r(x.size());
    double rnorm = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        r[i] = y[i] - evaluatePolynomial(a, x[i]);
        rnorm += r[i] * r[i];
    }
    rnorm = std::sqrt(rnorm);
    // The bound below scales with rnorm, so a residual of mere rounding error would make it
    // meaningless.
    ASSERT_GT(rnorm, 10) << "the noise leaves a residual";
    // The normal equations hold: column j of the Vandermonde matrix, x^j, against the residual.
    for (int j = 0; j < kFitParamCount; ++j) {
        double dot = 0;
        double cnorm = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double v = std::pow(x[i], j);
            dot += v * r[i];
            cnorm += v * v;
        }
        // Dividing the dot product by both norms gives the cosine of the angle between column and
        // residual, so one limit suits x^0 and x^7 alike.
        EXPECT_LE(std::fabs(dot), 1e-8 * std::sqrt(cnorm) * rnorm) << "column " << j;
    }
}

TEST(PolynomialFit, FewerPointsThanParametersStillInterpolate) {
    const std::vector<double> x{10, 40, 90};
    const std::vector<double> y{100, 180, 60};
    // Many degree-7 polynomials pass through three points, so only the values at those points are
    // checked, not the coefficients.
    const FitParams a = fitPolynomialDegree7(x, y);
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(evaluatePolynomial(a, x[i]), y[i], 1e-6) << i;
    }
    const FitParams none = fitPolynomialDegree7({}, {});
    for (const double c : none) {
        EXPECT_EQ(c, 0);
    }
}

TEST(PolynomialFit, SeriesRefitsAfterEveryChangeOfItsPointList) {
    PolynomialFitSeries series;
    EXPECT_EQ(series.GetParam(0), 0) << "an empty list fits the zero polynomial";
    for (int i = 0; i < 10; ++i) {
        series.Add(i, 5);  // constant 5
    }
    // Ten distinct x values exceed the eight coefficients, so the fit is unique and each
    // coefficient can be checked.
    EXPECT_NEAR(series.GetParam(0), 5, 1e-9);
    EXPECT_NEAR(series.GetParam(1), 0, 1e-9);
    // Were the old points kept, each x would hold two values and the fit would average them,
    // giving a0 = (5 + 1) / 2 = 3.
    series.Clear();
    for (int i = 0; i < 10; ++i) {
        series.Add(i, 2.0 * i + 1);  // 1 + 2x
    }
    EXPECT_EQ(series.Count(), 10u);
    EXPECT_EQ(series.X(3), 3);
    EXPECT_EQ(series.Y(3), 7);
    EXPECT_NEAR(series.GetParam(0), 1, 1e-9);
    EXPECT_NEAR(series.GetParam(1), 2, 1e-9);
    // The line would give 21 at x = 10. The coefficients were already read above, so a result kept
    // from then would fail here.
    series.Add(10, 0);  // breaks the line: the fit changes
    EXPECT_GT(std::fabs(series.GetParam(1) - 2), 1e-3);
    // Valid indices are 0 to 7; those just outside read as 0.
    EXPECT_EQ(series.GetParam(8), 0);
    EXPECT_EQ(series.GetParam(-1), 0);
}

}  // namespace
}  // namespace hueloupe
