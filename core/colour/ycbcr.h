// Rec. 709 Y'CbCr of an 8-bit colour, and its polar form (the YCH model's chroma and hue).
//
// Luma weights 0.2126 / 0.7152 / 0.0722 (ITU-R BT.709), colour differences in 8-bit levels.
// The weights are taken as whole numbers (ten-thousandths for the luma, thousandths for the
// colour differences), so the weighted sum of the integer components is exact and the one
// division is the only rounding: every result is the correctly rounded value of the formula.
// That keeps exact inputs exact. The luma weights sum to exactly 1, so a grey v has
// Y' = 100 v / 255 and its level Trunc(255 Y' / 100) is v again (summing the decimal weights in
// floating point gives white a Y' of 99.99999999999999 and level 254); the colour-difference
// weights sum to exactly 0, so a grey has Cb = Cr = 0 and no chroma.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/colour/rgb8.h"

namespace hueloupe {

struct Ycbcr {
    double y = 0;   // Y', percent (0..100 for black to white)
    double cb = 0;  // Cb, 8-bit levels (-130.3..130.3)
    double cr = 0;  // Cr, 8-bit levels
};

// The YCH model's polar form of (Cb, Cr).
struct YcbcrPolar {
    double chroma = 0;          // C as a fraction: sqrt(Cb^2 + Cr^2) / 255, 0..0.6087
    double chromaRelative = 0;  // C in percent of the largest chroma of any 8-bit colour
    double hue = 0;             // degrees from +Cb towards +Cr, 0..360; -1 when Cr is exactly 0
};

// Largest chroma of any 8-bit colour: sqrt(0.394^2 + 0.464^2), reached by full green and
// full magenta.
inline constexpr double kMaxRec709Chroma = 0.6087133972568700;

// Y'CbCr of R, G, B in 8-bit levels (any real values: the display-profile path passes the
// shown colour's unclipped sRGB levels).
inline Ycbcr ycbcrOfLevels(double r, double g, double b) {
    return {(2126.0 * r + 7152.0 * g + 722.0 * b) / 25500.0,
            (-117.0 * r - 394.0 * g + 511.0 * b) / 1000.0,
            (511.0 * r - 464.0 * g - 47.0 * b) / 1000.0};
}

// Y'CbCr of an 8-bit colour; a negative component counts as 0, as in the colour record.
inline Ycbcr ycbcrOf(Rgb8 colour) {
    return ycbcrOfLevels(std::max(colour.r, 0), std::max(colour.g, 0), std::max(colour.b, 0));
}

inline YcbcrPolar polarOf(const Ycbcr& v) {
    YcbcrPolar p;
    if (v.cr != 0) {
        const double t = std::atan((v.cb / 127.0) / (v.cr / 127.0)) * 180.0 / std::numbers::pi;
        p.hue = v.cr > 0 ? 90.0 - t : 270.0 - t;
    } else {
        p.hue = -1;
    }
    const double cb = v.cb / 255.0;
    const double cr = v.cr / 255.0;
    p.chroma = std::sqrt(cb * cb + cr * cr);
    p.chromaRelative = 100.0 * p.chroma / kMaxRec709Chroma;
    return p;
}

}  // namespace hueloupe
