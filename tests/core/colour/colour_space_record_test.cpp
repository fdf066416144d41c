// The colour record as a whole: the names each conversion leaves, clamping, which fields each
// operation may write, INIT, the inverse polar steps and the chroma rotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "core/colour/color_space.h"

namespace hueloupe {
namespace {

#define HL_NUMERIC_FIELDS(X)                                                                       \
    X(R)                                                                                           \
    X(G) X(B) X(REC709_Y) X(REC709_CB) X(REC709_CR) X(REC709_C) X(REC709_CREL) X(REC709_S)         \
        X(REC709_SREL) X(REC709_H) X(LAB_X) X(LAB_Y) X(LAB_Z) X(LAB_L) X(LAB_A) X(LAB_B) X(LAB_AS) \
            X(LAB_BS) X(CH1) X(CH2) X(CH3) X(CH4) X(CH4REL) X(CH5) X(LAB_C) X(LAB_S) X(LAB_CREL)   \
                X(LAB_SREL) X(LAB_H) X(LAB_HSKIN_MIN) X(LAB_HSKIN_MAX) X(REC709_HSKIN_MIN)         \
                    X(REC709_HSKIN_MAX) X(HSKIN_MIN) X(HSKIN_MAX) X(HUE) X(SATURATION)             \
                        X(LUMINANCE)

#define HL_NAME_FIELDS(X)                                                                \
    X(NAME_HUE)                                                                          \
    X(NAME_SATURATION) X(NAME_LUMINANCE) X(NAME_CH1) X(NAME_CH2) X(NAME_CH3) X(NAME_CH4) \
        X(NAME_CH5) X(NAME_COLORSPACE)

using Fields = std::map<std::string, std::string>;

// Every field as text, so records can be compared field by field.
Fields fieldsOf(const TColorSpace& cs) {
    Fields f;
    char buffer[64];
#define HL_NUMBER(name)                                                          \
    std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(cs.name)); \
    f[#name] = buffer;
#define HL_NAME(name) f[#name] = "'" + cs.name + "'";
    HL_NUMERIC_FIELDS(HL_NUMBER)
    HL_NAME_FIELDS(HL_NAME)
#undef HL_NUMBER
#undef HL_NAME
    return f;
}

std::set<std::string> changedFields(const TColorSpace& before, const TColorSpace& after) {
    const Fields a = fieldsOf(before);
    const Fields b = fieldsOf(after);
    std::set<std::string> changed;
    for (const auto& [name, value] : a) {
        if (b.at(name) != value) {
            changed.insert(name);
        }
    }
    return changed;
}

// A record whose every field holds its own odd value, so any write shows.
TColorSpace sentinelRecord() {
    TColorSpace cs;
    int n = 7;
#define HL_SENTINEL(name) cs.name = static_cast<decltype(cs.name)>(1000 + 37 * n++);
#define HL_SENTINEL_NAME(name) cs.name = "?";
    HL_NUMERIC_FIELDS(HL_SENTINEL)
    HL_NAME_FIELDS(HL_SENTINEL_NAME)
#undef HL_SENTINEL
#undef HL_SENTINEL_NAME
    cs.R = 200;
    cs.G = 150;
    cs.B = 120;
    return cs;
}

const std::vector<std::string> kGeneric = {"CH4",      "CH4REL",          "CH5",
                                           "HUE",      "SATURATION",      "LUMINANCE",
                                           "NAME_HUE", "NAME_SATURATION", "NAME_LUMINANCE",
                                           "NAME_CH4", "NAME_CH5",        "NAME_COLORSPACE"};
const std::vector<std::string> kFirstThree = {"CH1",       "CH2",       "CH3",
                                              "NAME_CH1",  "NAME_CH2",  "NAME_CH3",
                                              "HSKIN_MIN", "HSKIN_MAX", "NAME_COLORSPACE"};

std::set<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::set<std::string> s;
    for (const auto& p : parts) {
        s.insert(p.begin(), p.end());
    }
    return s;
}

struct Operation {
    const char* name;
    std::function<void(TColorSpace&)> run;
    std::set<std::string> mayWrite;
    std::set<std::string> mustWrite;
};

// Each operation writes only its own fields; the other model's fields keep their values.
TEST(ColourRecord, EachOperationWritesOnlyItsOwnFields) {
    const std::vector<std::string> rec709Polar = {"REC709_C", "REC709_CREL", "REC709_H"};
    const std::vector<std::string> rec709 = {"REC709_Y", "REC709_CB", "REC709_CR"};
    const std::vector<std::string> xyz = {"LAB_X", "LAB_Y", "LAB_Z", "NAME_COLORSPACE"};
    const std::vector<std::string> lab = {"LAB_L", "LAB_A", "LAB_B"};
    const std::vector<std::string> labPolar = {"LAB_C", "LAB_CREL", "LAB_S", "LAB_SREL",
                                               "LAB_H", "LAB_AS",   "LAB_BS"};
    const std::vector<Operation> operations = {
        {"CALCRGBTOYCBCR", [](TColorSpace& c) { c.CALCRGBTOYCBCR(); }, join({rec709, kFirstThree}),
         join({rec709, kFirstThree})},
        {"CALCYCBCRTOYCH", [](TColorSpace& c) { c.CALCYCBCRTOYCH(); },
         join({rec709Polar, kGeneric}), join({rec709Polar, kGeneric})},
        {"CALCRGBTOYCH", [](TColorSpace& c) { c.CALCRGBTOYCH(); },
         join({rec709, rec709Polar, kFirstThree, kGeneric}),
         join({rec709, rec709Polar, kFirstThree, kGeneric})},
        {"CALCYCHTOYCBCR",
         [](TColorSpace& c) { c.CALCYCHTOYCBCR(); },
         {"REC709_CB", "REC709_CR", "CH2", "CH3"},
         {"REC709_CB", "REC709_CR", "CH2", "CH3"}},
        {"CALCRGBTOXYZ", [](TColorSpace& c) { c.CALCRGBTOXYZ(); }, join({xyz}), join({xyz})},
        {"CALCXYZTOLAB", [](TColorSpace& c) { c.CALCXYZTOLAB(); }, join({lab, kFirstThree}),
         join({lab, kFirstThree})},
        {"CALCLABTOLCH", [](TColorSpace& c) { c.CALCLABTOLCH(); }, join({labPolar, kGeneric}),
         join({labPolar, kGeneric})},
        {"CALCRGBTOLCH", [](TColorSpace& c) { c.CALCRGBTOLCH(); },
         join({xyz, lab, labPolar, kFirstThree, kGeneric}),
         join({xyz, lab, labPolar, kFirstThree, kGeneric})},
        {"CALCRGBTOLSH", [](TColorSpace& c) { c.CALCRGBTOLSH(); },
         join({xyz, lab, labPolar, kFirstThree, kGeneric}),
         join({xyz, lab, labPolar, kFirstThree, kGeneric})},
        {"CALCLCHANDYCH", [](TColorSpace& c) { c.CALCLCHANDYCH(); },
         join({rec709, rec709Polar, xyz, lab, labPolar, kFirstThree, kGeneric}),
         join({rec709, rec709Polar, xyz, lab, labPolar, kFirstThree, kGeneric})},
        {"CALCLCHTOLAB",
         [](TColorSpace& c) { c.CALCLCHTOLAB(); },
         {"LAB_A", "LAB_B", "CH2", "CH3"},
         {"LAB_A", "LAB_B", "CH2", "CH3"}},
        {"ROTATIONTRANSCH23",
         [](TColorSpace& c) { c.ROTATIONTRANSCH23(30); },
         {"CH2", "CH3"},
         {"CH2", "CH3"}},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        const TColorSpace before = sentinelRecord();
        TColorSpace after = before;
        op.run(after);
        const std::set<std::string> changed = changedFields(before, after);
        for (const std::string& field : changed) {
            EXPECT_TRUE(op.mayWrite.count(field)) << field << " written";
        }
        for (const std::string& field : op.mustWrite) {
            EXPECT_TRUE(changed.count(field)) << field << " not written";
        }
    }
}

// The skin-tone limits of the active model come from the record's own per-model limits.
TEST(ColourRecord, ForwardStepsCopyTheSkinLimitsOfTheirModel) {
    TColorSpace cs = sentinelRecord();
    cs.CALCRGBTOYCBCR();
    EXPECT_EQ(cs.HSKIN_MIN, cs.REC709_HSKIN_MIN);
    EXPECT_EQ(cs.HSKIN_MAX, cs.REC709_HSKIN_MAX);
    cs.CALCXYZTOLAB();
    EXPECT_EQ(cs.HSKIN_MIN, cs.LAB_HSKIN_MIN);
    EXPECT_EQ(cs.HSKIN_MAX, cs.LAB_HSKIN_MAX);
}

struct NameCase {
    const char* conversion;
    std::function<void(TColorSpace&)> run;
    const char *ch1, *ch2, *ch3, *ch4, *ch5, *luminance, *saturation, *hue, *colourSpace;
    int skinMin, skinMax;
};

TEST(ColourRecord, NamesAndSkinLimitsAfterEachConversion) {
    const std::vector<NameCase> cases = {
        {"CALCRGBTOYCH", [](TColorSpace& c) { c.CALCRGBTOYCH(); },
         "Y: ", "Cb:", "Cr:", "C: ", "H: ", "Y: ", "C: ", "H: ", "YCbCr / YCH, REC709", 113, 145},
        {"CALCRGBTOLCH", [](TColorSpace& c) { c.CALCRGBTOLCH(); }, "L: ", "a:", "b:", "C: ", "H: ",
         "L: ", "C: ", "H: ", "CIE-L*a*b* / CIE-L*C*H*, D65, 2deg", 38, 81},
        {"CALCRGBTOLSH", [](TColorSpace& c) { c.CALCRGBTOLSH(); }, "L: ", "as", "bs",
         "S: ", "H: ", "L: ", "S: ", "H: ", "CIE-L*a*b* / L*S*H*, D65, 2deg", 38, 81},
        {"CALCLCHANDYCH", [](TColorSpace& c) { c.CALCLCHANDYCH(); }, "L: ", "a:", "b:", "C: ",
         "H: ", "L: ", "C: ", "H: ", "CIE-L*a*b* / CIE-L*C*H*, D65, 2deg", 38, 81},
        {"CALCRGBTOYCBCR", [](TColorSpace& c) { c.CALCRGBTOYCBCR(); }, "Y: ", "Cb:", "Cr:", "", "",
         "", "", "", "YCbCr", 113, 145},
        {"CALCRGBTOXYZ+CALCXYZTOLAB",
         [](TColorSpace& c) {
             c.CALCRGBTOXYZ();
             c.CALCXYZTOLAB();
         },
         "L: ", "a:", "b:", "", "", "", "", "", "CIE-L*ab", 38, 81},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.conversion);
        TColorSpace fresh;
        fresh.LAB_HSKIN_MIN = 38;
        fresh.LAB_HSKIN_MAX = 81;
        fresh.REC709_HSKIN_MIN = 113;
        fresh.REC709_HSKIN_MAX = 145;
        fresh.R = 10;
        fresh.G = 200;
        fresh.B = 90;
        c.run(fresh);
        EXPECT_EQ(fresh.NAME_CH1, c.ch1);
        EXPECT_EQ(fresh.NAME_CH2, c.ch2);
        EXPECT_EQ(fresh.NAME_CH3, c.ch3);
        EXPECT_EQ(fresh.NAME_CH4, c.ch4);
        EXPECT_EQ(fresh.NAME_CH5, c.ch5);
        EXPECT_EQ(fresh.NAME_LUMINANCE, c.luminance);
        EXPECT_EQ(fresh.NAME_SATURATION, c.saturation);
        EXPECT_EQ(fresh.NAME_HUE, c.hue);
        EXPECT_EQ(fresh.NAME_COLORSPACE, c.colourSpace);
        EXPECT_EQ(fresh.HSKIN_MIN, c.skinMin);
        EXPECT_EQ(fresh.HSKIN_MAX, c.skinMax);
    }
}

