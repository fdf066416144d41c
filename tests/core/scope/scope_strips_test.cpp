// The hue strips and the zone strip: row by row contents, sizes, display and placement.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/colour/colour_helpers.h"
#include "core/scope/strips.h"
#include "scope_test_support.h"
#include "support/same_bitmap.h"

namespace hueloupe {
namespace {

using scope_test::isBlack;
using scope_test::isCubeEdgeColour;

struct RowRun {
    int first;
    int last;
    int grey;
};

std::unique_ptr<Loupe> zoneLoupe(int height) {
    auto L = std::make_unique<Loupe>();
    L->ui.zoneStripView.width = 8;
    L->ui.zoneStripView.height = height;
    return L;
}

void expectRows(const BgraBitmap& bmp, const std::vector<RowRun>& runs) {
    int next = 0;
    for (const RowRun& run : runs) {
        ASSERT_EQ(run.first, next) << "the table must cover every row";
        for (int y = run.first; y <= run.last; ++y) {
            for (int x = 0; x < bmp.width(); ++x) {
                EXPECT_EQ(bmp.getPixel(x, y), BGRA(run.grey, run.grey, run.grey, 255))
                    << "row " << y << " column " << x;
            }
        }
        next = run.last + 1;
    }
    EXPECT_EQ(next, bmp.height());
}

TEST(ZoneStrip, FullScaleBandsGapsAndSeparators) {
    auto L = zoneLoupe(258);
    drawZoneStrip(L->strips, L->ui.zoneStripView, 258);
    const BgraBitmap& bmp = L->strips.zoneStripPicture;
    ASSERT_EQ(bmp.width(), 8);
    ASSERT_EQ(bmp.height(), 258);
    expectRows(bmp,
               {{0, 9, 255},     {10, 10, 0},     {11, 28, 240},   {29, 29, 0},     {30, 54, 217},
                {55, 55, 0},     {56, 82, 189},   {83, 83, 0},     {84, 113, 161},  {114, 114, 0},
                {115, 145, 127}, {146, 146, 255}, {147, 175, 97},  {176, 176, 255}, {177, 199, 67},
                {200, 200, 255}, {201, 224, 49},  {225, 225, 255}, {226, 248, 17},  {249, 249, 255},
                {250, 257, 0}});
}

TEST(ZoneStrip, HalfScaleTruncatesEveryBound) {
    auto L = zoneLoupe(129);
    drawZoneStrip(L->strips, L->ui.zoneStripView, 129);
    // Bounds Trunc(129 n / 258) = Trunc(n / 2): neighbouring bands may now touch (no gap), and
    // the white separators at rows 124, 112, 100, 88, 73 overwrite band rows.
    expectRows(L->strips.zoneStripPicture, {{0, 4, 255},
                                            {5, 13, 240},
                                            {14, 14, 0},
                                            {15, 26, 217},
                                            {27, 27, 0},
                                            {28, 40, 189},
                                            {41, 41, 0},
                                            {42, 56, 161},
                                            {57, 72, 127},
                                            {73, 73, 255},
                                            {74, 87, 97},
                                            {88, 88, 255},
                                            {89, 99, 67},
                                            {100, 100, 255},
                                            {101, 111, 49},
                                            {112, 112, 255},
                                            {113, 123, 17},
                                            {124, 124, 255},
                                            {125, 128, 0}});
}

TEST(ZoneStrip, ScaleShorterThanTheImageLeavesTheRestBlack) {
    auto L = zoneLoupe(300);
    drawZoneStrip(L->strips, L->ui.zoneStripView, 258);
    const BgraBitmap& bmp = L->strips.zoneStripPicture;
    ASSERT_EQ(bmp.height(), 300);
    EXPECT_EQ(bmp.getPixel(0, 5), BGRA(255, 255, 255, 255));
    for (int y = 250; y < 300; ++y) {
        EXPECT_TRUE(isBlack(bmp.getPixel(7, y))) << "row " << y;
    }
}

TEST(ZoneStrip, IsShownOnTheZoneStripView) {
    auto L = zoneLoupe(258);
    drawZoneStrip(L->strips, L->ui.zoneStripView, 258);
    EXPECT_TRUE(test::sameBitmap(L->ui.zoneStripView.canvas, L->strips.zoneStripPicture));
}

std::unique_ptr<Loupe> hueLoupe(int model, int scaledHueStripHeight) {
    auto L = std::make_unique<Loupe>();
    L->st.views.colourModel = static_cast<ColourModel>(model);
    L->ui.hueStripView.width = 8;
    L->ui.hueStripView.height = 280;
    L->ui.scaledHueStripView.width = 8;
    L->ui.scaledHueStripView.height = scaledHueStripHeight;
    return L;
}

TEST(HueStrip, BitmapSizesFollowTheHueStripAndTheSecondHeight) {
    for (const int hgt : {255, 128, 300}) {
        auto L = hueLoupe(0, 280);
        drawHueStrips(L->strips, L->ui, L->st.views.colourModel, hgt);
        EXPECT_EQ(L->strips.hueStripPicture.width(), 8);
        EXPECT_EQ(L->strips.hueStripPicture.height(), 280);
        EXPECT_EQ(L->strips.sideHueStripPicture.width(), 8);
        EXPECT_EQ(L->strips.sideHueStripPicture.height(), hgt);
    }
}

struct HueCase {
    int model;
    int hgt;
};

class HueStripRows : public ::testing::TestWithParam<HueCase> {};

// Each painted row holds one cube-edge colour across its width, and that colour's hue on the
// strip's scale lands on exactly that row.
TEST_P(HueStripRows, EveryPaintedRowShowsAColourWhoseHueMapsThere) {
    const HueCase c = GetParam();
    auto L = hueLoupe(c.model, c.hgt);
    drawHueStrips(L->strips, L->ui, L->st.views.colourModel, c.hgt);
    struct Strip {
        const BgraBitmap* bmp;
        int rows;  // rows of the scale: 255 for the first strip, tallStripHeight for the second
    };
    for (const Strip s :
         {Strip{&L->strips.hueStripPicture, 255}, Strip{&L->strips.sideHueStripPicture, c.hgt}}) {
        int painted = 0;
        for (int y = 0; y < s.bmp->height(); ++y) {
            const BgraPixel p = s.bmp->getPixel(0, y);
            if (isBlack(p)) {
                continue;
            }
            ++painted;
            ASSERT_TRUE(isCubeEdgeColour(p)) << "row " << y;
            EXPECT_EQ(s.bmp->getPixel(7, y), p) << "row " << y;
            // Hue level 255 - 255 h / 360 on the first strip, stretched to tallStripHeight on the
            // second.
            const double level =
                hueStripScale(static_cast<ColourModel>(c.model), p.red, p.green, p.blue);
            const int row = s.bmp == &L->strips.hueStripPicture
                                ? static_cast<int>(level)
                                : static_cast<int>(level * c.hgt / 255.0);
            EXPECT_EQ(row, y) << "colour " << int(p.red) << "," << int(p.green) << ","
                              << int(p.blue);
        }
        // The six edges run once around the hue circle and paint most rows of the scale.
        EXPECT_GE(painted, s.rows * 3 / 4);
    }
}

INSTANTIATE_TEST_SUITE_P(ModelsAndHeights, HueStripRows,
                         ::testing::Values(HueCase{0, 255}, HueCase{1, 255}, HueCase{2, 255},
                                           HueCase{0, 128}, HueCase{1, 400}));

TEST(HueStrip, BlueEdgeAtRow3AndRedRowDependsOnTheModel) {
    auto rec709 = hueLoupe(0, 255);
    drawHueStrips(rec709->strips, rec709->ui, rec709->st.views.colourModel, 255);
    // Blue (hue just under 355 degrees) maps to row 3; the blue-magenta edge colours after it
    // that map to the same row overwrite it, the last being (4, 0, 255).
    EXPECT_EQ(rec709->strips.hueStripPicture.getPixel(0, 3), BGRA(4, 0, 255));
    EXPECT_EQ(rec709->strips.sideHueStripPicture.getPixel(0, 3), BGRA(4, 0, 255));
    // Red (hue 103) maps to row 182, where the red-magenta edge ends with (255, 0, 5).
    EXPECT_EQ(rec709->strips.hueStripPicture.getPixel(0, 182), BGRA(255, 0, 5));
    EXPECT_EQ(rec709->strips.hueStripPicture.getPixel(0, 226), BGRA(204, 0, 255));

    auto cie = hueLoupe(1, 255);
    drawHueStrips(cie->strips, cie->ui, cie->st.views.colourModel, 255);
    // CIE red (h 40) maps to row 226, the red-yellow edge ending there with (255, 26, 0).
    EXPECT_EQ(cie->strips.hueStripPicture.getPixel(0, 226), BGRA(255, 26, 0));
    EXPECT_EQ(cie->strips.hueStripPicture.getPixel(0, 182), BGRA(255, 255, 0));
}

TEST(HueStrip, NothingBelowTheScale) {
    auto L = hueLoupe(0, 255);
    drawHueStrips(L->strips, L->ui, L->st.views.colourModel, 255);
    for (int y = 256; y < 280; ++y) {
        EXPECT_TRUE(isBlack(L->strips.hueStripPicture.getPixel(0, y))) << "row " << y;
    }
}

TEST(HueStrip, IsShownOnBothImages) {
    auto L = hueLoupe(0, 255);
    drawHueStrips(L->strips, L->ui, L->st.views.colourModel, 255);
    EXPECT_TRUE(test::sameBitmap(L->ui.hueStripView.canvas, L->strips.hueStripPicture));
    EXPECT_TRUE(test::sameBitmap(L->ui.scaledHueStripView.canvas, L->strips.sideHueStripPicture));
}

TEST(HueStrip, ShorterSecondStripLeavesTheRestOfItsImage) {
    // Start-up passes 255 while the image may be taller: the bitmap stays 255 rows and the image
    // rows below keep what they showed (black on a new image).
    auto L = hueLoupe(0, 280);
    drawHueStrips(L->strips, L->ui, L->st.views.colourModel, 255);
    const BgraBitmap& canvas = L->ui.scaledHueStripView.canvas;
    ASSERT_EQ(canvas.height(), 280);
    EXPECT_EQ(canvas.getPixel(0, 3), L->strips.sideHueStripPicture.getPixel(0, 3));
    for (int y = 255; y < 280; ++y) {
        EXPECT_TRUE(isBlack(canvas.getPixel(0, y))) << "row " << y;
    }
}

TEST(HueStrip, ModelSwitchRedrawsWithNewPositions) {
    auto L = hueLoupe(0, 255);
    drawHueStrips(L->strips, L->ui, L->st.views.colourModel, 255);
    const BgraBitmap rec709 = L->strips.hueStripPicture;
    L->st.views.colourModel = ColourModel::Lch;
    drawHueStrips(L->strips, L->ui, L->st.views.colourModel, 255);
    EXPECT_FALSE(test::sameBitmap(rec709, L->strips.hueStripPicture));
    EXPECT_TRUE(test::sameBitmap(L->ui.hueStripView.canvas, L->strips.hueStripPicture));
}

}  // namespace
}  // namespace hueloupe
