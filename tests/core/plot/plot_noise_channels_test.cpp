// The table of the eight noise channels: every row names controls, colours and figures of its
// own, so no channel shows or switches another's.
#include <gtest/gtest.h>

#include <string>

#include "core/plot/noise_channels.h"

namespace hueloupe {
namespace {

using plot::kNoiseChannels;

// True when no two rows hold equal values of the field (member pointers have no order, so
// the rows are compared pairwise).
template <typename Equal>
bool allDistinct(Equal equal) {
    for (std::size_t i = 0; i < kNoiseChannels.size(); ++i) {
        for (std::size_t j = i + 1; j < kNoiseChannels.size(); ++j) {
            if (equal(kNoiseChannels[i], kNoiseChannels[j])) {
                return false;
            }
        }
    }
    return true;
}

template <typename Field>
bool distinct(Field field) {
    return allDistinct([field](const plot::NoiseChannel& a, const plot::NoiseChannel& b) {
        return a.*field == b.*field;
    });
}

bool distinctTexts(const char* const plot::NoiseChannel::*field) {
    return allDistinct([field](const plot::NoiseChannel& a, const plot::NoiseChannel& b) {
        return std::string(a.*field) == b.*field;
    });
}

TEST(NoiseChannels, EveryRowHasControlsColourAndFigureOfItsOwn) {
    EXPECT_TRUE(distinct(&plot::NoiseChannel::label));
    EXPECT_TRUE(distinct(&plot::NoiseChannel::colour));
    EXPECT_TRUE(distinct(&plot::NoiseChannel::figure));
    EXPECT_TRUE(distinct(&plot::NoiseChannel::barTop));
    EXPECT_TRUE(distinctTexts(&plot::NoiseChannel::labelName));
    EXPECT_TRUE(distinctTexts(&plot::NoiseChannel::dumpKey));
    EXPECT_TRUE(allDistinct([](const plot::NoiseChannel& a, const plot::NoiseChannel& b) {
        return a.samples.values == b.samples.values;
    }));
}

// Every row's caption starts with a model name or a fixed prefix, never both or neither; the
// hue slot alone has no sum of squares (its figure is the colour distance) and only luminance,
// red, green and blue keep a deviation histogram, on bars that do not overlap.
TEST(NoiseChannels, CaptionsSumsAndHistogramsFollowTheChannel) {
    int histogramColumnsUsed = 0;
    for (std::size_t i = 0; i < kNoiseChannels.size(); ++i) {
        const plot::NoiseChannel& ch = kNoiseChannels[i];
        EXPECT_NE(ch.modelName == nullptr, ch.captionPrefix == nullptr) << ch.labelName;
        EXPECT_EQ(ch.sumOfSquares == nullptr, i == plot::kNoiseHue) << ch.labelName;
        const bool histogram = i == plot::kNoiseLuma || i == plot::kNoiseRed ||
                               i == plot::kNoiseGreen || i == plot::kNoiseBlue;
        EXPECT_EQ(ch.histogram != nullptr, histogram) << ch.labelName;
        if (histogram) {
            ASSERT_LT(ch.histogramFrom, ch.histogramTo) << ch.labelName;
            ASSERT_LE(ch.histogramTo, 15) << ch.labelName;  // within one magnitude's 15 columns
            for (int x = ch.histogramFrom; x < ch.histogramTo; ++x) {
                EXPECT_EQ(histogramColumnsUsed & (1 << x), 0) << ch.labelName << " column " << x;
                histogramColumnsUsed |= 1 << x;
            }
        }
    }
}

}  // namespace
}  // namespace hueloupe
