// Per-pixel blending of one colour over a destination pixel: the two draw modes of the drawing
// surface and the sRGB transfer functions the gamma-correct mode uses. The bitmap applies these
// and nothing else, so every operation blends the same way.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// count pixels from row set to c, four at a time (std::fill stores a pixel struct at a time).
inline void fillRow(BgraPixel* row, std::int64_t count, BgraPixel c) {
    std::uint32_t w;
    std::memcpy(&w, &c, sizeof w);
    const std::uint32_t quad[4] = {w, w, w, w};
    std::int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        std::memcpy(static_cast<void*>(row + i), quad, sizeof quad);
    }
    for (; i < count; ++i) {
        std::memcpy(static_cast<void*>(row + i), &w, sizeof w);
    }
}

// Blends one colour in one mode over any number of destination pixels. The linear mix works on
// whole pixels in integer lanes; the gamma-correct mix is tabulated per channel once over many
// pixels (a destination channel has only 256 values). Both give exactly what mixLinear and
// mixGammaCorrect return.
class PixelBlender {
public:
    // For a few pixels: blends directly.
    PixelBlender(BgraPixel c, DrawMode mode);
    // pixelCount is how many pixels the caller expects to blend; it only decides whether
    // tabulating the gamma-correct mix pays off.
    PixelBlender(BgraPixel c, DrawMode mode, std::int64_t pixelCount);

    // Alpha 0 leaves every pixel unchanged.
    bool isNoOp() const { return kind_ == Kind::NoOp; }

    void blend(BgraPixel& d) const {
        switch (kind_) {
            case Kind::NoOp:
                return;
            case Kind::Opaque:
                d = c_;
                return;
            case Kind::Linear:
                d = mixLinearPixel(d);
                return;
            case Kind::Table:
                d.blue = table_[0][d.blue];
                d.green = table_[1][d.green];
                d.red = table_[2][d.red];
                d.alpha = table_[3][d.alpha];
                return;
            case Kind::Gamma:
                blendGammaCorrect(d);
                return;
        }
    }

    // The same blend over count consecutive pixels, with the mode decided once.
    void blendRow(BgraPixel* row, std::int64_t count) const;

    // The same blend along a Bresenham walk of count pixels from p: each step moves by
    // majorStride, and by minorStride as well when the remainder reaches run2 (rise2 <= run2,
    // remainder < run2). A plot curve's segment between two columns is two runs along a
    // column: a walk whose minor steps are rare is taken a run at a time.
    void blendWalk(BgraPixel* p, int count, std::ptrdiff_t majorStride, std::ptrdiff_t minorStride,
                   std::int64_t remainder, std::int64_t rise2, std::int64_t run2) const {
        auto walk = [&](auto&& blendRun) {
            if (4 * rise2 > run2) {
                // Short runs: a step at a time.
                for (int i = 0; i < count; ++i) {
                    blendRun(p, 1, majorStride);
                    p += majorStride;
                    remainder += rise2;
                    if (remainder >= run2) {
                        remainder -= run2;
                        p += minorStride;
                    }
                }
                return;
            }
            // Long runs: the pixels before the remainder next reaches run2 share the minor
            // coordinate.
            for (int left = count; left > 0;) {
                // Pixels to the next minor step: ceil((run2 - remainder) / rise2), and no need
                // to divide when the rest of the walk comes first.
                const std::int64_t before = run2 - remainder;
                const std::int64_t toStep = static_cast<std::int64_t>(left) * rise2 <= before
                                                ? left
                                                : (before + rise2 - 1) / rise2;
                const int run = static_cast<int>(std::min<std::int64_t>(toStep, left));
                blendRun(p, run, majorStride);
                p += run * majorStride;
                left -= run;
                remainder += run * rise2;
                if (remainder >= run2) {
                    remainder -= run2;
                    p += minorStride;
                }
            }
        };
        switch (kind_) {
            case Kind::NoOp:
                return;
            case Kind::Opaque:
                walk([this](BgraPixel* d, int n, std::ptrdiff_t stride) {
                    for (int i = 0; i < n; ++i, d += stride) {
                        *d = c_;
                    }
                });
                return;
            case Kind::Linear:
                walk([this](BgraPixel* d, int n, std::ptrdiff_t stride) {
                    blendLinearRun(d, n, stride);  // n >= 1: every run holds a pixel
                });
                return;
            case Kind::Table:
            case Kind::Gamma:
                walk([this](BgraPixel* d, int n, std::ptrdiff_t stride) {
                    for (int i = 0; i < n; ++i, d += stride) {
                        blend(*d);
                    }
                });
                return;
        }
    }

private:
    enum class Kind : std::uint8_t { NoOp, Opaque, Linear, Table, Gamma };

    // mixLinear on all four channels at once: two 16-bit lanes per word (blue/red, green/alpha),
    // each holding c * a + 127 + d * (255 - a) <= 65152, divided by 255 exactly as
    // (x + (x >> 8) + 1) >> 8, which equals x / 255 for every x up to 65534. The pixel is read
    // and written as one word: a line's walk blends some hundred thousand pixels a plot frame.
    std::uint32_t mixLinearWord(std::uint32_t w) const {
        constexpr std::uint32_t kLanes = 0x00FF00FFU;
        std::uint32_t br = (w & kLanes) * inverseAlpha_ + sourceBlueRed_;
        std::uint32_t ga = ((w >> 8) & kLanes) * inverseAlpha_ + sourceGreenAlpha_;
        br = ((br + ((br >> 8) & kLanes) + 0x00010001U) >> 8) & kLanes;
        ga = ((ga + ((ga >> 8) & kLanes) + 0x00010001U) >> 8) & kLanes;
        return br | ga << 8;
    }
    BgraPixel mixLinearPixel(BgraPixel d) const {
        std::uint32_t w;
        std::memcpy(&w, &d, sizeof w);
        w = mixLinearWord(w);
        std::memcpy(static_cast<void*>(&d), &w, sizeof w);
        return d;
    }

