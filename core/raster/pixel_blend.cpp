// The blend formulas of the drawing surface. The sRGB transfer curve is the piecewise one of
// IEC 61966-2-1: linear below 0.04045 (code values) / 0.0031308 (light), a 2.4 power above.
#include "core/raster/pixel_blend.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace hueloupe::raster {

namespace {

double decode(double s) {
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

const std::array<double, 256>& decodeTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) {
            t[v] = decode(v / 255.0);
        }
        return t;
    }();
    return table;
}

// bounds[v]: the light half-way between code values v and v + 1 on the sRGB curve.
const std::array<double, 255>& encodeBounds() {
    static const std::array<double, 255> bounds = [] {
        std::array<double, 255> b{};
        for (int v = 0; v < 255; ++v) {
            b[v] = decode((v + 0.5) / 255.0);
        }
        return b;
    }();
    return bounds;
}

// The search's starting code for light in [i / kStartSteps, (i + 1) / kStartSteps): the number
// of bounds at or below i / kStartSteps. The buckets are narrower than the closest two bounds
// (1 / (255 * 12.92) apart on the linear toe), so at most one or two steps remain.
constexpr int kStartSteps = 4096;

const std::array<std::uint8_t, kStartSteps + 1>& encodeStarts() {
    static const std::array<std::uint8_t, kStartSteps + 1> starts = [] {
        const std::array<double, 255>& bounds = encodeBounds();
        std::array<std::uint8_t, kStartSteps + 1> s{};
        for (int i = 0; i <= kStartSteps; ++i) {
            const double light = static_cast<double>(i) / kStartSteps;
            s[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
                std::upper_bound(bounds.begin(), bounds.end(), light) - bounds.begin());
        }
        return s;
    }();
    return starts;
}

}  // namespace

double srgbToLinear(std::uint8_t v) {
    return decodeTable()[v];
}

std::uint8_t linearToSrgb(double linear) {
    if (!(linear > 0.0)) {
        return 0;
    }
    if (linear >= 1.0) {
        return 255;
    }
    // floor(linear * kStartSteps) / kStartSteps <= linear exactly (a power-of-two scale), so the
    // start never overshoots; then step to the first bound above the light.
    const std::array<double, 255>& bounds = encodeBounds();
    int v = encodeStarts()[static_cast<std::size_t>(linear * kStartSteps)];
    while (v < 255 && bounds[static_cast<std::size_t>(v)] <= linear) {
        ++v;
    }
    return static_cast<std::uint8_t>(v);
}

std::uint8_t mixGammaCorrect(std::uint8_t c, std::uint8_t d, std::uint8_t a) {
    if (a == 255) {
        return c;
    }
    if (a == 0) {
        return d;
    }
    const double t = a / 255.0;
    return linearToSrgb(srgbToLinear(c) * t + srgbToLinear(d) * (1.0 - t));
}

void PixelBlender::tabulate() {
    const std::uint8_t src[4] = {c_.blue, c_.green, c_.red, 255};
    for (int ch = 0; ch < 4; ++ch) {
        for (int d = 0; d < 256; ++d) {
            const auto dv = static_cast<std::uint8_t>(d);
            table_[ch][d] =
                ch < 3 ? mixGammaCorrect(src[ch], dv, c_.alpha) : mixLinear(src[ch], dv, c_.alpha);
        }
    }
    kind_ = Kind::Table;
}

void PixelBlender::blendGammaCorrect(BgraPixel& d) const {
    const std::uint8_t a = c_.alpha;
    d.blue = mixGammaCorrect(c_.blue, d.blue, a);
    d.green = mixGammaCorrect(c_.green, d.green, a);
    d.red = mixGammaCorrect(c_.red, d.red, a);
    // Alpha is coverage, not a light value: the same rounded mix in both modes.
    d.alpha = mixLinear(255, d.alpha, a);
}

}  // namespace hueloupe::raster
