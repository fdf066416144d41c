// Colour helpers for plotting: model dispatch, the hue scale of the strips, the clipping
// truncation of the line plot and the chroma rotation of the vectorscope graticule.
#include "core/colour/colour_helpers.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace hueloupe {

void convertRgb(TColorSpace& cs, int indColorSpace) {
    if (indColorSpace == 0) {
        cs.CALCRGBTOYCH();
    } else if (indColorSpace == 1) {
        cs.CALCRGBTOLCH();
    } else {
        cs.CALCRGBTOLSH();
    }
}

double HUE709(int indColorSpace, int r, int g, int b) {
    // A scratch record of its own, so no other record's values are disturbed.
    TColorSpace scratch;
    scratch.R = r;
    scratch.G = g;
    scratch.B = b;
    convertRgb(scratch, indColorSpace);
    return 255.0 - 255.0 * scratch.CH5 / 360.0;
}

int MaxValY(double a, double b) {
    if (a > b) {
        a = b;
    }
    // Written as "not at least 0" so a NaN also ends at 0 instead of an undefined conversion.
    if (!(a >= 0)) {
        a = 0;
    }
    if (a >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(a);
}

namespace {

struct Rotation {
    double cosine;
    double sine;
};

// cos and sin of the rotation in radians. The scope turns every sample by the same angle, so
// the last angle's pair is kept (per thread) and reused; the values are those of the formula.
Rotation rotationOf(double alphaDeg) {
    thread_local std::uint64_t lastBits = std::bit_cast<std::uint64_t>(0.0);
    thread_local Rotation last{1.0, 0.0};
    const auto bits = std::bit_cast<std::uint64_t>(alphaDeg);
    if (bits != lastBits) {
        const double a = alphaDeg * std::numbers::pi / 180.0;
        last = {std::cos(a), std::sin(a)};
        lastBits = bits;
    }
    return last;
}

}  // namespace

double CH2Tr(double alphaDeg, double cbCur, double crCur) {
    const Rotation r = rotationOf(alphaDeg);
    return r.cosine * cbCur + r.sine * crCur;
}

double CH3Tr(double alphaDeg, double cbCur, double crCur) {
    const Rotation r = rotationOf(alphaDeg);
    return -r.sine * cbCur + r.cosine * crCur;
}

}  // namespace hueloupe