// A negative component is written back as 0 and converts as 0; above 255 nothing is clipped.
TEST(ColourRecord, RgbConversionsClampNegativeComponentsOnly) {
    const std::vector<std::pair<const char*, std::function<void(TColorSpace&)>>> conversions = {
        {"CALCRGBTOYCH", [](TColorSpace& c) { c.CALCRGBTOYCH(); }},
        {"CALCRGBTOLCH", [](TColorSpace& c) { c.CALCRGBTOLCH(); }},
        {"CALCRGBTOLSH", [](TColorSpace& c) { c.CALCRGBTOLSH(); }},
    };
    const int inputs[][3] = {{-5, 80, 160}, {80, -5, 160}, {80, 160, -5}};
    for (const auto& [name, run] : conversions) {
        for (const auto& in : inputs) {
            SCOPED_TRACE(::testing::Message()
                         << name << " " << in[0] << "," << in[1] << "," << in[2]);
            TColorSpace negative;
            negative.R = in[0];
            negative.G = in[1];
            negative.B = in[2];
            run(negative);
            TColorSpace zero;
            zero.R = std::max(in[0], 0);
            zero.G = std::max(in[1], 0);
            zero.B = std::max(in[2], 0);
            run(zero);
            EXPECT_EQ(fieldsOf(negative), fieldsOf(zero));
        }
        TColorSpace bright;
        bright.R = bright.G = bright.B = 300;
        run(bright);
        EXPECT_EQ(bright.R, 300);
        EXPECT_GT(bright.CH1, 100.0);
    }
}

