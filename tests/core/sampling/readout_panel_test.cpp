// The value readout panel: rgbReadoutLabel and colourReadoutLabel texts, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "core/sampling/loupe.h"
#include "core/sampling/pass_test_support.h"
#include "core/sampling/readouts.h"
#include "core/sampling/sampling_pass.h"
#include "core/shell/shell.h"

namespace hueloupe {
namespace {

using test::SyntheticScreen;
using testsupport::setUpWindows;

// The readouts as the pass fills them: the two labels.
Readouts readoutsOf(Loupe& L) {
    return {L.ui.rgbReadoutLabel, L.ui.colourReadoutLabel};
}

struct ReadoutCase {
    int model;
    int r, g, b;
    const char* colourReadoutCaption;
};

class ReadoutTextTest : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(ReadoutTextTest, ColourReadoutShowsTheModelValues) {
    const ReadoutCase c = GetParam();
    Loupe L;
    L.st.views.colourModel = static_cast<ColourModel>(c.model);
    showReadouts(readoutsOf(L), L.st.views.colourModel, nullptr, c.r, c.g, c.b);
    EXPECT_EQ(L.ui.colourReadoutLabel.caption, c.colourReadoutCaption);
    EXPECT_EQ(L.ui.rgbReadoutLabel.caption, "R " + std::to_string(c.r) + "\nG " +
                                                std::to_string(c.g) + "\nB " + std::to_string(c.b));
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ReadoutTextTest,
    ::testing::Values(
        // Y 46.14, C 41.97, H 124.87, Cb -37.25, Cr 53.45
        ReadoutCase{0, 200, 100, 50, "Y: 46%\nC: 42%\nH: 125deg\nCb:-37\nCr: 53"},
        // Red: Y 21.26, C 86.1, H 103, Cb -29.8, Cr 130.3
        ReadoutCase{0, 255, 0, 0, "Y: 21%\nC: 86%\nH: 103deg\nCb:-30\nCr: 130"},
        // Black: the undefined hue -1; Cb = Cr = 0 count as non-negative.
        ReadoutCase{0, 0, 0, 0, "Y: 0%\nC: 0%\nH: -1deg\nCb: 0\nCr: 0"},
        // Cb = -0.117 rounds to 0 and takes the blank; Cr = 0.511 rounds to 1.
        ReadoutCase{0, 1, 0, 0, "Y: 0%\nC: 0%\nH: 103deg\nCb: 0\nCr: 1"},
        // L* 53.63, C* 58.12, h 51.34, a* 36.31, b* 45.38
        ReadoutCase{1, 200, 100, 50, "L: 54%\nC: 58%\nH: 51deg\na: 36\nb: 45"},
        // Blue: L* 32.3, C* 133.8, h 306.3, a* 79.2, b* -107.9
        ReadoutCase{1, 0, 0, 255, "L: 32%\nC: 134%\nH: 306deg\na: 79\nb:-108"},
        // L* 53.63, S 73.49, h 51.34, S cos h 45.91, S sin h 57.38
        ReadoutCase{2, 200, 100, 50, "L: 54%\nS: 73%\nH: 51deg\nas 46\nbs 57"}));

TEST(ReadoutText, FiguresRoundHalvesToEven) {
    struct Row {
        double value;
        const char* text;
    };
    for (const Row r : {Row{0.5, "0"}, Row{1.5, "2"}, Row{2.5, "2"}, Row{-2.5, "-2"},
                        Row{-3.5, "-4"}, Row{124.873, "125"}, Row{-0.4, "0"}, Row{-0.6, "-1"},
                        Row{-1, "-1"}, Row{1234567.5, "1234568"}}) {
        EXPECT_EQ(readoutFigure(r.value), r.text) << r.value;
    }
}

// The blank belongs to the one caption: shown again and again, the readout never gets two.
TEST(ReadoutText, RepeatedReadoutsKeepOneBlank) {
    Loupe L;
    for (int run = 0; run < 3; ++run) {
        showReadouts(readoutsOf(L), ColourModel::Ych, nullptr, 200, 100, 50);
        EXPECT_EQ(L.ui.colourReadoutLabel.caption, "Y: 46%\nC: 42%\nH: 125deg\nCb:-37\nCr: 53");
    }
    setUpWindows(L);
    const SyntheticScreen screen(16, 16, 200, 100, 50);
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(runSamplingPass(L, screen.image(), 8, 8));
        EXPECT_EQ(L.ui.colourReadoutLabel.caption, "Y: 46%\nC: 42%\nH: 125deg\nCb:-37\nCr: 53");
    }
}

// Every name of the readout is the model's, the chroma names included.
TEST(ReadoutText, ChromaNamesFollowTheModel) {
    Loupe L;
    showReadouts(readoutsOf(L), ColourModel::Lch, nullptr, 200, 100, 50);
    EXPECT_EQ(L.ui.colourReadoutLabel.caption, "L: 54%\nC: 58%\nH: 51deg\na: 36\nb: 45");

    setUpWindows(L);
    Shell(L).setColourModel(ColourModel::Lsh);
    ASSERT_TRUE(runSamplingPass(L, SyntheticScreen(16, 16, 200, 100, 50).image(), 8, 8));
    EXPECT_EQ(L.ui.colourReadoutLabel.caption, "L: 54%\nS: 73%\nH: 51deg\nas 46\nbs 57");
}

}  // namespace
}  // namespace hueloupe
