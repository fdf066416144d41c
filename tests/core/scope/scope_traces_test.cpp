// Vectorscope traces: sample squares, the highlighted points with their circles and the zoom
// label, the averaging-set boxes and the skin-tone lines, on a 300-pixel scope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/colour/color_space.h"
#include "core/scope/traces.h"
#include "scope_test_support.h"

namespace hueloupe {
namespace {

using scope_test::blendOver;
using scope_test::clearTraceBitmap;
using scope_test::isBlack;
using scope_test::makeScope300;

// Draws one kind of trace at a time into an all-black scope picture and checks which pixels
// changed, either by their count and bounds or by single pixels with worked-out colours. Each test
// takes a fresh scope, sets model, rotation, zoom or scale on it, and only then calls scopeAxes,
// so that the axes handed to the drawing call carry those settings. Expected positions start from
// the centre (176, 150): the offset is scaled, turned, cut toward zero, then added to the column
// and subtracted from the row. Translucent traces are compared with blendOver on black, opaque
// ones with the plain colour.
constexpr BgraPixel kBlackPixel = BGRA(0, 0, 0, 255);
// Chroma of pure red (255, 0, 0) in model 0: Cb is -29.835 and Cr, below, 130.305. Both have a
// fraction, so a position rounded instead of truncated would be off by one pixel.
constexpr double kRedCb = -0.117 * 255;
constexpr double kRedCr = 0.511 * 255;

// The picture is recreated from the scope's width and height, so clearing has to follow
// makeScope300, which sets them. Tests that change backgroundGrey afterwards still draw on black.
std::unique_ptr<Loupe> traceScope() {
    auto L = makeScope300();
    clearTraceBitmap(*L);
    return L;
}

// Non-black pixels of the scope's picture as (x, y) bounds; empty when nothing is drawn.
struct Ink {
    // Counts pixels, not drawing operations: a pixel painted twice counts once.
    int count = 0;
    // The minimums start above and the maximums below any real coordinate, so the first inked
    // pixel sets all four. With a count of 0 the bounds mean nothing.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Scans the whole bitmap and looks at red, green and blue only, so a trace drawn in black would go
// unnoticed and alpha plays no part.
Ink inkOf(const BgraBitmap& bmp) {
    Ink ink;
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            if (!isBlack(bmp.getPixel(x, y))) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxX = std::max(ink.maxX, x);
                ink.maxY = std::max(ink.maxY, y);
            }
        }
    }
    return ink;
}

// Red lands on column 176 - 29 = 147 and row 150 - 130 = 20. The square reaches two pixels left of
// and above that point but one right of and below it, which gives 4 x 4 = 16 pixels.
TEST(TraceSquare, RedSampleCoversColumns145To148AndRows18To21) {
    auto L = traceScope();
    EXPECT_EQ(tracePoint(L->scope, scopeAxes(L->st.views.colourModel, L->ui), kRedCb, kRedCr),
              (ScopePixel{147, 20}));
    // Indicator 0 on a black background draws white at alpha 127 whatever the sample's colour is,
    // so the sample can keep its initial values here.
    drawTracePoint(L->scope, scopeAxes(L->st.views.colourModel, L->ui), kRedCb, kRedCr, 0,
                   {L->st.sample.red, L->st.sample.green, L->st.sample.blue});
    const Ink ink = inkOf(L->scope.picture);
    EXPECT_EQ(ink.count, 16);
    EXPECT_EQ(ink.minX, 145);
    EXPECT_EQ(ink.maxX, 148);
    EXPECT_EQ(ink.minY, 18);
    EXPECT_EQ(ink.maxY, 21);
    // On black the blend gives (255 * 127 + 127) / 255 = 127 in each component.
    EXPECT_TRUE(scope_test::sameRgb(L->scope.picture.getPixel(145, 18),
                                    blendOver(BGRA(255, 255, 255, 127), kBlackPixel)));
}