TEST(ColourRecord, FreshRecordIsZeroAndInitGivesBlackInModelZero) {
    const TColorSpace fresh;
    for (const auto& [name, value] : fieldsOf(fresh)) {
        EXPECT_TRUE(value == "0" || value == "''") << name << " = " << value;
    }

    TColorSpace cs = sentinelRecord();
    cs.INIT();
    EXPECT_EQ(cs.R, 0);
    EXPECT_EQ(cs.G, 0);
    EXPECT_EQ(cs.B, 0);
    EXPECT_EQ(cs.REC709_Y, 0);
    EXPECT_EQ(cs.REC709_H, -1);
    EXPECT_EQ(cs.LAB_L, 0);
    EXPECT_EQ(cs.LAB_X, 0);
    EXPECT_EQ(cs.LAB_H, -1);  // the CIE fields hold black too
    EXPECT_EQ(cs.LAB_S, 0);
    EXPECT_EQ(cs.CH1, 0);
    EXPECT_EQ(cs.CH5, -1);
    EXPECT_EQ(cs.NAME_COLORSPACE, "YCbCr / YCH, REC709");
    EXPECT_EQ(cs.NAME_CH2, "Cb:");
    EXPECT_EQ(cs.LAB_HSKIN_MIN, 38);
    EXPECT_EQ(cs.LAB_HSKIN_MAX, 81);
    EXPECT_EQ(cs.REC709_HSKIN_MIN, 113);
    EXPECT_EQ(cs.REC709_HSKIN_MAX, 145);
    EXPECT_EQ(cs.HSKIN_MIN, 113);
    EXPECT_EQ(cs.HSKIN_MAX, 145);
}

