// CIE L*a*b* of a colour (D65 white, 2 degree observer, CIE 15) and its polar forms: L*C*h and
// the saturation S = C* / sqrt(C*^2 + L*^2) in percent with its vector (S cos h, S sin h).
#pragma once

#include <cmath>
#include <numbers>

#include "core/colour/cube_root.h"
#include "core/colour/rgb8.h"
#include "core/colour/xyz.h"

namespace hueloupe {

struct Lab {
    double l = 0;  // L*, 0..100
    double a = 0;  // a*
    double b = 0;  // b*
};

// The polar form of (a*, b*) with the saturation.
struct LabPolar {
    double chroma = 0;          // C* = sqrt(a*^2 + b*^2)
    double chromaRelative = 0;  // C* / 1.35
    double saturation = 0;      // S in percent; 0 for C* = 0 (black included)
    double hue = 0;             // atan2(b*, a*) in degrees, 0..360; -1 when a* is exactly 0
};

// The saturation model's chroma vector.
struct SaturationVector {
    double a = 0;  // S cos h
    double b = 0;  // S sin h
};

// D65 reference white, 2 degree observer.
inline constexpr double kWhiteX = 95.047;
inline constexpr double kWhiteY = 100.0;
inline constexpr double kWhiteZ = 108.883;

// CIE lightness function; the literal 7.787037 (not 841/108) is part of the model.
inline double labF(double t) {
    if (t > 0.008856) {
        return cubeRoot(t);
    }
    return 7.787037 * t + 16.0 / 116.0;
}

inline Lab labOfXyz(const Xyz& c) {
    const double fx = labF(c.x / kWhiteX);
    const double fy = labF(c.y / kWhiteY);
    const double fz = labF(c.z / kWhiteZ);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// L*a*b* of an 8-bit colour by the sRGB conversion of xyzOf.
inline Lab labOf(Rgb8 colour) {
    return labOfXyz(xyzOf(colour));
}

inline LabPolar polarOf(const Lab& v) {
    LabPolar p;
    if (v.a != 0) {
        const double t = std::atan(v.b / v.a) * 180.0 / std::numbers::pi;
        // The quadrant as a selected offset rather than nested branches: colours change
        // quadrant unpredictably from sample to sample.
        const double offset = v.a < 0 ? 180.0 : (v.b < 0 ? 360.0 : 0.0);
        p.hue = offset == 0.0 ? t : t + offset;
    } else {
        p.hue = -1;
    }
    p.chroma = std::sqrt(v.a * v.a + v.b * v.b);
    p.chromaRelative = p.chroma / 1.35;
    p.saturation =
        p.chroma == 0 ? 0.0 : 100.0 * p.chroma / std::sqrt(p.chroma * p.chroma + v.l * v.l);
    return p;
}

// The hue is used as it is, so an undefined hue points at -1 degree.
inline SaturationVector saturationVectorOf(const LabPolar& p) {
    constexpr double kRadPerDeg = std::numbers::pi / 180.0;
    return {p.saturation * std::cos(p.hue * kRadPerDeg),
            p.saturation * std::sin(p.hue * kRadPerDeg)};
}

}  // namespace hueloupe
