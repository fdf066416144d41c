// Per-pixel blending of one colour over a destination pixel: the two draw modes of the drawing
// surface and the sRGB transfer functions the gamma-correct mode uses. The bitmap applies these
// and nothing else, so every operation blends the same way.
#pragma once

#include <array>
#include <cstdint>

#include "core/raster/bgra_bitmap.h"

namespace hueloupe::raster {

// sRGB (IEC 61966-2-1) 8-bit code value to linear light in 0..1.
double srgbToLinear(std::uint8_t v);
// Linear light in 0..1 to the nearest 8-bit sRGB code value, clamped: the code v whose interval
// [decode((v - 0.5) / 255), decode((v + 0.5) / 255)) holds the light, found by bisection over
// the 255 interval bounds (an exact bound, which no 8-bit mix produces, goes up).
std::uint8_t linearToSrgb(double linear);

// (c * a + d * (255 - a) + 127) / 255: the rounded mix of two 8-bit values.
constexpr std::uint8_t mixLinear(std::uint8_t c, std::uint8_t d, std::uint8_t a) {
    return static_cast<std::uint8_t>((c * a + d * (255 - a) + 127) / 255);
}

// Mix of two 8-bit sRGB values done on linear light by a / 255.
std::uint8_t mixGammaCorrect(std::uint8_t c, std::uint8_t d, std::uint8_t a);

// Blends one colour in one mode over any number of destination pixels. Over many pixels the
// result is tabulated per channel once (a destination channel has only 256 values); the tables
// hold exactly what mixLinear and mixGammaCorrect return.
class PixelBlender {
public:
    // For a few pixels: blends directly.
    PixelBlender(TBGRAPixel c, DrawMode mode) : c_(c), mode_(mode) {}
    // pixelCount is how many pixels the caller expects to blend; it only decides whether
    // tabulating pays off.
    PixelBlender(TBGRAPixel c, DrawMode mode, std::int64_t pixelCount);

    // Alpha 0 leaves every pixel unchanged.
    bool isNoOp() const { return c_.alpha == 0; }

    void blend(TBGRAPixel& d) const {
        if (c_.alpha == 255) {
            d = c_;
        } else if (tabulated_) {
            d.blue = table_[0][d.blue];
            d.green = table_[1][d.green];
            d.red = table_[2][d.red];
            d.alpha = table_[3][d.alpha];
        } else if (c_.alpha == 0) {
            return;
        } else if (mode_ == dmLinearBlend) {
            d.blue = mixLinear(c_.blue, d.blue, c_.alpha);
            d.green = mixLinear(c_.green, d.green, c_.alpha);
            d.red = mixLinear(c_.red, d.red, c_.alpha);
            d.alpha = mixLinear(255, d.alpha, c_.alpha);
        } else {
            blendGammaCorrect(d);
        }
    }

private:
    void blendGammaCorrect(TBGRAPixel& d) const;

    TBGRAPixel c_;
    DrawMode mode_;
    bool tabulated_ = false;
    std::array<std::array<std::uint8_t, 256>, 4> table_{};  // blue, green, red, alpha
};

}  // namespace hueloupe::raster
