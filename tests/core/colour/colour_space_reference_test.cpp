// Reference colours through the three conversions of the colour record: model values, the
// generic slots each conversion fills, and the hue conventions of the two polar forms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/colour/color_space.h"
#include "core/colour/skin_tones.h"

namespace hueloupe {
namespace {

// Half a unit of the third significant figure: the precision the reference table is given to.
double threeFigures(double expected) {
    if (expected == 0) {
        return 1e-9;
    }
    const double magnitude = std::floor(std::log10(std::fabs(expected)));
    return 0.5 * std::pow(10.0, magnitude - 2);
}

#define EXPECT_3SF(actual, expected) EXPECT_NEAR((actual), (expected), threeFigures(expected))

struct Reference {
    int r, g, b;
    // Rec. 709
    double y, cb, cr, crel, h709;
    // CIE
    double l, a, bb, c, h, s;
};

// Black is exact; its hues are undefined (-1) in both models.
const Reference kReferences[] = {
    {255, 0, 0, 21.3, -29.8, 130, 86.1, 103, 53.2, 80.1, 67.2, 105, 40.0, 89.1},
    {0, 255, 0, 71.5, -100, -118, 100, 230, 87.7, -86.2, 83.2, 120, 136, 80.7},
    {0, 0, 255, 7.22, 130, -12.0, 84.3, 355, 32.3, 79.2, -108, 134, 306, 97.2},
    {255, 0, 255, 28.5, 100, 118, 100, 49.7, 60.3, 98.2, -60.8, 116, 328, 88.6},
    {200, 150, 120, 62.1, -21.2, 27.0, 22.1, 128, 66.1, 14.9, 23.1, 27.5, 57.3, 38.4},
    {0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0},
};

class ReferenceColour : public ::testing::TestWithParam<Reference> {
protected:
    ColourReading record() const {
        ColourReading cs;
        cs.reset();
        cs.red = GetParam().r;
        cs.green = GetParam().g;
        cs.blue = GetParam().b;
        return cs;
    }
};

TEST_P(ReferenceColour, Rec709ModelAndItsGenericSlots) {
    const Reference& ref = GetParam();
    ColourReading cs = record();
    cs.rgbToYch();
    EXPECT_3SF(cs.rec709Y, ref.y);
    EXPECT_3SF(cs.rec709Cb, ref.cb);
    EXPECT_3SF(cs.rec709Cr, ref.cr);
    EXPECT_3SF(cs.rec709ChromaRelative, ref.crel);
    EXPECT_3SF(cs.rec709Hue, ref.h709);

    EXPECT_EQ(cs.channelLightness, cs.rec709Y);
    EXPECT_EQ(cs.channelChromaX, cs.rec709Cb);
    EXPECT_EQ(cs.channelChromaY, cs.rec709Cr);
    EXPECT_DOUBLE_EQ(cs.channelChroma, 255.0 * cs.rec709Chroma);
    EXPECT_EQ(cs.channelChromaRelative, cs.rec709ChromaRelative);
    EXPECT_EQ(cs.channelHue, cs.rec709Hue);
    EXPECT_EQ(cs.luminance, cs.rec709Y);
    EXPECT_EQ(cs.saturation, cs.rec709ChromaRelative);
    EXPECT_EQ(cs.hue, cs.rec709Hue);
}

TEST_P(ReferenceColour, CieLchModelAndItsGenericSlots) {
    const Reference& ref = GetParam();
    ColourReading cs = record();
    cs.rgbToLch();
    EXPECT_3SF(cs.labL, ref.l);
    EXPECT_3SF(cs.labA, ref.a);
    EXPECT_3SF(cs.labB, ref.bb);
    EXPECT_3SF(cs.labChroma, ref.c);
    EXPECT_3SF(cs.labHue, ref.h);
    EXPECT_3SF(cs.labSaturation, ref.s);
    EXPECT_DOUBLE_EQ(cs.labChromaRelative, cs.labChroma / 1.35);
    EXPECT_EQ(cs.labSaturationRelative, cs.labSaturation);

    EXPECT_EQ(cs.channelLightness, cs.labL);
    EXPECT_EQ(cs.channelChromaX, cs.labA);
    EXPECT_EQ(cs.channelChromaY, cs.labB);
    EXPECT_EQ(cs.channelChroma, cs.labChroma);
    EXPECT_EQ(cs.channelChromaRelative, cs.labChromaRelative);
    EXPECT_EQ(cs.channelHue, cs.labHue);
    EXPECT_EQ(cs.luminance, cs.labL);
    EXPECT_EQ(cs.saturation, cs.labChroma);  // absolute chroma, unlike model 0
    EXPECT_EQ(cs.hue, cs.labHue);
}

TEST_P(ReferenceColour, CieSaturationModelCarriesTheSaturationVector) {
    const Reference& ref = GetParam();
    ColourReading cs = record();
    cs.rgbToLsh();
    EXPECT_3SF(cs.labL, ref.l);
    EXPECT_3SF(cs.labSaturation, ref.s);
    EXPECT_3SF(cs.labHue, ref.h);
    const double rad = cs.labHue * std::numbers::pi / 180.0;
    EXPECT_NEAR(cs.labSaturationA, cs.labSaturation * std::cos(rad), 1e-12);
    EXPECT_NEAR(cs.labSaturationB, cs.labSaturation * std::sin(rad), 1e-12);

    EXPECT_EQ(cs.channelLightness, cs.labL);
    EXPECT_EQ(cs.channelChromaX, cs.labSaturationA);
    EXPECT_EQ(cs.channelChromaY, cs.labSaturationB);
    EXPECT_EQ(cs.labA, cs.labSaturationA);
    EXPECT_EQ(cs.labB, cs.labSaturationB);
    EXPECT_EQ(cs.channelChroma, cs.labSaturation);
    EXPECT_EQ(cs.channelChromaRelative, cs.labSaturation);
    EXPECT_EQ(cs.channelHue, cs.labHue);
    EXPECT_EQ(cs.luminance, cs.labL);
    EXPECT_EQ(cs.saturation, cs.labSaturation);
    EXPECT_EQ(cs.hue, cs.labHue);
}

INSTANTIATE_TEST_SUITE_P(ColourSpace, ReferenceColour, ::testing::ValuesIn(kReferences));

TEST(ColourSpace, WhiteHasNoChromaInEitherModel) {
    ColourReading cs;
    cs.red = cs.green = cs.blue = 255;
    cs.rgbToYch();
    EXPECT_NEAR(cs.rec709Y, 100, 1e-9);
    EXPECT_NEAR(cs.rec709Cb, 0, 1e-9);
    EXPECT_NEAR(cs.rec709Cr, 0, 1e-9);
    EXPECT_NEAR(cs.rec709ChromaRelative, 0, 1e-9);
    // The hue of a grey follows the rounding residue: any hue or -1 is acceptable.
    EXPECT_GE(cs.rec709Hue, -1);
    EXPECT_LT(cs.rec709Hue, 360);

    cs.rgbToLsh();
    EXPECT_NEAR(cs.labL, 100, 1e-3);
    EXPECT_NEAR(cs.labChroma, 0, 1e-3);
    EXPECT_NEAR(cs.labSaturation, 0, 1e-3);
    EXPECT_GE(cs.labHue, -1);
    EXPECT_LT(cs.labHue, 360);
}

TEST(ColourSpace, SkinToneLiesInsideBothSkinRanges) {
    ColourReading cs;
    cs.reset();
    cs.red = 200;
    cs.green = 150;
    cs.blue = 120;
    cs.rgbToYch();
    EXPECT_EQ(skinHueRange(ColourModel::Ych).min, 113);
    EXPECT_EQ(skinHueRange(ColourModel::Ych).max, 145);
    EXPECT_GT(cs.hue, skinHueRange(ColourModel::Ych).min);
    EXPECT_LT(cs.hue, skinHueRange(ColourModel::Ych).max);
    for (const ColourModel model : {ColourModel::Lch, ColourModel::Lsh}) {
        EXPECT_EQ(skinHueRange(model).min, 38);
        EXPECT_EQ(skinHueRange(model).max, 81);
    }
    cs.rgbToLch();
    EXPECT_GT(cs.hue, skinHueRange(ColourModel::Lch).min);
    EXPECT_LT(cs.hue, skinHueRange(ColourModel::Lch).max);
}

// The primaries and secondaries on the Rec. 709 hue circle (angle from +Cb towards +Cr).
TEST(ColourSpace, Rec709HuesOfPrimariesAndSecondaries) {
    struct Case {
        int r, g, b;
        double hue;
    };
    const Case cases[] = {{255, 0, 0, 103},   {255, 0, 255, 49.7}, {0, 0, 255, 355},
                          {0, 255, 255, 283}, {0, 255, 0, 230},    {255, 255, 0, 175}};
    for (const Case& c : cases) {
        ColourReading cs;
        cs.red = c.r;
        cs.green = c.g;
        cs.blue = c.b;
        cs.rgbToYch();
        EXPECT_3SF(cs.hue, c.hue) << c.r << "," << c.g << "," << c.b;
        const double atan2Hue = std::atan2(cs.rec709Cr, cs.rec709Cb) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(cs.hue, atan2Hue < 0 ? atan2Hue + 360 : atan2Hue, 1e-9);
    }
}

// Both polar steps give the angle of the chroma vector in 0..360, from the quadrant rules of
// the arctangent; the second component exactly 0 in model 0, or the first exactly 0 in the CIE
// models, gives the undefined hue -1.
TEST(ColourSpace, PolarStepsFollowTheQuadrantRules) {
    struct Case {
        double first, second, hue;
    };
    const Case cases[] = {{1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315},
                          {3, 0, 0},  {-3, 0, 180}, {0, 2, 90},    {0, -2, 270}};
    for (const Case& c : cases) {
        ColourReading ycc;
        ycc.rec709Cb = c.first;
        ycc.rec709Cr = c.second;
        ycc.ycbcrToYch();
        ColourReading lab;
        lab.labA = c.first;
        lab.labB = c.second;
        lab.labToLch();
        SCOPED_TRACE(::testing::Message() << c.first << "," << c.second);
        if (c.second == 0) {
            EXPECT_EQ(ycc.rec709Hue, -1);
        } else {
            EXPECT_NEAR(ycc.rec709Hue, c.hue, 1e-9);
        }
        if (c.first == 0) {
            EXPECT_EQ(lab.labHue, -1);
        } else {
            EXPECT_NEAR(lab.labHue, c.hue, 1e-9);
        }
    }
}

// The CIE polar step on its own: chroma, relative chroma, saturation and its vector.
TEST(ColourSpace, CieSaturationFromLightnessAndChroma) {
    struct Case {
        double l, a, b, c, crel, s, h;
    };
    const Case cases[] = {
        {0, 3, 4, 5, 5 / 1.35, 100, 53.13010235415598},  // no lightness: fully saturated
        {5, 3, 4, 5, 5 / 1.35, 100 / std::sqrt(2.0), 53.13010235415598},
        {50, 0, 0, 0, 0, 0, -1},  // grey: S defined as 0
        {0, 0, 0, 0, 0, 0, -1},   // black: no division by zero
        {12, -5, 0, 5, 5 / 1.35, 500 / 13.0, 180},
    };
    for (const Case& c : cases) {
        ColourReading cs;
        cs.labL = c.l;
        cs.labA = c.a;
        cs.labB = c.b;
        cs.labToLch();
        SCOPED_TRACE(::testing::Message() << c.l << "," << c.a << "," << c.b);
        EXPECT_NEAR(cs.labChroma, c.c, 1e-12);
        EXPECT_NEAR(cs.labChromaRelative, c.crel, 1e-12);
        EXPECT_NEAR(cs.labSaturation, c.s, 1e-12);
        EXPECT_EQ(cs.labSaturationRelative, cs.labSaturation);
        EXPECT_NEAR(cs.labHue, c.h, 1e-9);
        EXPECT_NEAR(cs.labSaturationA, c.s * std::cos(c.h * std::numbers::pi / 180), 1e-9);
        EXPECT_NEAR(cs.labSaturationB, c.s * std::sin(c.h * std::numbers::pi / 180), 1e-9);
    }
}

TEST(ColourSpace, BlackHasUndefinedHuesAndZeroSaturation) {
    ColourReading cs;
    cs.rgbToYch();
    EXPECT_EQ(cs.rec709Hue, -1);
    EXPECT_EQ(cs.hue, -1);
    EXPECT_EQ(cs.channelHue, -1);
    EXPECT_EQ(cs.rec709Chroma, 0);
    cs.rgbToLsh();
    EXPECT_EQ(cs.labHue, -1);
    EXPECT_EQ(cs.hue, -1);
    EXPECT_EQ(cs.labSaturation, 0);
    EXPECT_EQ(cs.labChroma, 0);
    EXPECT_EQ(cs.labSaturationA, 0);
    EXPECT_EQ(cs.labSaturationB, 0);
}

// Dark components take the linear branch of the sRGB decoding and of the lightness function;
// the literal 7.787037 (not 841/108) sets the slope.
TEST(ColourSpace, DarkGreyUsesTheLinearBranches) {
    ColourReading cs;
    cs.red = cs.green = cs.blue = 1;
    cs.rgbToLch();
    const double lin = 100.0 * ((1 / 255.0) / 12.92);
    const double y = 0.2126729 * lin + 0.7151522 * lin + 0.0721750 * lin;
    EXPECT_NEAR(cs.cieY, y, 1e-15);
    const double l = 116.0 * (7.787037 * (y / 100.0) + 16.0 / 116.0) - 16.0;
    EXPECT_NEAR(cs.labL, l, 1e-12);
    const double withExactSlope = 116.0 * (841.0 / 108.0 * (y / 100.0) + 16.0 / 116.0) - 16.0;
    EXPECT_GT(std::fabs(cs.labL - withExactSlope), 1e-10);
}

// The sRGB decoding of every 8-bit value (read from a table) equals the formula exactly, and
// values above 255 are decoded by the formula rather than clipped.
TEST(ColourSpace, SrgbDecodingMatchesTheFormulaForEveryLevel) {
    auto formula = [](int c) {
        double v = c / 255.0;
        v = v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92;
        return 100.0 * v;
    };
    for (int c = 0; c <= 300; ++c) {
        ColourReading cs;
        cs.red = c;
        cs.rgbToLch();
        ASSERT_EQ(cs.cieX, 0.4124564 * formula(c)) << c;
        ASSERT_EQ(cs.cieZ, 0.0193339 * formula(c)) << c;
    }
}

}  // namespace
}  // namespace hueloupe
