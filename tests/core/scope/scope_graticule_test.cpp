// The vectorscope graticule: outline dots in their own colours at the truncated scope positions,
// rotation, background grey, the target lines and the rotation control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/colour/color_space.h"
#include "core/scope/graticule.h"
#include "scope_test_support.h"
#include "support/same_bitmap.h"

namespace hueloupe {
namespace {

using scope_test::blendOver;
using scope_test::isCubeEdgeColour;
using scope_test::isNearRed;
using scope_test::makeScope300;

// Lists matching pixels row by row from the top. The result is empty when nothing matches, so
// callers assert that it is not before looping, or their checks would pass without running.
std::vector<ScopePixel> nearRedPixels(const BgraBitmap& bmp) {
    std::vector<ScopePixel> found;
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            if (isNearRed(bmp.getPixel(x, y))) {
                found.push_back({x, y});
            }
        }
    }
    return found;
}

TEST(Graticule, RedOutlineDotEndsAtTheTruncatedScopePosition) {
    auto L = makeScope300();
    // 176 + Trunc(1.02 * -29.835) = 146, 150 - Trunc(1.02 * 130.305) = 18.
    EXPECT_EQ(gamutDotCorner(L->scope, scopeAxes(L->st.views.colourModel, L->ui), {255, 0, 0}),
              (ScopePixel{146, 18}));

    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    const BgraBitmap& bmp = L->scope.graticulePicture;
    EXPECT_TRUE(isNearRed(bmp.getPixel(145, 17)));
    EXPECT_TRUE(isNearRed(bmp.getPixel(146, 17)));
    EXPECT_TRUE(isNearRed(bmp.getPixel(145, 18)));
    // The red target line starts on the lower-right pixel of the red dot and blends over it.
    const BgraPixel corner = bmp.getPixel(146, 18);
    // White at alpha 96 over pure red leaves red at 255 and lifts green from 0 to 96, which proves
    // that the line was drawn after the dot.
    EXPECT_EQ(corner.red, 255);
    EXPECT_EQ(corner.green, 96);
    // Nothing of the outline lies beyond the red corner towards the top left.
    EXPECT_FALSE(isNearRed(bmp.getPixel(144, 16)));
    EXPECT_FALSE(isNearRed(bmp.getPixel(146, 16)));
}

// One drawing setup. The factor is the enlargement that belongs to the model, and the test needs
// it to work out the dot positions by itself.
struct OutlineCase {
    int model;
    int rotation;
    int height;  // overlay height: the scope height, width = height + 26, scale = height / 300
    double factor;
};

class GraticuleOutline : public ::testing::TestWithParam<OutlineCase> {};

// Every opaque outline pixel is covered by the 2 x 2 dot of its own colour, wherever the
// colour model, rotation and scale put that dot.
TEST_P(GraticuleOutline, EveryOutlinePixelLiesInTheDotOfItsOwnColour) {
    const OutlineCase c = GetParam();
    auto L = makeScope300();
    L->st.views.colourModel = static_cast<ColourModel>(c.model);
    L->ui.scopeRotationControl.position = c.rotation;
    // Width, height, centre row and scale are set together because the drawing reads them as
    // separate fields. For height 450 they are 476, 450, 225 and 1.5.
    L->scope.height = c.height;
    L->scope.width = c.height + 26;
    L->scope.centreRow = c.height / 2;
    L->scope.scale = c.height / 300.0;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    const BgraBitmap& bmp = L->scope.graticulePicture;
    ASSERT_EQ(bmp.width(), c.height + 26);
    ASSERT_EQ(bmp.height(), c.height);

    // The centre column is offset by the 26-pixel strip at the left: height 300 gives 176, height
    // 450 gives 251.
    const int cx = c.height / 2 + 26;
    const int cy = c.height / 2;
    // Counted so that the test cannot pass on a picture without an outline, where the loop would
    // check nothing.
    int outlinePixels = 0;
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            const BgraPixel p = bmp.getPixel(x, y);
            if (!isCubeEdgeColour(p)) {
                continue;  // background, or a target line blended over the picture
            }
            ++outlinePixels;
            // Works backwards from the picture: the pixel's own colour is converted, rotated and
            // scaled again, and must lead back to where the pixel was found.
            ColourReading cs;
            cs.red = p.red;
            cs.green = p.green;
            cs.blue = p.blue;
            if (c.model == 0) {
                cs.rgbToYch();
            } else if (c.model == 1) {
                cs.rgbToLch();
            } else {
                cs.rgbToLsh();
            }
            // Rotation comes after the conversion, which sets the chroma channels, and before the
            // scaling and truncation, so that rounding happens once, on the final offset.
            cs.rotateChromaChannels(c.rotation);
            const double k = c.height / 300.0;
            // The offset is truncated toward zero before the centre is added. For red at scale 1,
            // -30.43 becomes -30 and the column 146; rounding down would give 145.
            const int dotX = cx + static_cast<int>(c.factor * cs.channelChromaX * k);
            // Subtracted because rows count downwards while positive chroma Y points up.
            const int dotY = cy - static_cast<int>(c.factor * cs.channelChromaY * k);
            // A dot reaches one pixel left of and above its corner, hence the two accepted columns
            // and rows.
            EXPECT_TRUE((x == dotX || x == dotX - 1) && (y == dotY || y == dotY - 1))
                << "pixel (" << x << ", " << y << ") of colour " << int(p.red) << ","
                << int(p.green) << "," << int(p.blue) << " but its dot ends at (" << dotX << ", "
                << dotY << ")";
        }
    }
    // The hexagon is a closed ring of dots, hundreds of pixels long.
    EXPECT_GT(outlinePixels, 500);
}