    // The same on two adjacent pixels in one 64-bit word (four lanes of each pair).
    std::uint64_t mixLinearPair(std::uint64_t w) const {
        constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFULL;
        constexpr std::uint64_t kOnes = 0x0001000100010001ULL;
        std::uint64_t br = (w & kLanes) * inverseAlpha_ + sourceBlueRedPair_;
        std::uint64_t ga = ((w >> 8) & kLanes) * inverseAlpha_ + sourceGreenAlphaPair_;
        br = ((br + ((br >> 8) & kLanes) + kOnes) >> 8) & kLanes;
        ga = ((ga + ((ga >> 8) & kLanes) + kOnes) >> 8) & kLanes;
        return br | ga << 8;
    }

    // The linear mix on n pixels stride apart. A curve is mostly drawn over the plain
    // background or over itself: a pixel equal to the one before takes its mix again.
    // n >= 1.
    void blendLinearRun(BgraPixel* d, int n, std::ptrdiff_t stride) const {
        std::uint32_t in;
        std::memcpy(&in, static_cast<const void*>(d), sizeof in);
        std::uint32_t out = mixLinearWord(in);
        std::memcpy(static_cast<void*>(d), &out, sizeof out);
        for (int i = 1; i < n; ++i) {
            d += stride;
            std::uint32_t w;
            std::memcpy(&w, static_cast<const void*>(d), sizeof w);
            if (w != in) {
                in = w;
                out = mixLinearWord(w);
            }
            std::memcpy(static_cast<void*>(d), &out, sizeof out);
        }
    }

    void blendGammaCorrect(BgraPixel& d) const;
    // Fills table_ with the gamma-correct mix of every destination value; becomes Kind::Table.
    void tabulate();

    // Filling the tables costs about as much as blending this many pixels directly.
    static constexpr std::int64_t kTabulateFrom = 192;

    BgraPixel c_;
    Kind kind_;
    // Linear mode: 255 - a and the source lanes c * a + 127.
    std::uint32_t inverseAlpha_ = 0;
    std::uint32_t sourceBlueRed_ = 0;
    std::uint32_t sourceGreenAlpha_ = 0;
    std::uint64_t sourceBlueRedPair_ = 0;
    std::uint64_t sourceGreenAlphaPair_ = 0;
    // Gamma-correct mode over many pixels; filled only for Kind::Table.
    std::array<std::array<std::uint8_t, 256>, 4> table_;  // blue, green, red, alpha
};

// The pair blend reads two pixels as one word: the first pixel in the low half.
static_assert(std::endian::native == std::endian::little);

// Inline: a scope trace fills some 20,000 squares of 4 x 4 pixels a pass.
inline PixelBlender::PixelBlender(BgraPixel c, DrawMode mode) : c_(c), kind_(Kind::Gamma) {
    if (c.alpha == 0) {
        kind_ = Kind::NoOp;
    } else if (c.alpha == 255) {
        kind_ = Kind::Opaque;
    } else if (mode == dmLinearBlend) {
        kind_ = Kind::Linear;
        const std::uint32_t a = c.alpha;
        inverseAlpha_ = 255 - a;
        sourceBlueRed_ = (c.blue * a + 127) | (c.red * a + 127) << 16;
        sourceGreenAlpha_ = (c.green * a + 127) | (255 * a + 127) << 16;
        sourceBlueRedPair_ = sourceBlueRed_ | static_cast<std::uint64_t>(sourceBlueRed_) << 32;
        sourceGreenAlphaPair_ = sourceGreenAlpha_ | static_cast<std::uint64_t>(sourceGreenAlpha_)
                                                        << 32;
    }
}

// Inline: every line and rectangle makes one, and only the gamma-correct mode over many pixels
// does more than set a few words.
inline PixelBlender::PixelBlender(BgraPixel c, DrawMode mode, std::int64_t pixelCount)
    : PixelBlender(c, mode) {
    if (kind_ == Kind::Gamma && pixelCount >= kTabulateFrom) {
        tabulate();
    }
}

inline void PixelBlender::blendRow(BgraPixel* row, std::int64_t count) const {
    switch (kind_) {
        case Kind::NoOp:
            return;
        case Kind::Opaque:
            fillRow(row, count, c_);
            return;
        case Kind::Linear: {
            std::int64_t i = 0;
            for (; i + 1 < count; i += 2) {
                std::uint64_t pair;
                std::memcpy(&pair, static_cast<const void*>(row + i), sizeof pair);
                pair = mixLinearPair(pair);
                std::memcpy(static_cast<void*>(row + i), &pair, sizeof pair);
            }
            if (i < count) {
                row[i] = mixLinearPixel(row[i]);
            }
            return;
        }
        case Kind::Table:
        case Kind::Gamma:
            for (std::int64_t i = 0; i < count; ++i) {
                blend(row[i]);
            }
            return;
    }
}

}  // namespace hueloupe::raster
