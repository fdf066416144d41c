// The colours converted once: a repeat gives the very channels a conversion gives, as the signal
// and through each monitor's profile, and another model or another set of profiles forgets them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/colour/display_profile.h"
#include "core/model/converted_colours.h"
#include "core/model/display_values.h"
#include "support/colord_profile.h"

namespace hueloupe {
namespace {

using test::colordProfile;

// Unpacks a 0xRRGGBB value, so 0xC86432 gives red 200, green 100 and blue 50. The channels are
// left for a conversion to fill in.
ColourReading withComponents(std::uint32_t colour) {
    ColourReading cs;
    cs.red = static_cast<int>((colour >> 16) & 0xFF);
    cs.green = static_cast<int>((colour >> 8) & 0xFF);
    cs.blue = static_cast<int>(colour & 0xFF);
    return cs;
}

// Compares with no tolerance, since a kept result must equal a fresh conversion exactly. The
// checks don't stop at the first mismatch, so one run reports each channel that differs.
void expectSameChannels(const ColourReading& a, const ColourReading& b, const std::string& what) {
    EXPECT_EQ(a.channelLightness, b.channelLightness) << what;
    EXPECT_EQ(a.channelChromaX, b.channelChromaX) << what;
    EXPECT_EQ(a.channelChromaY, b.channelChromaY) << what;
    EXPECT_EQ(a.channelChroma, b.channelChroma) << what;
    EXPECT_EQ(a.channelChromaRelative, b.channelChromaRelative) << what;
    EXPECT_EQ(a.channelHue, b.channelHue) << what;
}

TEST(ConvertedColours, RepeatsGiveTheConversionsChannelsForEveryProfileAndModel) {
    const auto adobe = colordProfile("AdobeRGB1998.icc");
    const auto wide = colordProfile("WideGamutRGB.icc");
    // A null profile stands for the signal, so going on without one of these would repeat the
    // signal case and leave that profile untested.
    ASSERT_TRUE(adobe && wide);
    const DisplayProfile* profiles[] = {nullptr, adobe.get(), wide.get()};
    // The fixed seed gives the same colours on every run.
    std::mt19937 rng(7);
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < 300; ++i) {
        colours.push_back(rng() & 0xFFFFFFu);
    }
    for (const int model : {0, 1, 2}) {
        ConvertedColours cache(8);  // fewer slots than colours: evictions too
        // The second round asks for the same 900 pairs of colour and profile again, so both kept
        // and evicted entries have to agree with the direct conversion.
        for (int round = 0; round < 2; ++round) {
            for (const std::uint32_t colour : colours) {
                // With the profiles innermost, one colour is asked for three times in a row, and
                // an entry matched by colour alone would give the previous profile's channels.
                for (const DisplayProfile* profile : profiles) {
                    ColourReading cached = withComponents(colour);
                    cache.convert(cached, colour, static_cast<ColourModel>(model), profile, 1);
                    ColourReading direct = withComponents(colour);
                    convertPixel(direct, static_cast<ColourModel>(model), profile);
                    expectSameChannels(
                        cached, direct,
                        "model " + std::to_string(model) + " colour " + std::to_string(colour));
                }
            }
        }
    }
}

TEST(ConvertedColours, AnotherModelOrAnotherSetOfProfilesForgetsWhatWasConverted) {
    const auto adobe = colordProfile("AdobeRGB1998.icc");
    ASSERT_TRUE(adobe);
    ConvertedColours cache(10);
    const std::uint32_t colour = 0xC86432;
    ColourReading cs = withComponents(colour);
    // The result is true when the colour had to be converted and false when a kept one answered.
    // Each expectation depends on the calls before it, so their order matters.
    EXPECT_TRUE(cache.convert(cs, colour, ColourModel::Lch, adobe.get(), 1))
        << "first time: converted whole";
    EXPECT_FALSE(cache.convert(cs, colour, ColourModel::Lch, adobe.get(), 1)) << "a repeat";
    EXPECT_TRUE(cache.convert(cs, colour, ColourModel::Lch, nullptr, 1))
        << "the signal is another colour";
    EXPECT_TRUE(cache.convert(cs, colour, ColourModel::Ych, adobe.get(), 1)) << "another model";
    EXPECT_FALSE(cache.convert(cs, colour, ColourModel::Ych, adobe.get(), 1));
    // Only the last argument differs from the call before, so that number alone must make the kept
    // colour unusable, even with the same profile pointer.
    EXPECT_TRUE(cache.convert(cs, colour, ColourModel::Ych, adobe.get(), 2))
        << "the monitors' profiles changed";
}

}  // namespace
}  // namespace hueloupe
