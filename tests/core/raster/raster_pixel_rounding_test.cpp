// Float to pixel: the saturating truncations and roundings, their one NaN rule, and the level
// scale's mapping of levels to rows.
#include <gtest/gtest.h>

#include <limits>

#include "core/raster/level_scale.h"
#include "core/raster/pixel_rounding.h"

namespace hueloupe {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const int kFar = static_cast<int>(kFarOutside);

TEST(PixelRounding, TruncGoesTowardZeroAndSaturatesFarOutside) {
    struct Case {
        double v;
        int expected;
    };
    const Case cases[] = {{17.9, 17},         {-17.9, -17},   {-0.7, 0},     {0.0, 0},
                          {999999.9, 999999}, {2e6, kFar},    {-2e6, -kFar}, {1e300, kFar},
                          {kInf, kFar},       {-kInf, -kFar}, {kNaN, -kFar}};
    for (const Case& c : cases) {
        EXPECT_EQ(truncPixel(c.v), c.expected) << c.v;
    }
}

TEST(PixelRounding, RoundTakesHalvesToEvenAndSaturatesLikeTrunc) {
    struct Case {
        double v;
        int expected;
    };
    const Case cases[] = {{0.5, 0},  {1.5, 2},    {2.5, 2},    {-0.5, 0},     {-1.5, -2},
                          {2.49, 2}, {-2.51, -3}, {3e6, kFar}, {-3e6, -kFar}, {kNaN, -kFar}};
    for (const Case& c : cases) {
        EXPECT_EQ(roundPixel(c.v), c.expected) << c.v;
    }
}

TEST(PixelRounding, TruncClampedLimitsWithTheUpperBoundFirst) {
    struct Case {
        double v, low, high;
        int expected;
    };
    const Case cases[] = {{301, 0, 255, 255}, {-3.2, 0, 255, 0},     {17.9, 0, 255, 17},
                          {5, 0, -1, 0},      {254.99, 0, 255, 254}, {300, 0, 255.7, 255},
                          {-0.7, 0, 10, 0},   {0, 0, 0, 0},          {1e12, 0, 1e12, kFar},
                          {kNaN, 0, 255, 0},  {kNaN, 7, 255, 7},     {-kInf, 0, 9, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(truncClamped(c.v, c.low, c.high), c.expected)
            << c.v << " in " << c.low << ".." << c.high;
    }
}

// A view of scale F draws level v on row Trunc((258 - v) * F): level 258 on the top row,
// white a few rows below, level 0 at the bottom of the span.
TEST(LevelScale, LevelsMapToRowsDownFromTheTopOfTheSpan) {
    struct Case {
        double level, rowsPerLevel;
        int expected;
    };
    const Case cases[] = {{258, 1.0, 0},     {255, 1.0, 3},     {0, 1.0, 258},
                          {127.5, 1.0, 130}, {0, 0.5, 129},     {255, 2.0, 6},
                          {-4, 1.0, 262},    {300, 1.0, -42},   {0, 2.0 / 3, 172},
                          {1e9, 1.0, -kFar}, {kNaN, 1.0, -kFar}};
    for (const Case& c : cases) {
        EXPECT_EQ(levelRow(c.level, c.rowsPerLevel), c.expected)
            << c.level << " at " << c.rowsPerLevel;
    }
}

TEST(LevelScale, HueAndSaturationSpanTheLevels) {
    EXPECT_DOUBLE_EQ(hueLevel(0), 0);
    EXPECT_DOUBLE_EQ(hueLevel(180), 127.5);
    EXPECT_DOUBLE_EQ(hueLevel(360), 255);
    EXPECT_DOUBLE_EQ(hueLevel(-1), -255.0 / 360.0);  // the undefined hue, just below 0
    EXPECT_DOUBLE_EQ(saturationLevel(0), 0);
    EXPECT_DOUBLE_EQ(saturationLevel(50), 127.5);
    EXPECT_DOUBLE_EQ(saturationLevel(100), 255);
}

}  // namespace
}  // namespace hueloupe