// Both models filled, the generic slots ending in model 1: the same as running the two
// conversions one after the other.
TEST(ColourRecord, CombinedConversionFillsBothModels) {
    TColorSpace both;
    both.INIT();
    both.R = 30;
    both.G = 140;
    both.B = 220;
    both.CALCLCHANDYCH();
    TColorSpace separate = both;
    separate.CALCRGBTOYCH();
    separate.CALCRGBTOLCH();
    EXPECT_EQ(fieldsOf(both), fieldsOf(separate));
}

TEST(ColourRecord, InversePolarStepsRecoverTheChromaPair) {
    TColorSpace cs;
    cs.R = 200;
    cs.G = 150;
    cs.B = 120;
    cs.CALCRGBTOYCH();
    const double cb = cs.REC709_CB;
    const double cr = cs.REC709_CR;
    // The vectorscope sets C in levels; the inverse step works in that unit.
    cs.REC709_C = cs.CH4;
    cs.REC709_CB = cs.REC709_CR = 0;
    cs.CALCYCHTOYCBCR();
    EXPECT_NEAR(cs.REC709_CB, cb, 1e-9);
    EXPECT_NEAR(cs.REC709_CR, cr, 1e-9);
    EXPECT_EQ(cs.CH2, cs.REC709_CB);
    EXPECT_EQ(cs.CH3, cs.REC709_CR);

    cs.CALCRGBTOLCH();
    const double a = cs.LAB_A;
    const double b = cs.LAB_B;
    cs.LAB_A = cs.LAB_B = 0;
    cs.CALCLCHTOLAB();
    EXPECT_NEAR(cs.LAB_A, a, 1e-9);
    EXPECT_NEAR(cs.LAB_B, b, 1e-9);
    EXPECT_EQ(cs.CH2, cs.LAB_A);
    EXPECT_EQ(cs.CH3, cs.LAB_B);

    TColorSpace polar;
    polar.REC709_C = 100;
    polar.REC709_H = 30;
    polar.CALCYCHTOYCBCR();
    EXPECT_NEAR(polar.REC709_CB, 50 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(polar.REC709_CR, 50, 1e-9);
}

TEST(ColourRecord, RotationTurnsTheChromaPointClockwise) {
    struct Case {
        double ch2, ch3, angle, expect2, expect3;
    };
    const Case cases[] = {{1, 0, 90, 0, -1},
                          {1, 0, 360, 1, 0},
                          {0, 1, 90, 1, 0},
                          {1, 0, -90, 0, 1},
                          {3, 4, 0, 3, 4},
                          {3, 4, 180, -3, -4},
                          {2, 0, 45, std::sqrt(2.0), -std::sqrt(2.0)}};
    for (const Case& c : cases) {
        TColorSpace cs;
        cs.CH2 = c.ch2;
        cs.CH3 = c.ch3;
        cs.ROTATIONTRANSCH23(c.angle);
        SCOPED_TRACE(::testing::Message() << c.ch2 << "," << c.ch3 << " by " << c.angle);
        EXPECT_NEAR(cs.CH2, c.expect2, 1e-12);
        EXPECT_NEAR(cs.CH3, c.expect3, 1e-12);
    }
}

TEST(ColourRecord, RotationLowersTheHueOfAConvertedColour) {
    TColorSpace cs;
    cs.R = 255;
    cs.CALCRGBTOLCH();  // hue about 40 degrees
    const double hue = cs.HUE;
    cs.ROTATIONTRANSCH23(30);
    EXPECT_NEAR(std::atan2(cs.CH3, cs.CH2) * 180 / std::numbers::pi, hue - 30, 1e-9);
    EXPECT_NEAR(std::hypot(cs.CH2, cs.CH3), cs.LAB_C, 1e-9);
}

TEST(ColourRecord, SaturationModelOverwritesTheLabPair) {
    TColorSpace cs;
    cs.R = 255;
    cs.CALCRGBTOLCH();
    EXPECT_NEAR(cs.LAB_A, 80.1, 0.05);
    EXPECT_NEAR(cs.LAB_B, 67.2, 0.05);
    cs.CALCRGBTOLSH();
    EXPECT_NEAR(cs.LAB_A, 68.3, 0.05);
    EXPECT_NEAR(cs.LAB_B, 57.3, 0.05);
    EXPECT_EQ(cs.CH2, cs.LAB_A);
    EXPECT_EQ(cs.CH3, cs.LAB_B);
    // Converting in model 1 again restores a*, b*.
    cs.CALCRGBTOLCH();
    EXPECT_NEAR(cs.LAB_A, 80.1, 0.05);
}

// Copies are independent values.
TEST(ColourRecord, CopiesShareNothing) {
    TColorSpace a;
    a.INIT();
    TColorSpace b = a;
    b.R = 255;
    b.CALCRGBTOLSH();
    EXPECT_EQ(a.R, 0);
    EXPECT_EQ(a.NAME_COLORSPACE, "YCbCr / YCH, REC709");
    EXPECT_EQ(a.CH1, 0);
}

}  // namespace
}  // namespace hueloupe
