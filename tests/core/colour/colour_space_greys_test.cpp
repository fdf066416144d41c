// Neutral greys read neutral: in the Rec. 709 model every grey v has the luma whose level is v
// and no chroma; in the CIE models white has L* 100 (level 255) and no grey shows chroma or
// saturation. Every other colour keeps its values up to the rounding error of the former sums.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"

namespace hueloupe {
namespace {

// A level as the views derive it from a percentage (luma, L*, saturation).
int levelOf(double percent) {
    return static_cast<int>(255 * percent / 100);
}

ColourReading converted(int r, int g, int b, int model) {
    ColourReading cs;
    cs.reset();
    cs.red = r;
    cs.green = g;
    cs.blue = b;
    convertRgb(cs, static_cast<ColourModel>(model));
    return cs;
}

TEST(ColourSpaceGreys, EveryGreyHasItsOwnLumaLevelAndNoChromaInRec709) {
    for (int v = 0; v <= 255; ++v) {
        SCOPED_TRACE(v);
        const ColourReading cs = converted(v, v, v, 0);
        EXPECT_EQ(cs.rec709Y, 100.0 * v / 255.0);
        EXPECT_EQ(levelOf(cs.channelLightness), v);
        EXPECT_EQ(levelOf(cs.luminance), v);
        EXPECT_EQ(cs.rec709Cb, 0.0);
        EXPECT_EQ(cs.rec709Cr, 0.0);
        EXPECT_EQ(cs.channelChroma, 0.0);
        EXPECT_EQ(cs.saturation, 0.0);
        EXPECT_EQ(levelOf(cs.channelChromaRelative), 0);
        EXPECT_EQ(cs.hue, -1.0);  // a grey has no hue
    }
    EXPECT_EQ(converted(255, 255, 255, 0).rec709Y, 100.0);
}

// The CIE lightness of a grey follows the sRGB curve, not v; what must hold is white at 100
// (level 255), black at 0, levels that never fall as the grey brightens, and no chroma or
// saturation a view could show (level 0, readout 0).
TEST(ColourSpaceGreys, GreysAreNeutralInBothCieModels) {
    for (const int model : {1, 2}) {
        int previousLevel = -1;
        for (int v = 0; v <= 255; ++v) {
            SCOPED_TRACE(::testing::Message() << "model " << model << " grey " << v);
            const ColourReading cs = converted(v, v, v, model);
            const int level = levelOf(cs.luminance);
            EXPECT_GE(level, previousLevel);
            previousLevel = level;
            EXPECT_LT(cs.saturation, 1e-4);
            EXPECT_EQ(levelOf(cs.saturation), 0);
            EXPECT_EQ(levelOf(cs.channelChromaRelative), 0);
            EXPECT_EQ(std::nearbyint(cs.channelChromaX) + 0.0, 0.0);
            EXPECT_EQ(std::nearbyint(cs.channelChromaY) + 0.0, 0.0);
        }
        const ColourReading white = converted(255, 255, 255, model);
        EXPECT_NEAR(white.luminance, 100.0, 1e-5);
        EXPECT_EQ(levelOf(white.luminance), 255);
        EXPECT_EQ(std::nearbyint(white.luminance), 100.0);
        EXPECT_EQ(converted(0, 0, 0, model).luminance, 0.0);
    }
}

// The luma level of every 8-bit colour is the exact one: 255 Y / 100 is
// (2126 R + 7152 G + 722 B) / 10000, truncated.
TEST(ColourSpaceGreys, LumaLevelIsExactForEveryColour) {
    ColourReading cs;
    cs.reset();
    int wrong = 0;
    for (int r = 0; r <= 255; ++r) {
        for (int g = 0; g <= 255; ++g) {
            for (int b = 0; b <= 255; ++b) {
                cs.red = r;
                cs.green = g;
                cs.blue = b;
                cs.rgbToYch();
                const int exact = (2126 * r + 7152 * g + 722 * b) / 10000;
                if (levelOf(cs.channelLightness) != exact && ++wrong <= 5) {
                    ADD_FAILURE() << r << "," << g << "," << b << ": level "
                                  << levelOf(cs.channelLightness) << ", exact " << exact;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The former sums of the decimal weights, as the reference for "nothing else moved".
struct FormerRec709 {
    double y, cb, cr;
};

FormerRec709 formerRec709(int r, int g, int b) {
    return {100.0 * (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255.0,
            (-0.117 * r / 255.0 - 0.394 * g / 255.0 + 0.511 * b / 255.0) * 255.0,
            (0.511 * r / 255.0 - 0.464 * g / 255.0 - 0.047 * b / 255.0) * 255.0};
}

// Random colours move by no more than a few units in the last place of their values; outside
// the greys Cb and Cr are at least 0.001 from 0 (the weights are whole thousandths), so the hue
// moves by a negligible angle too.
TEST(ColourSpaceGreys, OtherColoursMoveOnlyByTheRoundingError) {
    std::mt19937 rng(7u);
    std::uniform_int_distribution<int> level(0, 255);
    constexpr double kUlp = std::numeric_limits<double>::epsilon();
    for (int n = 0; n < 200000; ++n) {
        const int r = level(rng);
        const int g = level(rng);
        const int b = level(rng);
        if (r == g && g == b) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << r << "," << g << "," << b);
        const ColourReading cs = converted(r, g, b, 0);
        const FormerRec709 old = formerRec709(r, g, b);
        ASSERT_NEAR(cs.rec709Y, old.y, 4 * kUlp * 100);
        // The former sums cancel terms of up to 0.511 * 255 = 130.3.
        ASSERT_NEAR(cs.rec709Cb, old.cb, 8 * kUlp * 256);
        ASSERT_NEAR(cs.rec709Cr, old.cr, 8 * kUlp * 256);
        ASSERT_GE(std::fabs(cs.rec709Cr), 0.001 - 1e-12);
        const double oldHue = std::atan2(old.cr, old.cb) * 180.0 / 3.14159265358979323846;
        const double hue = std::atan2(cs.rec709Cr, cs.rec709Cb) * 180.0 / 3.14159265358979323846;
        ASSERT_NEAR(hue, oldHue, 1e-9);
        // A level changes only where the exact value is a whole number the old sum fell short of.
        const int exact = (2126 * r + 7152 * g + 722 * b) / 10000;
        if (levelOf(cs.channelLightness) != levelOf(old.y)) {
            ASSERT_EQ((2126 * r + 7152 * g + 722 * b) % 10000, 0);
            ASSERT_EQ(levelOf(cs.channelLightness), exact);
        }
    }
}

}  // namespace
}  // namespace hueloupe
