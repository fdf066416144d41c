// Degree-7 least-squares fit: QR solve on a scaled Vandermonde matrix, then expansion of the
// coefficients back to the unscaled abscissa (see the header for the method).
#include "core/maths/polynomial_fit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cassert>

namespace hueloupe {

namespace {

// Binomial coefficients up to the fit degree.
constexpr double binomial(int n, int k) {
    double r = 1.0;
    for (int i = 1; i <= k; ++i) {
        r = r * (n - k + i) / i;
    }
    return r;
}

}  // namespace

FitParams fitPolynomialDegree7(std::span<const double> x, std::span<const double> y) {
    assert(x.size() == y.size());
    FitParams a{};
    const auto n = static_cast<Eigen::Index>(std::min(x.size(), y.size()));
    if (n == 0) {
        return a;
    }
    const auto [lo, hi] = std::minmax_element(x.begin(), x.begin() + n);
    const double m = (*lo + *hi) / 2.0;
    const double s = *hi > *lo ? (*hi - *lo) / 2.0 : 1.0;

    Eigen::MatrixXd v(n, kFitParamCount);
    Eigen::VectorXd rhs(n);
    for (Eigen::Index r = 0; r < n; ++r) {
        const double t = (x[static_cast<std::size_t>(r)] - m) / s;
        double p = 1.0;
        for (int j = 0; j < kFitParamCount; ++j) {
            v(r, j) = p;
            p *= t;
        }
        rhs(r) = y[static_cast<std::size_t>(r)];
    }
    const Eigen::VectorXd b = v.colPivHouseholderQr().solve(rhs);

    // p(x) = sum_i b_i ((x - m) / s)^i, expanded by the binomial theorem.
    for (int j = 0; j < kFitParamCount; ++j) {
        double sum = 0.0;
        for (int i = j; i < kFitParamCount; ++i) {
            double term = b(i) * binomial(i, j);
            for (int k = 0; k < i - j; ++k) {
                term *= -m;
            }
            for (int k = 0; k < i; ++k) {
                term /= s;
            }
            sum += term;
        }
        a[static_cast<std::size_t>(j)] = sum;
    }
    return a;
}

double evaluatePolynomial(const FitParams& a, double x) {
    double y = 0.0;
    double p = 1.0;
    for (const double c : a) {
        y += c * p;
        p *= x;
    }
    return y;
}

void PolynomialFitSeries::Clear() {
    xs_.clear();
    ys_.clear();
    dirty_ = true;
}

void PolynomialFitSeries::Add(double x, double y) {
    xs_.push_back(x);
    ys_.push_back(y);
    dirty_ = true;
}

const FitParams& PolynomialFitSeries::params() {
    if (dirty_) {
        params_ = fitPolynomialDegree7(xs_, ys_);
        dirty_ = false;
    }
    return params_;
}

double PolynomialFitSeries::GetParam(int i) {
    if (i < 0 || i >= kFitParamCount) {
        return 0.0;
    }
    return params()[static_cast<std::size_t>(i)];
}

}  // namespace hueloupe