// Doubled, the offsets are -59.67 and 260.61, so the point is (176 - 59, 150 - 260). Row -110 lies
// above the picture: tracePoint still reports it unclamped, and drawing there must leave no ink,
// not even along the top edge.
TEST(TraceSquare, ZoomTwoPutsRedOutsideTheBitmap) {
    auto L = traceScope();
    L->scope.zoom = 2;
    EXPECT_EQ(tracePoint(L->scope, scopeAxes(L->st.views.colourModel, L->ui), kRedCb, kRedCr),
              (ScopePixel{117, -110}));
    drawTracePoint(L->scope, scopeAxes(L->st.views.colourModel, L->ui), kRedCb, kRedCr, 0,
                   {L->st.sample.red, L->st.sample.green, L->st.sample.blue});
    EXPECT_EQ(inkOf(L->scope.picture).count, 0);
}

// A zero offset stays zero under any factor or turn, so all 60 combinations must give the same
// square. The fixed count of 16 also shows that zoom moves traces without enlarging them.
TEST(TraceSquare, GreySampleSitsOnTheCentreForAnyModelRotationAndZoom) {
    for (const int model : {0, 1, 2}) {
        for (const int rotation : {0, 15, 90, 281, 360}) {
            for (const int zoom : {1, 2, 3, 4}) {
                // A new scope for each combination keeps the square of the previous one out of the
                // count.
                auto L = traceScope();
                L->st.views.colourModel = static_cast<ColourModel>(model);
                L->ui.scopeRotationControl.position = rotation;
                L->scope.zoom = zoom;
                drawTracePoint(L->scope, scopeAxes(L->st.views.colourModel, L->ui), 0.0, 0.0, 0,
                               {L->st.sample.red, L->st.sample.green, L->st.sample.blue});
                const Ink ink = inkOf(L->scope.picture);
                EXPECT_EQ(ink.count, 16);
                EXPECT_EQ(ink.minX, 174);
                EXPECT_EQ(ink.maxX, 177);
                EXPECT_EQ(ink.minY, 148);
                EXPECT_EQ(ink.maxY, 151);
            }
        }
    }
}

// One combination of the indicator argument and the scope's background grey, with the colour the
// square must have before blending.
struct SquareColourCase {
    int indicator;
    int background;
    BgraPixel colour;  // drawn colour; alpha 0 for "nothing drawn"
};

class TraceSquareColour : public ::testing::TestWithParam<SquareColourCase> {};

// The sample gets three different components so that a swapped channel, or white in place of the
// sample's colour, shows up in the comparison.
TEST_P(TraceSquareColour, DependsOnIndicatorAndBackground) {
    const SquareColourCase c = GetParam();
    auto L = traceScope();
    // This changes only the setting the drawing code reads. The picture was already filled with
    // black, which is why the expected colour is blended over black even for background 60.
    L->scope.backgroundGrey = c.background;
    L->st.sample.red = 200;
    L->st.sample.green = 150;
    L->st.sample.blue = 120;
    drawTracePoint(L->scope, scopeAxes(L->st.views.colourModel, L->ui), 0.0, 0.0, c.indicator,
                   {L->st.sample.red, L->st.sample.green, L->st.sample.blue});
    const BgraPixel p = L->scope.picture.getPixel(176, 150);
    // Alpha 0 marks the cases without a square. There the whole picture is checked, since a square
    // in the wrong place would also be an error.
    if (c.colour.alpha == 0) {
        EXPECT_EQ(inkOf(L->scope.picture).count, 0);
    } else {
        EXPECT_TRUE(scope_test::sameRgb(p, blendOver(c.colour, kBlackPixel)))
            << int(p.red) << "," << int(p.green) << "," << int(p.blue);
    }
}

