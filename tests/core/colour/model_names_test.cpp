// The names each colour model gives itself and its channels, byte for byte (the trailing blanks
// are part of the texts the views write), and the channels' symbols.
#include <gtest/gtest.h>

#include <string_view>

#include "core/colour/model_names.h"

namespace hueloupe {
namespace {

struct NamesCase {
    ColourModel model;
    // The underscore in model_ keeps the expected title apart from the enum value in model. The
    // views point at string literals, which live as long as the program.
    std::string_view model_, lightness, chromaX, chromaY, chroma, hue;
    ChannelSymbols symbols;
};

TEST(ModelNames, EachModelNamesItselfAndItsChannels) {
    const NamesCase cases[] = {
        {ColourModel::Ych,
         "YCbCr / YCH, REC709",
         "Y: ",
         "Cb:",
         "Cr:",
         "C: ",
         "H: ",
         {"Y", "Cb", "Cr", "C", "H"}},
        {ColourModel::Lch,
         "CIE-L*a*b* / CIE-L*C*H*, D65, 2deg",
         "L: ",
         "a:",
         "b:",
         "C: ",
         "H: ",
         {"L*", "a*", "b*", "C*", "h"}},
        {ColourModel::Lsh,
         "CIE-L*a*b* / L*S*H*, D65, 2deg",
         "L: ",
         "as",
         "bs",
         "S: ",
         "H: ",
         {"L*", "as", "bs", "S", "h"}},
    };
    // Lch and Lsh share the captions for lightness and hue, so swapped entries would show only in
    // the title, the two chroma axes and the chroma: "a:" against "as", "C: " against "S: ".
    for (const NamesCase& c : cases) {
        SCOPED_TRACE(modelSlot(c.model));
        const ModelNames& n = modelNames(c.model);
        EXPECT_EQ(n.model, c.model_);
        EXPECT_EQ(n.lightness, c.lightness);
        EXPECT_EQ(n.chromaX, c.chromaX);
        EXPECT_EQ(n.chromaY, c.chromaY);
        EXPECT_EQ(n.chroma, c.chroma);
        EXPECT_EQ(n.hue, c.hue);
        // The symbols are separate texts, not the captions with colon and blanks cut off: the
        // caption "L: " goes with the symbol "L*", and "H: " with "h" in the two L*a*b* models.
        EXPECT_EQ(n.symbols.lightness, c.symbols.lightness);
        EXPECT_EQ(n.symbols.chromaX, c.symbols.chromaX);
        EXPECT_EQ(n.symbols.chromaY, c.symbols.chromaY);
        EXPECT_EQ(n.symbols.chroma, c.symbols.chroma);
        EXPECT_EQ(n.symbols.hue, c.symbols.hue);
    }
}

}  // namespace
}  // namespace hueloupe
