// Reference colours through the three conversions of the colour record: model values, the
// generic slots each conversion fills, and the hue conventions of the two polar forms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/colour/color_space.h"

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
    TColorSpace record() const {
        TColorSpace cs;
        cs.INIT();
        cs.R = GetParam().r;
        cs.G = GetParam().g;
        cs.B = GetParam().b;
        return cs;
    }
};

TEST_P(ReferenceColour, Rec709ModelAndItsGenericSlots) {
    const Reference& ref = GetParam();
    TColorSpace cs = record();
    cs.CALCRGBTOYCH();
    EXPECT_3SF(cs.REC709_Y, ref.y);
    EXPECT_3SF(cs.REC709_CB, ref.cb);
    EXPECT_3SF(cs.REC709_CR, ref.cr);
    EXPECT_3SF(cs.REC709_CREL, ref.crel);
    EXPECT_3SF(cs.REC709_H, ref.h709);

    EXPECT_EQ(cs.CH1, cs.REC709_Y);
    EXPECT_EQ(cs.CH2, cs.REC709_CB);
    EXPECT_EQ(cs.CH3, cs.REC709_CR);
    EXPECT_DOUBLE_EQ(cs.CH4, 255.0 * cs.REC709_C);
    EXPECT_EQ(cs.CH4REL, cs.REC709_CREL);
    EXPECT_EQ(cs.CH5, cs.REC709_H);
    EXPECT_EQ(cs.LUMINANCE, cs.REC709_Y);
    EXPECT_EQ(cs.SATURATION, cs.REC709_CREL);
    EXPECT_EQ(cs.HUE, cs.REC709_H);
}

TEST_P(ReferenceColour, CieLchModelAndItsGenericSlots) {
    const Reference& ref = GetParam();
    TColorSpace cs = record();
    cs.CALCRGBTOLCH();
    EXPECT_3SF(cs.LAB_L, ref.l);
    EXPECT_3SF(cs.LAB_A, ref.a);
    EXPECT_3SF(cs.LAB_B, ref.bb);
    EXPECT_3SF(cs.LAB_C, ref.c);
    EXPECT_3SF(cs.LAB_H, ref.h);
    EXPECT_3SF(cs.LAB_S, ref.s);
    EXPECT_DOUBLE_EQ(cs.LAB_CREL, cs.LAB_C / 1.35);
    EXPECT_EQ(cs.LAB_SREL, cs.LAB_S);

    EXPECT_EQ(cs.CH1, cs.LAB_L);
    EXPECT_EQ(cs.CH2, cs.LAB_A);
    EXPECT_EQ(cs.CH3, cs.LAB_B);
    EXPECT_EQ(cs.CH4, cs.LAB_C);
    EXPECT_EQ(cs.CH4REL, cs.LAB_CREL);
    EXPECT_EQ(cs.CH5, cs.LAB_H);
    EXPECT_EQ(cs.LUMINANCE, cs.LAB_L);
    EXPECT_EQ(cs.SATURATION, cs.LAB_C);  // absolute chroma, unlike model 0
    EXPECT_EQ(cs.HUE, cs.LAB_H);
}

TEST_P(ReferenceColour, CieSaturationModelCarriesTheSaturationVector) {
    const Reference& ref = GetParam();
    TColorSpace cs = record();
    cs.CALCRGBTOLSH();
    EXPECT_3SF(cs.LAB_L, ref.l);
    EXPECT_3SF(cs.LAB_S, ref.s);
    EXPECT_3SF(cs.LAB_H, ref.h);
    const double rad = cs.LAB_H * std::numbers::pi / 180.0;
    EXPECT_NEAR(cs.LAB_AS, cs.LAB_S * std::cos(rad), 1e-12);
    EXPECT_NEAR(cs.LAB_BS, cs.LAB_S * std::sin(rad), 1e-12);

    EXPECT_EQ(cs.CH1, cs.LAB_L);
    EXPECT_EQ(cs.CH2, cs.LAB_AS);
    EXPECT_EQ(cs.CH3, cs.LAB_BS);
    EXPECT_EQ(cs.LAB_A, cs.LAB_AS);
    EXPECT_EQ(cs.LAB_B, cs.LAB_BS);
    EXPECT_EQ(cs.CH4, cs.LAB_S);
    EXPECT_EQ(cs.CH4REL, cs.LAB_S);
    EXPECT_EQ(cs.CH5, cs.LAB_H);
    EXPECT_EQ(cs.LUMINANCE, cs.LAB_L);
    EXPECT_EQ(cs.SATURATION, cs.LAB_S);
    EXPECT_EQ(cs.HUE, cs.LAB_H);
}

INSTANTIATE_TEST_SUITE_P(ColourSpace, ReferenceColour, ::testing::ValuesIn(kReferences));

TEST(ColourSpace, WhiteHasNoChromaInEitherModel) {
    TColorSpace cs;
    cs.R = cs.G = cs.B = 255;
    cs.CALCRGBTOYCH();
    EXPECT_NEAR(cs.REC709_Y, 100, 1e-9);
    EXPECT_NEAR(cs.REC709_CB, 0, 1e-9);
    EXPECT_NEAR(cs.REC709_CR, 0, 1e-9);
    EXPECT_NEAR(cs.REC709_CREL, 0, 1e-9);
    // The hue of a grey follows the rounding residue: any hue or -1 is acceptable.
    EXPECT_GE(cs.REC709_H, -1);
    EXPECT_LT(cs.REC709_H, 360);

    cs.CALCRGBTOLSH();
    EXPECT_NEAR(cs.LAB_L, 100, 1e-3);
    EXPECT_NEAR(cs.LAB_C, 0, 1e-3);
    EXPECT_NEAR(cs.LAB_S, 0, 1e-3);
    EXPECT_GE(cs.LAB_H, -1);
    EXPECT_LT(cs.LAB_H, 360);
}

