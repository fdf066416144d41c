// The readouts as one line for the clipboard: R G B, the hex colour, the model's values with one
// decimal and the colour difference. The expected figures are worked out by hand from the
// conversion formulas.
#include <gtest/gtest.h>

#include <string>

#include "core/sampling/readout_line.h"
#include "core/sampling/readout_view.h"

namespace hueloupe {
namespace {

ReadoutView showing(Rgb8 c) {
    return ReadoutView(c, true, std::nullopt);
}

TEST(ReadoutLine, ValuesOfEachModel) {
    const ReadoutView r = showing({200, 100, 50});
    // Y = (2126 * 200 + 7152 * 100 + 722 * 50) / 25500, Cb = -37.25 (halves to even), Cr = 53.45,
    // C = 100 * |(Cb, Cr)| / 255 / 0.60871, H = 90 - atan(Cb / Cr).
    EXPECT_EQ(readoutLine(r, ColourModel::Ych),
              "200 100 50  #C86432  Y46.1 Cb-37.2 Cr53.5 C42.0 H124.9");
    EXPECT_EQ(readoutLine(r, ColourModel::Lch),
              "200 100 50  #C86432  L*53.6 a*36.3 b*45.4 C*58.1 h51.3");
    EXPECT_EQ(readoutLine(r, ColourModel::Lsh),
              "200 100 50  #C86432  L*53.6 as45.9 bs57.4 S73.5 h51.3");
}

TEST(ReadoutLine, HexHasTwoUpperCaseDigitsPerComponent) {
    const std::string line = readoutLine(showing({0, 10, 255}), ColourModel::Ych);
    EXPECT_EQ(line.substr(0, 19), "0 10 255  #000AFF  ");
}

// A grey's chroma pair is zero up to the rounding of the CIE conversion: never "-0.0".
TEST(ReadoutLine, NoNegativeZero) {
    const std::string line = readoutLine(showing({128, 128, 128}), ColourModel::Lch);
    EXPECT_NE(line.find("a*0.0 b*0.0 C*0.0 "), std::string::npos) << line;
    EXPECT_EQ(line.find("-0.0"), std::string::npos) << line;
}

TEST(ReadoutLine, EndsWithTheDifferenceWhenThereIsOne) {
    const ReadoutView r({200, 100, 50}, true,
                        ColourDifference{3.25, 2, DifferenceReference::PointOne});
    EXPECT_EQ(readoutLine(r, ColourModel::Lch),
              "200 100 50  #C86432  L*53.6 a*36.3 b*45.4 C*58.1 h51.3  \u0394E00 3.2");
}

TEST(ReadoutLine, EmptyBeforeAnyColourWasShown) {
    EXPECT_EQ(readoutLine(ReadoutView{}, ColourModel::Ych), "");
}

}  // namespace
}  // namespace hueloupe
