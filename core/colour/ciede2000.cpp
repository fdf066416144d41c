#include "core/colour/ciede2000.h"

#include <cmath>
#include <numbers>

namespace hueloupe {

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

double radians(double degrees) {
    return degrees / kDegPerRad;
}

// 25^7, the constant of the chroma weighting G and of R_C.
constexpr double kPow25To7 = 6103515625.0;

double chromaWeight(double c) {
    const double c7 = std::pow(c, 7.0);
    return std::sqrt(c7 / (c7 + kPow25To7));
}

// h' in degrees, 0..360; 0 for a neutral colour (a' = b' = 0), eq. (4).
double hueAngle(double b, double aPrime) {
    if (b == 0 && aPrime == 0) {
        return 0.0;
    }
    const double h = std::atan2(b, aPrime) * kDegPerRad;
    return h < 0 ? h + 360.0 : h;
}

}  // namespace

double ciede2000(const Lab& first, const Lab& second) {
    // Eqs. (2)-(5): a' from the mean chroma, then C' and h'.
    const double c1 = std::hypot(first.a, first.b);
    const double c2 = std::hypot(second.a, second.b);
    const double g = 0.5 * (1.0 - chromaWeight((c1 + c2) / 2.0));
    const double a1 = (1.0 + g) * first.a;
    const double a2 = (1.0 + g) * second.a;
    const double cp1 = std::hypot(a1, first.b);
    const double cp2 = std::hypot(a2, second.b);
    const double hp1 = hueAngle(first.b, a1);
    const double hp2 = hueAngle(second.b, a2);

    // Eqs. (8)-(11): the differences. A neutral colour has no hue difference.
    const double dL = second.l - first.l;
    const double dC = cp2 - cp1;
    const bool neutral = cp1 * cp2 == 0;
    double dh = 0;
    if (!neutral) {
        dh = hp2 - hp1;
        if (dh > 180.0) {
            dh -= 360.0;
        } else if (dh < -180.0) {
            dh += 360.0;
        }
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2.0));

    // Eqs. (12)-(14): means; the mean hue goes the short way round the circle.
    const double lMean = (first.l + second.l) / 2.0;
    const double cMean = (cp1 + cp2) / 2.0;
    double hMean = hp1 + hp2;
    if (!neutral) {
        if (std::fabs(hp1 - hp2) <= 180.0) {
            hMean = (hp1 + hp2) / 2.0;
        } else if (hp1 + hp2 < 360.0) {
            hMean = (hp1 + hp2 + 360.0) / 2.0;
        } else {
            hMean = (hp1 + hp2 - 360.0) / 2.0;
        }
    }

    // Eqs. (15)-(21): the weighting functions and the rotation term.
    const double t =
        1.0 - 0.17 * std::cos(radians(hMean - 30.0)) + 0.24 * std::cos(radians(2.0 * hMean)) +
        0.32 * std::cos(radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(radians(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double rC = 2.0 * chromaWeight(cMean);
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sC = 1.0 + 0.045 * cMean;
    const double sH = 1.0 + 0.015 * cMean * t;
    const double rT = -std::sin(radians(2.0 * dTheta)) * rC;

    // Eq. (22).
    const double l = dL / sL;
    const double c = dC / sC;
    const double h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

}  // namespace hueloupe
