// Blend arithmetic of the two draw modes, checked against values worked out by hand from the
// documented formulas:
//   dmLinearBlend           (c * a + d * (255 - a) + 127) / 255
//   dmDrawWithTransparency  sRGB-encode(lin(c) * a / 255 + lin(d) * (1 - a / 255)), rounded
//   alpha (both)            (255 * a + da * (255 - a) + 127) / 255
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/raster/bgra_bitmap.h"
#include "core/raster/pixel_blend.h"
#include "raster_pixels.h"

namespace hueloupe {
namespace {

struct BlendCase {
    int c, d, a;
    int linear;  // expected in dmLinearBlend
    int gamma;   // expected in dmDrawWithTransparency
};

const std::vector<BlendCase> kBlendCases = {
    {200, 50, 0, 50, 50},      // alpha 0 leaves the pixel
    {200, 50, 255, 200, 200},  // alpha 255 stores the colour
    {255, 0, 127, 127, 187},   // half over black: linear light is brighter than the code mean
    {0, 255, 127, 128, 188},
    {200, 50, 127, 125, 150},
    {10, 240, 127, 125, 177},
    {255, 0, 1, 1, 13},
    {128, 64, 200, 114, 118},
    {10, 0, 127, 5, 5},  // dark values sit on the linear toe of the sRGB curve
    {60, 20, 127, 40, 45},
    {0, 30, 200, 6, 9},
};

// Blends one colour over one pixel of value d in every channel with FillRect.
BgraPixel blendOnce(int c, int d, int a, DrawMode mode, int destAlpha = 255) {
    BgraBitmap bmp(1, 1, BGRA(d, d, d, destAlpha));
    bmp.FillRect(0, 0, 1, 1, BGRA(c, c, c, a), mode);
    return bmp.getPixel(0, 0);
}

TEST(Blend, LinearBlendMatchesTheRoundedMix) {
    for (const BlendCase& k : kBlendCases) {
        const BgraPixel p = blendOnce(k.c, k.d, k.a, dmLinearBlend);
        EXPECT_EQ(p.red, k.linear) << k.c << " over " << k.d << " at " << k.a;
        EXPECT_EQ(p.green, k.linear);
        EXPECT_EQ(p.blue, k.linear);
    }
}

TEST(Blend, DrawWithTransparencyMixesInLinearLight) {
    for (const BlendCase& k : kBlendCases) {
        const BgraPixel p = blendOnce(k.c, k.d, k.a, dmDrawWithTransparency);
        EXPECT_EQ(p.red, k.gamma) << k.c << " over " << k.d << " at " << k.a;
        EXPECT_EQ(p.green, k.gamma);
        EXPECT_EQ(p.blue, k.gamma);
    }
}

TEST(Blend, ChannelsBlendSeparately) {
    BgraBitmap bmp(1, 1, BGRA(0, 100, 200, 255));
    bmp.FillRect(0, 0, 1, 1, BGRA(255, 0, 100, 127), dmLinearBlend);
    const BgraPixel p = bmp.getPixel(0, 0);
    EXPECT_EQ(p.red, (255 * 127 + 0 * 128 + 127) / 255);
    EXPECT_EQ(p.green, (0 * 127 + 100 * 128 + 127) / 255);
    EXPECT_EQ(p.blue, (100 * 127 + 200 * 128 + 127) / 255);
}

TEST(Blend, DestinationAlphaAccumulatesCoverage) {
    struct AlphaCase {
        int destAlpha, a, expected;
    };
    const std::vector<AlphaCase> cases = {
        {255, 127, 255}, {0, 127, 127}, {0, 255, 255}, {100, 0, 100}, {100, 127, 177},
    };
    for (const DrawMode mode : {dmLinearBlend, dmDrawWithTransparency}) {
        for (const AlphaCase& k : cases) {
            EXPECT_EQ(blendOnce(90, 30, k.a, mode, k.destAlpha).alpha, k.expected)
                << "dest " << k.destAlpha << " a " << k.a;
        }
    }
}

TEST(Blend, LargeAreasBlendExactlyLikeSinglePixels) {
    // Over many pixels the gamma-correct mix is tabulated; every destination value must come
    // out as it does for a lone pixel, channel by channel.
    BgraBitmap big(16, 16, rastertest::kBlack);
    for (int i = 0; i < 256; ++i) {
        big.setPixel(i % 16, i / 16, BGRA(i, 255 - i, (i * 7) % 256, 255));
    }
    const BgraPixel colour = BGRA(30, 160, 250, 77);
    for (const DrawMode mode : {dmLinearBlend, dmDrawWithTransparency}) {
        BgraBitmap bmp = big;
        bmp.FillRect(0, 0, 16, 16, colour, mode);
        for (int i = 0; i < 256; ++i) {
            BgraBitmap one(1, 1, big.getPixel(i % 16, i / 16));
            one.FillRect(0, 0, 1, 1, colour, mode);
            EXPECT_EQ(bmp.getPixel(i % 16, i / 16), one.getPixel(0, 0)) << "pixel " << i;
        }
    }
}

TEST(Blend, LinearPixelMixEqualsTheRoundedMixForEveryValue) {
    // The linear mode mixes whole pixels in integer lanes; each channel must equal mixLinear
    // for every source value, destination value and alpha, with neighbouring channels holding
    // extreme values (a carry between lanes would show there).
    std::vector<BgraPixel> row(256);
    for (int a = 1; a < 255; ++a) {
        for (int c = 0; c < 256; ++c) {
            const BgraPixel colour = BGRA(c, 255 - c, c, a);  // blue = red = c, green = 255 - c
            for (int d = 0; d < 256; ++d) {
                row[static_cast<std::size_t>(d)] =
                    BgraPixel{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(255 - d),
                              static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(d)};
            }
            std::vector<BgraPixel> single = row;
            const raster::PixelBlender blender(colour, dmLinearBlend);
            blender.blendRow(row.data(), 256);  // in pairs
            for (BgraPixel& p : single) {
                blender.blend(p);  // one by one
            }
            for (int d = 0; d < 256; ++d) {
                const auto cv = static_cast<std::uint8_t>(c);
                const auto dv = static_cast<std::uint8_t>(d);
                const auto av = static_cast<std::uint8_t>(a);
                const auto cInv = static_cast<std::uint8_t>(255 - c);
                const auto dInv = static_cast<std::uint8_t>(255 - d);
                const BgraPixel expected{
                    raster::mixLinear(cv, dv, av), raster::mixLinear(cInv, dInv, av),
                    raster::mixLinear(cv, dv, av), raster::mixLinear(255, dv, av)};
                ASSERT_EQ(row[static_cast<std::size_t>(d)], expected)
                    << "c " << c << " d " << d << " a " << a;
                ASSERT_EQ(single[static_cast<std::size_t>(d)], expected)
                    << "c " << c << " d " << d << " a " << a;
            }
        }
    }
}

TEST(Blend, SrgbTransferRoundTripsEveryCodeValue) {
    EXPECT_EQ(raster::srgbToLinear(0), 0.0);
    EXPECT_EQ(raster::srgbToLinear(255), 1.0);
    for (int v = 0; v < 256; ++v) {
        const auto code = static_cast<std::uint8_t>(v);
        EXPECT_EQ(raster::linearToSrgb(raster::srgbToLinear(code)), code) << v;
        if (v > 0) {
            EXPECT_GT(raster::srgbToLinear(code), raster::srgbToLinear(code - 1));
        }
    }
    // Every light value lands in its code's interval [decode((v - 0.5) / 255),
    // decode((v + 0.5) / 255)): a dense sweep, each interval bound itself and its neighbours.
    const auto decode = [](double s) {
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    auto expectInItsInterval = [&](double light) {
        const int v = raster::linearToSrgb(light);
        if (v > 0) {
            ASSERT_LE(decode((v - 0.5) / 255.0), light) << std::hexfloat << light;
        }
        if (v < 255) {
            ASSERT_LT(light, decode((v + 0.5) / 255.0)) << std::hexfloat << light;
        }
    };
    for (int i = 1; i <= 200000; ++i) {
        expectInItsInterval(i / 200000.0);
    }
    for (int v = 0; v < 255; ++v) {
        const double bound = decode((v + 0.5) / 255.0);
        EXPECT_EQ(raster::linearToSrgb(bound), v + 1) << v;  // an exact bound goes up
        expectInItsInterval(std::nextafter(bound, 0.0));
        expectInItsInterval(std::nextafter(bound, 2.0));
    }
    // Mid grey in linear light (0.5) is code 188 (0.7354 * 255 = 187.5, nearest 188).
    EXPECT_EQ(raster::linearToSrgb(0.5), 188);
    EXPECT_EQ(raster::linearToSrgb(-0.1), 0);
    EXPECT_EQ(raster::linearToSrgb(1.5), 255);
}

}  // namespace
}  // namespace hueloupe
