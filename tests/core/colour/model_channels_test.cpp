// The pure conversions of an 8-bit colour (Y'CbCr, L*a*b*, the channels of each model) against
// the colour record's conversions: the same values bit for bit, as the signal and through
// display profiles, and worked examples of the values themselves.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/colour/color_space.h"
#include "core/colour/colour_helpers.h"
#include "core/colour/display_profile.h"
#include "core/colour/model_channels.h"
#include "core/model/display_values.h"

namespace hueloupe {
namespace {

// The two tests that compare complete channel sets run once per entry. The step-by-step test
// further down does not use this list, since it calls the Y'CbCr and L*a*b* functions directly.
constexpr ColourModel kModels[] = {ColourModel::Ych, ColourModel::Lch, ColourModel::Lsh};

// Bit for bit: tells 0 from -0, which the readouts' rounding and the hue's quadrant test see.
::testing::AssertionResult sameBits(const char* what, double got, double expected) {
    // The == of doubles would take 0.0 and -0.0 as equal and a NaN as different from itself.
    // Comparing the 64-bit patterns does the opposite in both cases, so a NaN on both sides passes
    // only with the same bits.
    if (std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << what << ": " << testing::PrintToString(got)
                                         << " instead of " << testing::PrintToString(expected);
}

// Seven values are held against nine fields of the record, because lightness and hue each stand in
// it twice. The EXPECT checks carry on after a mismatch, so one failing colour reports every field
// that differs.
void expectChannelsOfRecord(const ModelChannels& c, const ColourReading& cs) {
    EXPECT_TRUE(sameBits("lightness", c.lightness, cs.channelLightness));
    EXPECT_TRUE(sameBits("luminance", c.lightness, cs.luminance));
    EXPECT_TRUE(sameBits("chromaX", c.chromaX, cs.channelChromaX));
    EXPECT_TRUE(sameBits("chromaY", c.chromaY, cs.channelChromaY));
    EXPECT_TRUE(sameBits("chroma", c.chroma, cs.channelChroma));
    EXPECT_TRUE(sameBits("chromaRelative", c.chromaRelative, cs.channelChromaRelative));
    EXPECT_TRUE(sameBits("hue", c.hue, cs.channelHue));
    EXPECT_TRUE(sameBits("hue slot", c.hue, cs.hue));
    EXPECT_TRUE(sameBits("saturation", c.saturation, cs.saturation));
}

// Random colours, every grey, the primaries and secondaries, the colours next to them and
// colours whose Cr or a* is exactly 0 (undefined hue), besides negative components (counted
// as 0) and components above 255 (not clipped).
std::vector<Rgb8> testColours() {
    std::vector<Rgb8> colours;
    // The fixed seed repeats the same colours on each run, so a failure can be reproduced. The
    // standard fixes the generator's numbers but not how the distribution maps them to 0..255, so
    // another standard library may draw other colours.
    std::mt19937 rng(20261220u);
    std::uniform_int_distribution<int> level(0, 255);
    for (int i = 0; i < 20000; ++i) {
        colours.push_back({level(rng), level(rng), level(rng)});
    }
    for (int v = 0; v <= 255; ++v) {
        colours.push_back({v, v, v});
    }
    // Four levels per component give 4 * 4 * 4 = 64 colours. Four of them are greys that the loop
    // above already added; the repeats cost a little time and change no result.
    for (const int r : {0, 1, 254, 255}) {
        for (const int g : {0, 1, 254, 255}) {
            for (const int b : {0, 1, 254, 255}) {
                colours.push_back({r, g, b});
            }
        }
    }
    colours.push_back({47, 0, 511});  // Cr = 511 * 47 - 47 * 511 = 0 exactly
    colours.push_back({-5, 80, 160});
    colours.push_back({80, 160, -1});
    colours.push_back({300, 300, 300});
    colours.push_back({256, 0, 1000});
    return colours;
}

TEST(ModelChannels, EqualTheRecordsConversionInEveryModel) {
    for (const ColourModel model : kModels) {
        for (const Rgb8 c : testColours()) {
            SCOPED_TRACE(testing::Message() << "model " << modelSlot(model) << " colour " << c.r
                                            << "," << c.g << "," << c.b);
            // A new record for each colour keeps results of the previous one out of the
            // comparison. The components are written after the reset and before the conversion,
            // which reads its input from the record itself.
            ColourReading cs;
            cs.reset();
            cs.red = c.r;
            cs.green = c.g;
            cs.blue = c.b;
            convertRgb(cs, model);
            expectChannelsOfRecord(channelsOf(c, model), cs);
        }
    }
}

TEST(ModelChannels, EqualTheRecordsConversionThroughDisplayProfiles) {
    std::vector<std::shared_ptr<const DisplayProfile>> profiles;
    // The profiles are read from the system's colour directory, so the test depends on these files
    // being installed. A profile that fails to load ends the test at the ASSERT, with the loader's
    // reason in the message, before any colour is compared.
    for (const char* name : {"AdobeRGB1998.icc", "WideGamutRGB.icc", "sRGB.icc"}) {
        std::string why;
        profiles.push_back(
            DisplayProfile::fromFile(std::string("/usr/share/color/icc/colord/") + name, why));
        ASSERT_NE(profiles.back(), nullptr) << name << ": " << why;
    }
    // A null profile is a valid argument for both convertPixel and channelsOf, and it must give
    // the same channels in both, as the real profiles do.
    profiles.push_back(nullptr);  // the signal
    const std::vector<Rgb8> colours = testColours();
    for (const auto& profile : profiles) {
        for (const ColourModel model : kModels) {
            // The list has 20000 + 256 + 64 + 5 = 20325 colours. Every seventh leaves 2904, which
            // are converted for four profile entries and three models, 34848 comparisons in all.
            for (std::size_t i = 0; i < colours.size(); i += 7) {
                Rgb8 c = colours[i];
                // A profile reads 8-bit values only.
                c = {std::min(c.r, 255), std::min(c.g, 255), std::min(c.b, 255)};
                SCOPED_TRACE(testing::Message()
                             << (profile ? profile->description() : std::string("signal"))
                             << " model " << modelSlot(model) << " colour " << c.r << "," << c.g
                             << "," << c.b);
                ColourReading cs;
                cs.reset();
                cs.red = c.r;
                cs.green = c.g;
                cs.blue = c.b;
                convertPixel(cs, model, profile.get());
                expectChannelsOfRecord(channelsOf(c, model, profile.get()), cs);
            }
        }
    }
}

// Follows one record through the conversion and compares each intermediate value with the pure
// function for that step, so a failure points at the step that went wrong and not just at the
// final channels.
TEST(ModelChannels, YcbcrAndLabEqualTheRecordsSteps) {
    for (const Rgb8 c : testColours()) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        ColourReading cs;
        cs.red = c.r;
        cs.green = c.g;
        cs.blue = c.b;
        cs.rgbToYch();
        const Ycbcr y = ycbcrOf(c);
        EXPECT_TRUE(sameBits("Y'", y.y, cs.rec709Y));
        EXPECT_TRUE(sameBits("Cb", y.cb, cs.rec709Cb));
        EXPECT_TRUE(sameBits("Cr", y.cr, cs.rec709Cr));
        const YcbcrPolar yp = polarOf(y);
        EXPECT_TRUE(sameBits("C", yp.chroma, cs.rec709Chroma));
        EXPECT_TRUE(sameBits("C relative", yp.chromaRelative, cs.rec709ChromaRelative));
        EXPECT_TRUE(sameBits("H", yp.hue, cs.rec709Hue));
        // Runs on the same record, from the red, green and blue still in it. The rec709 fields
        // have been compared by now, so nothing this call writes can affect those checks.
        cs.rgbToLsh();
        const Xyz x = xyzOf(c);
        EXPECT_TRUE(sameBits("X", x.x, cs.cieX));
        EXPECT_TRUE(sameBits("Y", x.y, cs.cieY));
        EXPECT_TRUE(sameBits("Z", x.z, cs.cieZ));
        const Lab lab = labOf(c);
        // Only L* is compared directly. The record's a* and b* have been replaced by the
        // saturation vector at this point, so lab.a and lab.b are checked through the chroma and
        // hue derived from them.
        EXPECT_TRUE(sameBits("L*", lab.l, cs.labL));
        const LabPolar lp = polarOf(lab);
        EXPECT_TRUE(sameBits("C*", lp.chroma, cs.labChroma));
        EXPECT_TRUE(sameBits("C* relative", lp.chromaRelative, cs.labChromaRelative));
        EXPECT_TRUE(sameBits("S", lp.saturation, cs.labSaturation));
        EXPECT_TRUE(sameBits("h", lp.hue, cs.labHue));
        // The vector is S turned to the hue angle. For the colour 200, 100, 50 with S = 73.49 and
        // h = 51.34 degrees, S cos h is 45.91, the chromaX of the Lsh row in the worked examples.
        const SaturationVector s = saturationVectorOf(lp);
        // The saturation model leaves its vector in a* and b*.
        EXPECT_TRUE(sameBits("S cos h", s.a, cs.labA));
        EXPECT_TRUE(sameBits("S sin h", s.b, cs.labB));
    }
}

struct Example {
    Rgb8 colour;
    ColourModel model;
    // The order must match the rows of the table below. What saturation repeats depends on the
    // model: the relative chroma in Ych (41.97), the chroma in Lch (58.12), while in Lsh all three
    // are equal (73.49).
    double lightness, chromaX, chromaY, chroma, chromaRelative, hue, saturation;
};

// Worked examples, to a hundredth: the readouts' colour 200, 100, 50 and pure red; a grey, whose
// Cb and Cr are exactly 0 (the undefined hue -1), and black, whose a* and b* are exactly 0.
TEST(ModelChannels, WorkedExamples) {
    // The columns can be checked against each other. In the first row the chroma is sqrt(37.25^2 +
    // 53.45^2) = 65.15 and the hue is the angle of (-37.25, 53.45), 124.87 degrees. The Lsh chroma
    // 73.49 is 100 * 58.12 / sqrt(58.12^2 + 53.63^2), from the Lch row's chroma and lightness.
    const Example examples[] = {
        {{200, 100, 50}, ColourModel::Ych, 46.14, -37.25, 53.45, 65.15, 41.97, 124.87, 41.97},
        {{255, 0, 0}, ColourModel::Ych, 21.26, -29.84, 130.31, 133.68, 86.12, 102.90, 86.12},
        {{200, 100, 50}, ColourModel::Lch, 53.63, 36.31, 45.38, 58.12, 43.05, 51.34, 58.12},
        {{200, 100, 50}, ColourModel::Lsh, 53.63, 45.91, 57.38, 73.49, 73.49, 51.34, 73.49},
        {{128, 128, 128}, ColourModel::Ych, 50.20, 0, 0, 0, 0, -1, 0},
        {{0, 0, 0}, ColourModel::Lsh, 0, 0, 0, 0, 0, -1, 0},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(testing::Message() << "model " << modelSlot(e.model) << " colour "
                                        << e.colour.r << "," << e.colour.g << "," << e.colour.b);
        const ModelChannels c = channelsOf(e.colour, e.model);
        // The table is rounded to two decimals, which puts it up to 0.005 off, so these checks
        // need a tolerance where the tests above compare bits.
        EXPECT_NEAR(c.lightness, e.lightness, 0.01);
        EXPECT_NEAR(c.chromaX, e.chromaX, 0.01);
        EXPECT_NEAR(c.chromaY, e.chromaY, 0.01);
        EXPECT_NEAR(c.chroma, e.chroma, 0.01);
        EXPECT_NEAR(c.chromaRelative, e.chromaRelative, 0.01);
        EXPECT_NEAR(c.hue, e.hue, 0.01);
        EXPECT_NEAR(c.saturation, e.saturation, 0.01);
    }
}

}  // namespace
}  // namespace hueloupe
