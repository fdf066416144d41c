// Float to pixel: the one set of saturating truncations and roundings every view draws with.
//
// Trunc is toward zero and Round is nearest with halves to even. Results saturate far outside
// any bitmap, where the drawing surface clips them, so a runaway value (a polynomial far from its
// data, a division by a tiny length) never overflows an int. One rule for NaN everywhere: it
// counts as the lowest value, so it lands far outside on the low side, or on the lower bound of a
// limited range, and is never converted undefined.
#pragma once

#include <cmath>

namespace hueloupe {

// Coordinates beyond this lie far outside any bitmap; the drawing surface clips them.
inline constexpr double kFarOutside = 1.0e6;

// Trunc toward zero, saturated to +-kFarOutside; NaN gives -kFarOutside.
inline int truncPixel(double v) {
    if (!(v > -kFarOutside)) {
        return static_cast<int>(-kFarOutside);
    }
    if (v > kFarOutside) {
        return static_cast<int>(kFarOutside);
    }
    return static_cast<int>(v);
}

// Round to nearest with halves to even, saturated like truncPixel.
inline int roundPixel(double v) {
    return truncPixel(std::nearbyint(v));
}

// v limited to low..high and truncated toward zero. The upper bound is applied first, so when
// high < low the result is low; NaN gives low.
inline int truncClamped(double v, double low, double high) {
    if (v > high) {
        v = high;
    }
    if (!(v >= low)) {
        v = low;
    }
    return truncPixel(v);
}

}  // namespace hueloupe