TEST(ColourSpace, SkinToneLiesInsideBothSkinRanges) {
    TColorSpace cs;
    cs.INIT();
    cs.R = 200;
    cs.G = 150;
    cs.B = 120;
    cs.CALCRGBTOYCH();
    EXPECT_EQ(cs.HSKIN_MIN, 113);
    EXPECT_EQ(cs.HSKIN_MAX, 145);
    EXPECT_GT(cs.HUE, cs.HSKIN_MIN);
    EXPECT_LT(cs.HUE, cs.HSKIN_MAX);
    cs.CALCRGBTOLCH();
    EXPECT_EQ(cs.HSKIN_MIN, 38);
    EXPECT_EQ(cs.HSKIN_MAX, 81);
    EXPECT_GT(cs.HUE, cs.HSKIN_MIN);
    EXPECT_LT(cs.HUE, cs.HSKIN_MAX);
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
        TColorSpace cs;
        cs.R = c.r;
        cs.G = c.g;
        cs.B = c.b;
        cs.CALCRGBTOYCH();
        EXPECT_3SF(cs.HUE, c.hue) << c.r << "," << c.g << "," << c.b;
        const double atan2Hue = std::atan2(cs.REC709_CR, cs.REC709_CB) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(cs.HUE, atan2Hue < 0 ? atan2Hue + 360 : atan2Hue, 1e-9);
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
        TColorSpace ycc;
        ycc.REC709_CB = c.first;
        ycc.REC709_CR = c.second;
        ycc.CALCYCBCRTOYCH();
        TColorSpace lab;
        lab.LAB_A = c.first;
        lab.LAB_B = c.second;
        lab.CALCLABTOLCH();
        SCOPED_TRACE(::testing::Message() << c.first << "," << c.second);
        if (c.second == 0) {
            EXPECT_EQ(ycc.REC709_H, -1);
        } else {
            EXPECT_NEAR(ycc.REC709_H, c.hue, 1e-9);
        }
        if (c.first == 0) {
            EXPECT_EQ(lab.LAB_H, -1);
        } else {
            EXPECT_NEAR(lab.LAB_H, c.hue, 1e-9);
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
        TColorSpace cs;
        cs.LAB_L = c.l;
        cs.LAB_A = c.a;
        cs.LAB_B = c.b;
        cs.CALCLABTOLCH();
        SCOPED_TRACE(::testing::Message() << c.l << "," << c.a << "," << c.b);
        EXPECT_NEAR(cs.LAB_C, c.c, 1e-12);
        EXPECT_NEAR(cs.LAB_CREL, c.crel, 1e-12);
        EXPECT_NEAR(cs.LAB_S, c.s, 1e-12);
        EXPECT_EQ(cs.LAB_SREL, cs.LAB_S);
        EXPECT_NEAR(cs.LAB_H, c.h, 1e-9);
        EXPECT_NEAR(cs.LAB_AS, c.s * std::cos(c.h * std::numbers::pi / 180), 1e-9);
        EXPECT_NEAR(cs.LAB_BS, c.s * std::sin(c.h * std::numbers::pi / 180), 1e-9);
    }
}

TEST(ColourSpace, BlackHasUndefinedHuesAndZeroSaturation) {
    TColorSpace cs;
    cs.CALCRGBTOYCH();
    EXPECT_EQ(cs.REC709_H, -1);
    EXPECT_EQ(cs.HUE, -1);
    EXPECT_EQ(cs.CH5, -1);
    EXPECT_EQ(cs.REC709_C, 0);
    cs.CALCRGBTOLSH();
    EXPECT_EQ(cs.LAB_H, -1);
    EXPECT_EQ(cs.HUE, -1);
    EXPECT_EQ(cs.LAB_S, 0);
    EXPECT_EQ(cs.LAB_C, 0);
    EXPECT_EQ(cs.LAB_AS, 0);
    EXPECT_EQ(cs.LAB_BS, 0);
}

// Dark components take the linear branch of the sRGB decoding and of the lightness function;
// the literal 7.787037 (not 841/108) sets the slope.
TEST(ColourSpace, DarkGreyUsesTheLinearBranches) {
    TColorSpace cs;
    cs.R = cs.G = cs.B = 1;
    cs.CALCRGBTOLCH();
    const double lin = 100.0 * ((1 / 255.0) / 12.92);
    const double y = 0.2126729 * lin + 0.7151522 * lin + 0.0721750 * lin;
    EXPECT_NEAR(cs.LAB_Y, y, 1e-15);
    const double l = 116.0 * (7.787037 * (y / 100.0) + 16.0 / 116.0) - 16.0;
    EXPECT_NEAR(cs.LAB_L, l, 1e-12);
    const double withExactSlope = 116.0 * (841.0 / 108.0 * (y / 100.0) + 16.0 / 116.0) - 16.0;
    EXPECT_GT(std::fabs(cs.LAB_L - withExactSlope), 1e-10);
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
        TColorSpace cs;
        cs.R = c;
        cs.CALCRGBTOLCH();
        ASSERT_EQ(cs.LAB_X, 0.4124564 * formula(c)) << c;
        ASSERT_EQ(cs.LAB_Z, 0.0193339 * formula(c)) << c;
    }
}

}  // namespace
}  // namespace hueloupe