// Each model is drawn upright and turned, and heights 450 and 420 bring in the scales 1.5 and 1.4,
// where an unscaled offset would miss the dot.
INSTANTIATE_TEST_SUITE_P(
    ModelsRotationsScales, GraticuleOutline,
    ::testing::Values(OutlineCase{0, 0, 300, 1.02}, OutlineCase{1, 0, 300, 1.12},
                      OutlineCase{2, 0, 300, 1.47}, OutlineCase{0, 90, 300, 1.02},
                      OutlineCase{1, 281, 300, 1.12}, OutlineCase{2, 200, 300, 1.47},
                      OutlineCase{0, 15, 450, 1.02}, OutlineCase{1, 0, 420, 1.12}));

TEST(Graticule, QuarterTurnMovesRedFromUpperLeftToTheRight) {
    auto L = makeScope300();
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    const auto upright = nearRedPixels(L->scope.graticulePicture);
    ASSERT_FALSE(upright.empty());
    for (const ScopePixel p : upright) {
        EXPECT_LT(p.x, 176);
        EXPECT_LT(p.y, 150);
    }

    // The handler stores the angle and redraws by itself, so no drawGraticule call is needed
    // before the picture is read.
    onScopeRotationChanging(L->scope, L->ui.scopeRotationControl, L->st.views.colourModel, 90);
    const auto turned = nearRedPixels(L->scope.graticulePicture);
    ASSERT_FALSE(turned.empty());
    for (const ScopePixel p : turned) {
        // Red (-30, 130) turns to about (130, 30): right of the centre, a little above it.
        EXPECT_GT(p.x, 176 + 100);
        EXPECT_LT(p.y, 150);
        EXPECT_GT(p.y, 150 - 60);
    }
}

// backColour is the raw value stored in the scope, and grey is what should show: 300 is 256 + 44
// and gives 44, and 256 wraps to 0.
struct BackgroundCase {
    int backColour;
    int grey;
};

class GraticuleBackground : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(GraticuleBackground, UsesTheLowEightBitsOfTheBackgroundColour) {
    auto L = makeScope300();
    L->scope.backgroundGrey = GetParam().backColour;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    const int g = GetParam().grey;
    const BgraPixel expected = BGRA(g, g, g, 255);
    // The 26-pixel strip left of the scope square holds nothing of the graticule.
    EXPECT_EQ(L->scope.graticulePicture.getPixel(0, 0), expected);
    // Column 25 is the last one of the strip, and (325, 299) is the bottom right corner of the
    // 326-pixel-wide picture, so the fill is checked out to its edges.
    EXPECT_EQ(L->scope.graticulePicture.getPixel(25, 299), expected);
    EXPECT_EQ(L->scope.graticulePicture.getPixel(325, 299), expected);
}

INSTANTIATE_TEST_SUITE_P(Greys, GraticuleBackground,
                         ::testing::Values(BackgroundCase{0, 0}, BackgroundCase{128, 128},
                                           BackgroundCase{255, 255}, BackgroundCase{256, 0},
                                           BackgroundCase{300, 44}));

TEST(Graticule, TargetLinesRunFromEachTargetToTheCentre) {
    // On the black background one line gives grey 96, as 255 * 96 / 255.
    const BgraPixel lineOverBlack = blendOver(BGRA(255, 255, 255, 96), BGRA(0, 0, 0));
    struct LinePixel {
        int model;
        int rotation;
        int x;
        int y;
    };
    // Midpoints of lines whose midpoint falls on a whole pixel: model 0 red (146, 18) and
    // magenta (278, 30), model 1 green (80, 58), and model 0 red turned by 90 (308, 120).
    for (const LinePixel c : {LinePixel{0, 0, 161, 84}, LinePixel{0, 0, 227, 90},
                              LinePixel{1, 0, 128, 104}, LinePixel{0, 90, 242, 135}}) {
        auto L = makeScope300();
        L->st.views.colourModel = static_cast<ColourModel>(c.model);
        L->ui.scopeRotationControl.position = c.rotation;
        drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
        EXPECT_EQ(L->scope.graticulePicture.getPixel(c.x, c.y), lineOverBlack)
            << "model " << c.model << " rotation " << c.rotation;
    }
}