// Indicator 0 gives white on background 0 but the sample's own colour on 60; indicator 1 gives
// blue on 0 and white on 60, at alpha 200. For 2 and -1 nothing is drawn. Example: the sample's
// red 200 at alpha 127 becomes (200 * 127 + 127) / 255 = 100.
INSTANTIATE_TEST_SUITE_P(Kinds, TraceSquareColour,
                         ::testing::Values(SquareColourCase{0, 0, BGRA(255, 255, 255, 127)},
                                           SquareColourCase{0, 60, BGRA(200, 150, 120, 127)},
                                           SquareColourCase{1, 0, BGRA(0, 128, 255, 200)},
                                           SquareColourCase{1, 60, BGRA(255, 255, 255, 200)},
                                           SquareColourCase{2, 0, BGRA(0, 0, 0, 0)},
                                           SquareColourCase{-1, 60, BGRA(0, 0, 0, 0)}));

// An offset (u, v) with the settings that scale and turn it, and the pixel it must fall on.
// Positive v goes upwards, to smaller rows.
struct PointCase {
    int model;
    int rotation;
    int zoom;
    double scale;  // the scope's scale
    double u;
    double v;
    ScopePixel expected;
};

class TracePointScale : public ::testing::TestWithParam<PointCase> {};

// The offset is multiplied by the model's factor (1, 1.1 or 1.45), the zoom and the scale, and
// truncated only at the end. Truncating earlier would shift cases such as 1.1 * 12.5 * 2 = 27.5.
TEST_P(TracePointScale, UsesTraceFactorZoomAndTruncation) {
    const PointCase c = GetParam();
    auto L = traceScope();
    L->st.views.colourModel = static_cast<ColourModel>(c.model);
    L->ui.scopeRotationControl.position = c.rotation;
    L->scope.zoom = c.zoom;
    L->scope.scale = c.scale;
    EXPECT_EQ(tracePoint(L->scope, scopeAxes(L->st.views.colourModel, L->ui), c.u, c.v),
              c.expected);
    // The averaging-set box is an 8 x 8 outline around that point.
    drawTraceAverage(L->scope, scopeAxes(L->st.views.colourModel, L->ui), c.u, c.v);
    // The same axes and offset go to drawTraceAverage, so the box and tracePoint have to agree on
    // the position.
    const Ink ink = inkOf(L->scope.picture);
    // An 8 x 8 outline has 4 * 8 - 4 = 28 pixels. It keeps that size at zoom 3 and scale 1.5, so a
    // filled or scaled box would fail here.
    EXPECT_EQ(ink.count, 28);
    EXPECT_EQ(ink.minX, c.expected.x - 4);
    EXPECT_EQ(ink.maxX, c.expected.x + 3);
    EXPECT_EQ(ink.minY, c.expected.y - 4);
    EXPECT_EQ(ink.maxY, c.expected.y + 3);
    EXPECT_EQ(L->scope.picture.getPixel(c.expected.x - 4, c.expected.y - 4), BGRA(0, 255, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TracePointScale,
    ::testing::Values(
        PointCase{0, 0, 1, 1.0, 25, 0, {201, 150}},              // factor 1
        PointCase{1, 0, 1, 1.0, 25, 0, {203, 150}},              // 1.1 * 25 = 27.5
        PointCase{2, 0, 1, 1.0, 25, 0, {212, 150}},              // 1.45 * 25 = 36.25
        PointCase{0, 0, 3, 1.5, 25, 0, {288, 150}},              // 25 * 3 * 1.5 = 112.5
        PointCase{1, 0, 2, 1.0, 0, 12.5, {176, 123}},            // 1.1 * 12.5 * 2 = 27.5, upwards
        PointCase{0, 0, 1, 1.0, -25.5, -10.7, {151, 160}},       // toward zero, not floor
        PointCase{0, 90, 1, 1.0, kRedCb, kRedCr, {306, 121}}));  // red turned to the right

// Each point is passed as u, v and the saturation that sets its circle's radius. With offsets of
// 50 and -50 both boxes stay clear of the centre, where the circles of radius 0 are drawn.
TEST(HighlightedPoints, OrangeBoxAroundPointOneYellowAroundPointTwo) {
    auto L = traceScope();
    drawTraceCursors(L->scope, scopeAxes(L->st.views.colourModel, L->ui), L->st.trace.lumaTrace,
                     {50, 0, 0}, {-50, 0, 0});
    const BgraBitmap& bmp = L->scope.picture;
    const BgraPixel orange = BGRA(255, 128, 0);
    const BgraPixel yellow = BGRA(255, 255, 0);
    // Point 1 at (226, 150): a 14 x 14 outline over columns 219..232 and rows 143..156.
    EXPECT_EQ(bmp.getPixel(219, 143), orange);
    EXPECT_EQ(bmp.getPixel(232, 156), orange);
    EXPECT_EQ(bmp.getPixel(226, 143), orange);
    EXPECT_TRUE(isBlack(bmp.getPixel(233, 150)));
    EXPECT_TRUE(isBlack(bmp.getPixel(218, 150)));
    EXPECT_TRUE(isBlack(bmp.getPixel(226, 150)));
    // Point 2 at (126, 150): a 10 x 10 outline over columns 121..130 and rows 145..154.
    EXPECT_EQ(bmp.getPixel(121, 145), yellow);
    EXPECT_EQ(bmp.getPixel(130, 154), yellow);
    EXPECT_TRUE(isBlack(bmp.getPixel(131, 150)));
    EXPECT_TRUE(isBlack(bmp.getPixel(126, 150)));
}

// Point 1 is at (176, 150) with its box over columns 169 to 182, point 2 at (171, 148) with its
// box over columns 166 to 175. Both top edges run along row 143, so the shared pixel shows which
// box was drawn later.
TEST(HighlightedPoints, PointOneIsDrawnOverPointTwo) {
    auto L = traceScope();
    // Point 2's box (rows 143..152) crosses point 1's left edge (column 169) at row 143.
    drawTraceCursors(L->scope, scopeAxes(L->st.views.colourModel, L->ui), L->st.trace.lumaTrace,
                     {0, 0, 0}, {-5, 2, 0});
    EXPECT_EQ(L->scope.picture.getPixel(169, 143), BGRA(255, 128, 0));
}

// The radius is the saturation times model factor, zoom and scale, truncated: 1.1 * 40 * 2 = 88
// for the second case below.
struct CircleCase {
    int model;
    int zoom;
    double scale;
    double sat;
    int radius;
};

class SaturationCircle : public ::testing::TestWithParam<CircleCase> {};

// The circles are centred on the scope's centre. The smallest radius, 12, still leaves the inner
// probe at column 185, outside point 1's box, which ends at column 182.
TEST_P(SaturationCircle, RadiusIsTruncatedTraceDistance) {
    const CircleCase c = GetParam();
    // Runs the case once for each point, so that neither circle can be left out or take the
    // other's saturation.
    for (const bool second : {false, true}) {
        auto L = traceScope();
        L->st.views.colourModel = static_cast<ColourModel>(c.model);
        L->scope.zoom = c.zoom;
        L->scope.scale = c.scale;
        // Both points at the centre; one circle of the case's saturation, the other radius 0.
        drawTraceCursors(L->scope, scopeAxes(L->st.views.colourModel, L->ui), L->st.trace.lumaTrace,
                         {0, 0, second ? 0 : c.sat}, {0, 0, second ? c.sat : 0});
        const BgraBitmap& bmp = L->scope.picture;
        const int r = c.radius;
        EXPECT_FALSE(isBlack(bmp.getPixel(176 + r, 150))) << "r " << r;
        EXPECT_FALSE(isBlack(bmp.getPixel(176 - r, 150)));
        EXPECT_FALSE(isBlack(bmp.getPixel(176, 150 - r)));
        // Three pixels outside and inside the radius must be black, which rules out a filled disc
        // and a radius that is clearly off.
        EXPECT_TRUE(isBlack(bmp.getPixel(176 + r + 3, 150)));
        EXPECT_TRUE(isBlack(bmp.getPixel(176 + r - 3, 150)));
        // Faint: white at alpha 90 at most.
        EXPECT_LE(bmp.getPixel(176 + r, 150).red, 91);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaturationCircle,
                         ::testing::Values(CircleCase{0, 1, 1.0, 50, 50},
                                           CircleCase{1, 2, 1.0, 40, 88},
                                           CircleCase{2, 1, 1.0, 30, 43},    // 43.5
                                           CircleCase{0, 3, 1.5, 20.9, 94},  // 94.05
                                           CircleCase{0, 1, 1.0, 12.99, 12}));

// Saturation 0 is the case of a grey point. It must neither fail nor leave stray pixels elsewhere
// in the picture.
TEST(HighlightedPoints, RadiusZeroCircleDrawsOnlyNearTheCentre) {
    auto L = traceScope();
    drawTraceCursors(L->scope, scopeAxes(L->st.views.colourModel, L->ui), L->st.trace.lumaTrace,
                     {0, 0, 0}, {0, 0, 0});
    const BgraBitmap& bmp = L->scope.picture;
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            // Point 1's box reaches 7 pixels from the centre, so a margin of 8 takes in both boxes
            // and the tiny circles.
            const bool nearCentre = std::abs(x - 176) <= 8 && std::abs(y - 150) <= 8;
            // drawTraceCursors also writes the zoom label, so its corner is left out, with one
            // pixel to spare.
            const bool inLabel = x >= 296 - 1 && y >= 270 - 1;
            if (!nearCentre && !inLabel) {
                ASSERT_TRUE(isBlack(bmp.getPixel(x, y))) << x << ", " << y;
            }
        }
    }
}

// The label is compared with the same text drawn directly on a black bitmap, so the test depends
// on font, height, position and colour but not on glyph shapes written down here.
TEST(ZoomLabel, ShowsTheZoomInArialAtTheLowerRight) {
    BgraBitmap previousLabel;
    for (const int zoom : {1, 2, 3, 4}) {
        auto L = traceScope();
        L->scope.zoom = zoom;
        // Boxes and circles far outside the bitmap, so only the label is drawn.
        drawTraceCursors(L->scope, scopeAxes(L->st.views.colourModel, L->ui), L->st.trace.lumaTrace,
                         {1e4, 1e4, 1e4}, {1e4, 1e4, 1e4});
        // Same size as the scope's picture; the text origin (296, 270) below is 30 pixels in from
        // its right and bottom edges.
        BgraBitmap expected(326, 300, BGRA(0, 0, 0));
        expected.setFontName("Arial");
        expected.SetFontFullHeight(15);
        expected.TextOut(296, 270, "x" + std::to_string(zoom), BGRA(255, 255, 255, 200));
        const BgraBitmap& bmp = L->scope.picture;
        int ink = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 326; ++x) {
                const BgraPixel p = bmp.getPixel(x, y);
                ASSERT_TRUE(scope_test::sameRgb(p, expected.getPixel(x, y)))
                    << "zoom " << zoom << " at " << x << ", " << y;
                if (!isBlack(p)) {
                    ++ink;
                    // The label's line box: 15 pixels tall from (width - 30, height - 30) of the
                    // scope.
                    EXPECT_GE(x, 296);
                    EXPECT_GE(y, 270);
                    EXPECT_LT(y, 285);
                }
            }
        }
        // Two blank pictures would also compare equal, so some ink is demanded as well.
        EXPECT_GT(ink, 10) << "zoom " << zoom;
        // Compares each label with that of the zoom before it, so a fixed text cannot pass. The
        // first round has nothing to compare with. The byte count assumes four bytes per pixel and
        // equal bitmap sizes.
        if (!previousLabel.empty()) {
            EXPECT_NE(std::memcmp(previousLabel.data(), bmp.data(), 326 * 300 * 4), 0);
        }
        previousLabel = bmp;
    }
}

