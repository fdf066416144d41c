// Model dispatch, the hue scale of the strips and the chroma rotation.
#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/colour_helpers.h"

namespace hueloupe {
namespace {

TEST(ColourHelpers, ConvertRgbDispatchesOnTheModel) {
    struct Case {
        ColourModel model;
        void (ColourReading::*conversion)();
    };
    const Case cases[] = {{ColourModel::Ych, &ColourReading::rgbToYch},
                          {ColourModel::Lch, &ColourReading::rgbToLch},
                          {ColourModel::Lsh, &ColourReading::rgbToLsh}};
    for (const Case& c : cases) {
        ColourReading cs;
        cs.reset();
        cs.red = -5;
        cs.green = 40;
        cs.blue = 200;
        ColourReading expected = cs;
        convertRgb(cs, c.model);
        (expected.*c.conversion)();
        SCOPED_TRACE(modelSlot(c.model));
        EXPECT_EQ(cs.red, 0);
        // The models differ in each of these.
        EXPECT_EQ(cs.channelLightness, expected.channelLightness);
        EXPECT_EQ(cs.channelChromaX, expected.channelChromaX);
        EXPECT_EQ(cs.channelChroma, expected.channelChroma);
        EXPECT_EQ(cs.hue, expected.hue);
    }
}

TEST(ColourHelpers, Hue709MapsTheModelHueOntoTheStripScale) {
    // Red in model 0: hue about 103 degrees.
    EXPECT_NEAR(hueStripScale(ColourModel::Ych, 255, 0, 0), 182, 0.5);
    // Hue 90 gives three quarters of the scale, hue 270 a quarter (these colours lie within
    // a thousandth of a degree of those hues).
    EXPECT_NEAR(hueStripScale(ColourModel::Ych, 214, 0, 49), 255.0 * 3 / 4, 1e-3);
    EXPECT_NEAR(hueStripScale(ColourModel::Ych, 0, 214, 165), 255.0 / 4, 1e-3);
    // The undefined hue of black lies a little above the scale, in every model.
    for (const ColourModel model : {ColourModel::Ych, ColourModel::Lch, ColourModel::Lsh}) {
        EXPECT_DOUBLE_EQ(hueStripScale(model, 0, 0, 0), 255.0 + 255.0 / 360.0) << modelSlot(model);
    }
}

TEST(ColourHelpers, Hue709UsesTheHueOfTheRequestedModel) {
    const int colours[][3] = {{255, 0, 0}, {0, 0, 255}, {200, 150, 120}, {20, 240, 60}};
    for (const auto& c : colours) {
        for (const ColourModel model : {ColourModel::Ych, ColourModel::Lch, ColourModel::Lsh}) {
            ColourReading cs;
            cs.red = c[0];
            cs.green = c[1];
            cs.blue = c[2];
            convertRgb(cs, model);
            EXPECT_DOUBLE_EQ(hueStripScale(model, c[0], c[1], c[2]), 255.0 - 255.0 * cs.hue / 360.0)
                << modelSlot(model);
        }
    }
    // Red's hue differs between the two conventions: about 103 against 40 degrees.
    EXPECT_NEAR(hueStripScale(ColourModel::Lch, 255, 0, 0), 255.0 - 255.0 * 40.0 / 360.0, 0.1);
}

TEST(ColourHelpers, ChromaRotationTurnsClockwise) {
    EXPECT_NEAR(rotatedChromaX(90, 1, 0), 0, 1e-12);
    EXPECT_NEAR(rotatedChromaY(90, 1, 0), -1, 1e-12);
    EXPECT_EQ(rotatedChromaX(0, 3.5, -2.25), 3.5);
    EXPECT_EQ(rotatedChromaY(0, 3.5, -2.25), -2.25);
    // The same rotation as the record's own.
    for (double angle : {-135.0, 17.0, 90.0, 200.0, 360.0}) {
        ColourReading cs;
        cs.channelChromaX = 12.5;
        cs.channelChromaY = -40;
        cs.rotateChromaChannels(angle);
        EXPECT_DOUBLE_EQ(rotatedChromaX(angle, 12.5, -40), cs.channelChromaX) << angle;
        EXPECT_DOUBLE_EQ(rotatedChromaY(angle, 12.5, -40), cs.channelChromaY) << angle;
    }
}

}  // namespace
}  // namespace hueloupe