TEST(Graticule, TargetLinesScaleWithTheOverlay) {
    auto L = makeScope300();
    // The size, centre row and scale must all be doubled together; the centre column then becomes
    // 300 + 26 = 326.
    L->scope.width = 626;
    L->scope.height = 600;
    L->scope.centreRow = 300;
    L->scope.scale = 2.0;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    // Magenta (100, 118) at 1.02 * 2: from (530, 60) to the centre (326, 300); a quarter of the
    // way along lies (479, 120), beyond where the unscaled line would end.
    EXPECT_EQ(L->scope.graticulePicture.getPixel(479, 120),
              blendOver(BGRA(255, 255, 255, 96), BGRA(0, 0, 0)));
}

// Each line has to include its end pixel at the centre; if one stopped short, the pixel would be
// darker than six blends make it.
TEST(Graticule, AllSixTargetLinesMeetOnTheCentrePixel) {
    auto L = makeScope300();
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    BgraPixel expected = BGRA(0, 0, 0);
    for (int line = 0; line < 6; ++line) {
        // Blends build on one another and do not add up: the first gives 96, the second about 156,
        // and later ones approach 255.
        expected = blendOver(BGRA(255, 255, 255, 96), expected);
    }
    EXPECT_TRUE(scope_test::sameRgb(L->scope.graticulePicture.getPixel(176, 150), expected));
}

// Counts pixels with a pure outline colour. Outline pixels crossed by a target line are blended
// with white and drop out of this count.
int countOutlinePixels(const BgraBitmap& bmp) {
    int n = 0;
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            n += isCubeEdgeColour(bmp.getPixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

// Takes every pixel that is neither black nor an outline colour as part of a line. This works only
// while the background is black, since another grey would be counted too.
int countLinePixels(const BgraBitmap& bmp) {
    int n = 0;
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            const BgraPixel p = bmp.getPixel(x, y);
            n += (!scope_test::isBlack(p) && !isCubeEdgeColour(p)) ? 1 : 0;
        }
    }
    return n;
}

TEST(Graticule, NoTargetLinesWhenTheCentreRowIsZero) {
    auto L = makeScope300();
    // A centre row of 0 switches the target lines off but not the outline.
    L->scope.centreRow = 0;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    EXPECT_EQ(countLinePixels(L->scope.graticulePicture), 0);
    // The outline is still drawn around the centre (26, 0).
    EXPECT_GT(countOutlinePixels(L->scope.graticulePicture), 0);

    // Row 1 is the smallest value above the limit, and it already brings the lines back on the
    // same scope.
    L->scope.centreRow = 1;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    EXPECT_GT(countLinePixels(L->scope.graticulePicture), 0);
}

TEST(Graticule, EmptyScopeGivesAnEmptyBitmap) {
    auto L = makeScope300();
    // All measures are zero together, as for an overlay without any area. Drawing must cope with
    // that and leave an empty bitmap.
    L->scope.width = 0;
    L->scope.height = 0;
    L->scope.centreRow = 0;
    L->scope.scale = 0.0;
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    EXPECT_TRUE(L->scope.graticulePicture.empty());
}

// requested is the position the control asks for, and stored is what remains after limiting it to
// 0 to 360, both ends included.
struct StepCase {
    int requested;
    int stored;
};

class RotationControl : public ::testing::TestWithParam<StepCase> {};

TEST_P(RotationControl, StepIsLimitedAndRedrawsAtOnce) {
    auto L = makeScope300();
    onScopeRotationChanging(L->scope, L->ui.scopeRotationControl, L->st.views.colourModel,
                            GetParam().requested);
    EXPECT_EQ(L->ui.scopeRotationControl.position, GetParam().stored);

    // The reference picture comes from a second scope given the stored angle directly, without the
    // handler. For a request of -15 the graticule must thus be drawn at 0, not at the requested
    // angle.
    auto fresh = makeScope300();
    fresh->ui.scopeRotationControl.position = GetParam().stored;
    drawGraticule(fresh->scope, scopeAxes(fresh->st.views.colourModel, fresh->ui));
    EXPECT_TRUE(test::sameBitmap(L->scope.graticulePicture, fresh->scope.graticulePicture));
}

// -15 and 375 lie one step of 15 outside either end and stop at the limit; they do not wrap around
// to 345 or 15.
INSTANTIATE_TEST_SUITE_P(Steps, RotationControl,
                         ::testing::Values(StepCase{15, 15}, StepCase{0, 0}, StepCase{360, 360},
                                           StepCase{-15, 0}, StepCase{375, 360}));

TEST(RotationControl, FirstStepTurnsTheGraticule) {
    auto L = makeScope300();
    drawGraticule(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    // Copied before the step, because the handler draws into the same bitmap.
    const BgraBitmap upright = L->scope.graticulePicture;
    onScopeRotationChanging(L->scope, L->ui.scopeRotationControl, L->st.views.colourModel, 15);
    EXPECT_FALSE(test::sameBitmap(upright, L->scope.graticulePicture));
}

}  // namespace
}  // namespace hueloupe