// The last pixel of a line and the line's colour before blending.
struct SkinEnd {
    int x;
    int y;
    BgraPixel colour;
};

// Upper is the line at the larger hue angle and lower the one at the smaller, with the skin-tone
// line between them. The names do not promise an order of rows once the scope is turned.
struct SkinCase {
    int model;
    int rotation;
    SkinEnd upper, lower, middle;
};

class SkinToneLines : public ::testing::TestWithParam<SkinCase> {};

// Example for model 0 at 145 degrees: 100 * cos is -81.9 and 100 * sin is 57.4, so the end is (176
// - 81 + 1, 150 - 57 + 1) = (96, 94).
TEST_P(SkinToneLines, EndOnePixelPastTheTruncatedEndPoint) {
    const SkinCase c = GetParam();
    auto L = traceScope();
    L->st.views.colourModel = static_cast<ColourModel>(c.model);
    L->ui.scopeRotationControl.position = c.rotation;
    drawTraceSkinLines(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    const BgraBitmap& bmp = L->scope.picture;
    for (const SkinEnd e : {c.upper, c.lower, c.middle}) {
        const BgraPixel p = bmp.getPixel(e.x, e.y);
        EXPECT_TRUE(scope_test::sameRgb(p, blendOver(e.colour, kBlackPixel)))
            << "(" << e.x << ", " << e.y << ") is " << int(p.red) << "," << int(p.green) << ","
            << int(p.blue);
        // The line stops at its end pixel: one further out along the diagonal stays black.
        const int sx = e.x < 176 ? -1 : 1;
        const int sy = e.y < 150 ? -1 : 1;
        EXPECT_TRUE(isBlack(bmp.getPixel(e.x + sx, e.y + sy)));
    }
    // The skin-tone line is drawn last, opaque, from the centre.
    EXPECT_EQ(bmp.getPixel(176, 150), BGRA(255, 128, 0));
}

// The two outer lines are translucent, so their end pixels are compared after blending: 200 at
// alpha 150 over black becomes 118. The skin-tone line is opaque and keeps its colour.
constexpr BgraPixel kUpperColour = BGRA(200, 200, 0, 150);
constexpr BgraPixel kLowerColour = BGRA(255, 50, 50, 150);
constexpr BgraPixel kSkinColour = BGRA(255, 128, 0, 255);

// Ends at (cx + Trunc(L cos h) + 1, cy - Trunc(L sin h) + 1) with L = 100 (Rec. 709) or 80 (CIE):
// 145, 113, 129 degrees in model 0; 81, 38, 59.5 degrees in the CIE models.
INSTANTIATE_TEST_SUITE_P(
    Models, SkinToneLines,
    ::testing::Values(
        SkinCase{0, 0, {96, 94, kUpperColour}, {138, 59, kLowerColour}, {115, 74, kSkinColour}},
        SkinCase{1, 0, {189, 72, kUpperColour}, {240, 102, kLowerColour}, {217, 83, kSkinColour}},
        SkinCase{2, 0, {189, 72, kUpperColour}, {240, 102, kLowerColour}, {217, 83, kSkinColour}},
        // Turned by 90 degrees: 55, 23, 39 degrees.
        SkinCase{
            0, 90, {234, 70, kUpperColour}, {269, 112, kLowerColour}, {254, 89, kSkinColour}}));

// The length is multiplied by zoom and scale together. With the scale alone the line would be 75
// long and stop well short of the pixel checked here.
TEST(SkinToneLines, ZoomLengthensTheLines) {
    auto L = traceScope();
    L->scope.zoom = 2;
    L->scope.scale = 0.75;
    // 1.5 * 100 at 129 degrees: Trunc(-94.40) = -94, Trunc(116.57) = 116.
    drawTraceSkinLines(L->scope, scopeAxes(L->st.views.colourModel, L->ui));
    EXPECT_EQ(L->scope.picture.getPixel(176 - 94 + 1, 150 - 116 + 1), BGRA(255, 128, 0));
}

}  // namespace
}  // namespace hueloupe
