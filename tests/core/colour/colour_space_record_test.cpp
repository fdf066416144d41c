// The colour record as a whole: the skin limits each conversion leaves, clamping, which fields each
// operation may write, reset, the inverse polar steps and the chroma rotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "core/colour/color_space.h"

namespace hueloupe {
namespace {

// An X-macro: each entry is expanded with the macro passed as X, so one list drives both the text
// snapshot in fieldsOf and the filling in sentinelRecord. A field of ColourReading left out here
// is neither compared nor given a marker value, so a stray write to it would go unnoticed.
#define HL_NUMERIC_FIELDS(X) \
    X(red)                   \
    X(green)                 \
    X(blue)                  \
    X(rec709Y)               \
    X(rec709Cb)              \
    X(rec709Cr)              \
    X(rec709Chroma)          \
    X(rec709ChromaRelative)  \
    X(rec709Hue)             \
    X(cieX)                  \
    X(cieY)                  \
    X(cieZ)                  \
    X(labL)                  \
    X(labA)                  \
    X(labB)                  \
    X(labSaturationA)        \
    X(labSaturationB)        \
    X(channelLightness)      \
    X(channelChromaX)        \
    X(channelChromaY)        \
    X(channelChroma)         \
    X(channelChromaRelative) \
    X(channelHue)            \
    X(labChroma)             \
    X(labSaturation)         \
    X(labChromaRelative)     \
    X(labSaturationRelative) \
    X(labHue)                \
    X(hue)                   \
    X(saturation)            \
    X(luminance)

using Fields = std::map<std::string, std::string>;

// Every field as text, so records can be compared field by field.
Fields fieldsOf(const ColourReading& cs) {
    Fields f;
    char buffer[64];
// Seventeen significant digits reproduce a double exactly, so equal text means an equal value; the
// sign of zero shows too, as "-0" differs from "0". The buffer is reused by each expansion, which
// works because the map stores its own string copy. Integer fields pass through double to fit the
// one format.
#define HL_NUMBER(name)                                                          \
    std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(cs.name)); \
    f[#name] = buffer;
    HL_NUMERIC_FIELDS(HL_NUMBER)
#undef HL_NUMBER
    return f;
}

// Both maps come from the same field list and so have the same keys, which is why at() cannot
// throw. A field rewritten with the value it already held does not count as changed.
std::set<std::string> changedFields(const ColourReading& before, const ColourReading& after) {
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
ColourReading sentinelRecord() {
    ColourReading cs;
    int n = 7;
// n rises from 7 with each field, so red gets 1259, green 1296 and the last entry, luminance,
// 2369: no two fields share a value. The cast keeps each field's own type.
#define HL_SENTINEL(name) cs.name = static_cast<decltype(cs.name)>(1000 + 37 * n++);
    HL_NUMERIC_FIELDS(HL_SENTINEL)
#undef HL_SENTINEL
    cs.red = 200;
    cs.green = 150;
    cs.blue = 120;
    return cs;
}

// The generic slots a polar step fills (ycbcrToYch, labToLch); the inverse steps leave them alone.
const std::vector<std::string> kGeneric = {
    "channelChroma", "channelChromaRelative", "channelHue", "hue", "saturation", "luminance"};
// The generic slots filled one step earlier, by rgbToYcbcr and xyzToLab, when the rectangular
// values are known.
const std::vector<std::string> kFirstThree = {"channelLightness", "channelChromaX",
                                              "channelChromaY"};

// Union of the lists; a name given twice is kept once.
std::set<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::set<std::string> s;
    for (const auto& p : parts) {
        s.insert(p.begin(), p.end());
    }
    return s;
}

// mayWrite is the upper bound on the changed fields and mustWrite the lower one. Where a row gives
// the same set for both, the operation must change exactly those fields.
struct Operation {
    const char* name;
    std::function<void(ColourReading&)> run;
    std::set<std::string> mayWrite;
    std::set<std::string> mustWrite;
};

// Each operation writes only its own fields; the other model's fields keep their values.
TEST(ColourRecord, EachOperationWritesOnlyItsOwnFields) {
    const std::vector<std::string> rec709Polar = {"rec709Chroma", "rec709ChromaRelative",
                                                  "rec709Hue"};
    const std::vector<std::string> rec709 = {"rec709Y", "rec709Cb", "rec709Cr"};
    const std::vector<std::string> xyz = {"cieX", "cieY", "cieZ"};
    const std::vector<std::string> lab = {"labL", "labA", "labB"};
    const std::vector<std::string> labPolar = {
        "labChroma", "labChromaRelative", "labSaturation", "labSaturationRelative",
        "labHue",    "labSaturationA",    "labSaturationB"};
    // No row lists red, green or blue, so a conversion that altered an input already in range
    // would fail. The composite conversions list the union of the fields of their steps.
    const std::vector<Operation> operations = {
        {"rgbToYcbcr", [](ColourReading& c) { c.rgbToYcbcr(); }, join({rec709, kFirstThree}),
         join({rec709, kFirstThree})},
        {"ycbcrToYch", [](ColourReading& c) { c.ycbcrToYch(); }, join({rec709Polar, kGeneric}),
         join({rec709Polar, kGeneric})},
        {"rgbToYch", [](ColourReading& c) { c.rgbToYch(); },
         join({rec709, rec709Polar, kFirstThree, kGeneric}),
         join({rec709, rec709Polar, kFirstThree, kGeneric})},
        {"ychToYcbcr",
         [](ColourReading& c) { c.ychToYcbcr(); },
         {"rec709Cb", "rec709Cr", "channelChromaX", "channelChromaY"},
         {"rec709Cb", "rec709Cr", "channelChromaX", "channelChromaY"}},
        {"rgbToXyz", [](ColourReading& c) { c.rgbToXyz(); }, join({xyz}), join({xyz})},
        {"xyzToLab", [](ColourReading& c) { c.xyzToLab(); }, join({lab, kFirstThree}),
         join({lab, kFirstThree})},
        {"labToLch", [](ColourReading& c) { c.labToLch(); }, join({labPolar, kGeneric}),
         join({labPolar, kGeneric})},
        {"rgbToLch", [](ColourReading& c) { c.rgbToLch(); },
         join({xyz, lab, labPolar, kFirstThree, kGeneric}),
         join({xyz, lab, labPolar, kFirstThree, kGeneric})},
        {"rgbToLsh", [](ColourReading& c) { c.rgbToLsh(); },
         join({xyz, lab, labPolar, kFirstThree, kGeneric}),
         join({xyz, lab, labPolar, kFirstThree, kGeneric})},
        {"rgbToLchAndYch", [](ColourReading& c) { c.rgbToLchAndYch(); },
         join({rec709, rec709Polar, xyz, lab, labPolar, kFirstThree, kGeneric}),
         join({rec709, rec709Polar, xyz, lab, labPolar, kFirstThree, kGeneric})},
        {"lchToLab",
         [](ColourReading& c) { c.lchToLab(); },
         {"labA", "labB", "channelChromaX", "channelChromaY"},
         {"labA", "labB", "channelChromaX", "channelChromaY"}},
        {"rotateChromaChannels",
         [](ColourReading& c) { c.rotateChromaChannels(30); },
         {"channelChromaX", "channelChromaY"},
         {"channelChromaX", "channelChromaY"}},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        // A new sentinel record for each operation keeps one row's output out of the next. Steps
        // such as xyzToLab therefore run on marker values (cieX is 1592) rather than on a real
        // colour; only which fields change matters here.
        const ColourReading before = sentinelRecord();
        ColourReading after = before;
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

// A negative component is written back as 0 and converts as 0; above 255 nothing is clipped.
TEST(ColourRecord, RgbConversionsClampNegativeComponentsOnly) {
    const std::vector<std::pair<const char*, std::function<void(ColourReading&)>>> conversions = {
        {"rgbToYch", [](ColourReading& c) { c.rgbToYch(); }},
        {"rgbToLch", [](ColourReading& c) { c.rgbToLch(); }},
        {"rgbToLsh", [](ColourReading& c) { c.rgbToLsh(); }},
    };
    // The negative value takes each position in turn, so a clamp missing from one component is
    // caught.
    const int inputs[][3] = {{-5, 80, 160}, {80, -5, 160}, {80, 160, -5}};
    for (const auto& [name, run] : conversions) {
        for (const auto& in : inputs) {
            SCOPED_TRACE(::testing::Message()
                         << name << " " << in[0] << "," << in[1] << "," << in[2]);
            ColourReading negative;
            negative.red = in[0];
            negative.green = in[1];
            negative.blue = in[2];
            run(negative);
            ColourReading zero;
            zero.red = std::max(in[0], 0);
            zero.green = std::max(in[1], 0);
            zero.blue = std::max(in[2], 0);
            run(zero);
            // The comparison includes red, green and blue, so it checks the write-back of 0 as
            // well as the converted values.
            EXPECT_EQ(fieldsOf(negative), fieldsOf(zero));
        }
        ColourReading bright;
        // A grey of 300 has a Rec. 709 luma of 100 * 300 / 255, about 117.6; clipping at 255 would
        // leave it at 100.
        bright.red = bright.green = bright.blue = 300;
        run(bright);
        EXPECT_EQ(bright.red, 300);
        EXPECT_GT(bright.channelLightness, 100.0);
    }
}

TEST(ColourRecord, FreshRecordIsZeroAndInitGivesBlackInModelZero) {
    const ColourReading fresh;
    for (const auto& [name, value] : fieldsOf(fresh)) {
        // A fresh record has hue 0, not the -1 that marks an undefined hue; that appears only
        // after reset or a conversion.
        EXPECT_EQ(value, "0") << name;
    }

    // Starting from marker values shows that reset overwrites old contents, which a fresh record
    // could not show.
    ColourReading cs = sentinelRecord();
    cs.reset();
    EXPECT_EQ(cs.red, 0);
    EXPECT_EQ(cs.green, 0);
    EXPECT_EQ(cs.blue, 0);
    EXPECT_EQ(cs.rec709Y, 0);
    EXPECT_EQ(cs.rec709Hue, -1);
    EXPECT_EQ(cs.labL, 0);
    EXPECT_EQ(cs.cieX, 0);
    EXPECT_EQ(cs.labHue, -1);  // the CIE fields hold black too
    EXPECT_EQ(cs.labSaturation, 0);
    EXPECT_EQ(cs.channelLightness, 0);
    EXPECT_EQ(cs.channelHue, -1);
}

// Both models filled, the generic slots ending in model 1: the same as running the two
// conversions one after the other.
TEST(ColourRecord, CombinedConversionFillsBothModels) {
    ColourReading both;
    both.reset();
    both.red = 30;
    both.green = 140;
    both.blue = 220;
    both.rgbToLchAndYch();
    // The copy supplies the same RGB, and both conversions then run again from it. Their order
    // matters: rgbToLch must come last, or the generic slots would hold the Rec. 709 values.
    ColourReading separate = both;
    separate.rgbToYch();
    separate.rgbToLch();
    EXPECT_EQ(fieldsOf(both), fieldsOf(separate));
}

TEST(ColourRecord, InversePolarStepsRecoverTheChromaPair) {
    ColourReading cs;
    cs.red = 200;
    cs.green = 150;
    cs.blue = 120;
    cs.rgbToYch();
    const double cb = cs.rec709Cb;
    const double cr = cs.rec709Cr;
    // The vectorscope sets C in levels; the inverse step works in that unit.
    cs.rec709Chroma = cs.channelChroma;
    // Clearing the pair proves it is rebuilt from chroma and hue: about 34.3 levels at 128 degrees
    // must give back about -21.2 and 27.0.
    cs.rec709Cb = cs.rec709Cr = 0;
    cs.ychToYcbcr();
    EXPECT_NEAR(cs.rec709Cb, cb, 1e-9);
    EXPECT_NEAR(cs.rec709Cr, cr, 1e-9);
    EXPECT_EQ(cs.channelChromaX, cs.rec709Cb);
    EXPECT_EQ(cs.channelChromaY, cs.rec709Cr);

    // The CIE side needs no change of unit, because labChroma and the generic chroma are the same
    // number.
    cs.rgbToLch();
    const double a = cs.labA;
    const double b = cs.labB;
    cs.labA = cs.labB = 0;
    cs.lchToLab();
    EXPECT_NEAR(cs.labA, a, 1e-9);
    EXPECT_NEAR(cs.labB, b, 1e-9);
    EXPECT_EQ(cs.channelChromaX, cs.labA);
    EXPECT_EQ(cs.channelChromaY, cs.labB);

    // A round trip would also pass if both directions shared a wrong angle convention, so this
    // fixes it by hand: 100 at 30 degrees is 86.6 along Cb and 50 along Cr.
    ColourReading polar;
    polar.rec709Chroma = 100;
    polar.rec709Hue = 30;
    polar.ychToYcbcr();
    EXPECT_NEAR(polar.rec709Cb, 50 * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(polar.rec709Cr, 50, 1e-9);
}

TEST(ColourRecord, RotationTurnsTheChromaPointClockwise) {
    struct Case {
        double ch2, ch3, angle, expect2, expect3;
    };
    // The expected values follow x' = x cos + y sin and y' = y cos - x sin. The 45 degree case
    // also shows that y' needs the old x: using the already rotated x, sqrt(2), would give -1
    // instead of -sqrt(2).
    const Case cases[] = {{1, 0, 90, 0, -1},
                          {1, 0, 360, 1, 0},
                          {0, 1, 90, 1, 0},
                          {1, 0, -90, 0, 1},
                          {3, 4, 0, 3, 4},
                          {3, 4, 180, -3, -4},
                          {2, 0, 45, std::sqrt(2.0), -std::sqrt(2.0)}};
    for (const Case& c : cases) {
        ColourReading cs;
        cs.channelChromaX = c.ch2;
        cs.channelChromaY = c.ch3;
        cs.rotateChromaChannels(c.angle);
        SCOPED_TRACE(::testing::Message() << c.ch2 << "," << c.ch3 << " by " << c.angle);
        EXPECT_NEAR(cs.channelChromaX, c.expect2, 1e-12);
        EXPECT_NEAR(cs.channelChromaY, c.expect3, 1e-12);
    }
}

TEST(ColourRecord, RotationLowersTheHueOfAConvertedColour) {
    ColourReading cs;
    cs.red = 255;
    cs.rgbToLch();  // hue about 40 degrees
    const double hue = cs.hue;
    cs.rotateChromaChannels(30);
    // Rotation leaves the hue field as it was, so the new angle is measured from the pair. Red
    // goes from about 40 to 10 degrees, which stays within the range of atan2 and needs no wrap by
    // 360.
    EXPECT_NEAR(std::atan2(cs.channelChromaY, cs.channelChromaX) * 180 / std::numbers::pi, hue - 30,
                1e-9);
    EXPECT_NEAR(std::hypot(cs.channelChromaX, cs.channelChromaY), cs.labChroma, 1e-9);
}

TEST(ColourRecord, SaturationModelOverwritesTheLabPair) {
    ColourReading cs;
    cs.red = 255;
    cs.rgbToLch();
    EXPECT_NEAR(cs.labA, 80.1, 0.05);
    EXPECT_NEAR(cs.labB, 67.2, 0.05);
    cs.rgbToLsh();
    // The pair now has the length of the saturation, 89.1, instead of the chroma, 105, at the same
    // hue of 40 degrees: 89.1 * cos 40 = 68.3 and 89.1 * sin 40 = 57.3.
    EXPECT_NEAR(cs.labA, 68.3, 0.05);
    EXPECT_NEAR(cs.labB, 57.3, 0.05);
    EXPECT_EQ(cs.channelChromaX, cs.labA);
    EXPECT_EQ(cs.channelChromaY, cs.labB);
    // Converting in model 1 again restores a*, b*.
    cs.rgbToLch();
    // The recovery works because the conversion starts again from red, green and blue. Calling
    // labToLch alone would take the saturation vector for a*, b*.
    EXPECT_NEAR(cs.labA, 80.1, 0.05);
}

// Copies are independent values.
TEST(ColourRecord, CopiesShareNothing) {
    ColourReading a;
    a.reset();
    ColourReading b = a;
    b.red = 255;
    // Converting the copy changes its lightness and hue as well as red, so storage shared with the
    // first record would show in the checks below.
    b.rgbToLsh();
    EXPECT_EQ(a.red, 0);
    EXPECT_EQ(a.labHue, -1);  // b holds the CIE hue of red
    EXPECT_EQ(a.channelLightness, 0);
}

}  // namespace
}  // namespace hueloupe
