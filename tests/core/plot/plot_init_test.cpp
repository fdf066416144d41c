// Set-up of a line-plot frame: geometry, bitmaps, grids, mid level, cleared statistics and
// the line map.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/plot/plot_frame.h"
#include "plot_test_support.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::isBlack;
using plot_test::makePlotLoupe;
using plot_test::overBlack;
using plot_test::setSegment;
using plot_test::SyntheticScreen;

// Colour a coarse grid row has on the otherwise black plot. It differs from the line map's grey
// (200) and from the fine grid's colours, so a match can only come from the coarse grid.
constexpr BgraPixel kCoarse = BGRA(64, 64, 64, 255);

// Each expected row is 3 + 64 * k * scale for k = 1 to 4: at height 280 that gives 67, 131, 195
// and 259, at height 560 it gives 131, 259, 387 and 515. The top offset of 3 rows does not grow
// with the scale.
TEST(PlotInit, CoarseGridLiesOnTheQuarterLevelsAcrossThePlotWidth) {
    struct Case {
        int height;
        int rows[4];
    };
    // Height 280 is scale 1; height 560 is scale 2.
    const Case cases[] = {{280, {67, 131, 195, 259}}, {560, {131, 259, 387, 515}}};
    for (const Case& c : cases) {
        auto L = makePlotLoupe(400);
        L->ui.plotView.height = c.height;
        L->ui.hueBox.checked = true;  // plotPixelWidth = 400 - 16
        SyntheticScreen screen(400, 10);
        attach(*L, screen);
        // A one-pixel segment keeps the line map out of the checks: at height 280 it maps to row 1
        // * 280 / 10 = 28 near the left edge, well above the first grid row and far from column
        // 200.
        setSegment(*L, 1, 1, 2, 1);
        startPlotFrame(L->plot, plotInputs(*L));
        const BgraBitmap& bmp = L->plot.picture;
        ASSERT_EQ(bmp.height(), c.height);
        for (const int r : c.rows) {
            EXPECT_EQ(bmp.getPixel(0, r), kCoarse) << c.height << " row " << r;
            // The grid runs from column 0 to plotPixelWidth inclusive, so it covers 385 pixels
            // when the width is 384.
            EXPECT_EQ(bmp.getPixel(384, r), kCoarse) << "column IW is included";
            EXPECT_TRUE(isBlack(bmp.getPixel(385, r))) << "nothing right of IW";
            // The neighbouring rows must stay black, which pins each grid line to a thickness of
            // one pixel.
            EXPECT_TRUE(isBlack(bmp.getPixel(200, r - 1)));
            EXPECT_TRUE(isBlack(bmp.getPixel(200, r + 1)));
        }
    }
}

// Calls drawFineGrid directly, without preparing a frame, so neither the coarse grid nor the line
// map can disturb the expected colours.
TEST(PlotInit, FineGridMarksEvery32LevelsWithTheMidLevelOpaque) {
    struct Case {
        int height;
        int rows[9];
    };
    // Row i is 3 + 32 * i * scale, so i = 4 gives 3 + 128 = 131 at scale 1 and 3 + 256 = 259 at
    // scale 2. That entry is the opaque mid line.
    const Case cases[] = {{280, {3, 35, 67, 99, 131, 163, 195, 227, 259}},
                          {560, {3, 67, 131, 195, 259, 323, 387, 451, 515}}};
    for (const Case& c : cases) {
        auto L = makePlotLoupe(300);
        // The bitmap is wider than the last grid column, 250, so that column 251 exists and can
        // show that the lines stop there. The opaque black ground is what overBlack assumes for
        // the blended rows.
        L->plot.picture.recreate(300, c.height, BGRA(0, 0, 0, 255));
        drawFineGrid(L->plot.picture, c.height / 280.0, 250);
        const BgraBitmap& bmp = L->plot.picture;
        for (int i = 0; i < 9; ++i) {
            const BgraPixel expected =
                i == 4 ? BGRA(0, 255, 255, 255) : overBlack(BGRA(0, 255, 255, 96));
            EXPECT_EQ(bmp.getPixel(0, c.rows[i]), expected) << c.height << " row " << c.rows[i];
            EXPECT_EQ(bmp.getPixel(250, c.rows[i]), expected);
            EXPECT_TRUE(isBlack(bmp.getPixel(251, c.rows[i])));
            EXPECT_TRUE(isBlack(bmp.getPixel(100, c.rows[i] + 1)));
        }
    }
}

// The angle is atan2(dx, dy), measured from the downward direction because screen rows grow
// downwards: straight down is 0, right is pi / 2, left is -pi / 2 and up is pi. Swapping the
// arguments would still pass the length checks but turn every direction.
TEST(PlotInit, DirectionAndLengthFollowTheSegment) {
    struct Case {
        int x1, y1, x2, y2;
        double alpha;
        double length;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {100, 50, 400, 50, pi / 2, 300},   // horizontal, to the right
        {400, 50, 100, 50, -pi / 2, 300},  // horizontal, to the left
        {100, 50, 100, 450, 0, 400},       // downwards
        {100, 450, 100, 50, pi, 400},      // upwards
        {100, 100, 400, 500, std::atan2(300.0, 400.0), 500},
        {120, 70, 120, 70, 0, 0},  // no length: segmentAngle 0
    };
    for (const Case& c : cases) {
        auto L = makePlotLoupe(400);
        SyntheticScreen screen(500, 500);
        attach(*L, screen);
        setSegment(*L, c.x1, c.y1, c.x2, c.y2);
        startPlotFrame(L->plot, plotInputs(*L));
        EXPECT_DOUBLE_EQ(L->plot.frame.segmentAngle, c.alpha) << c.x1 << "," << c.y1 << " " << c.x2;
        EXPECT_DOUBLE_EQ(L->plot.frame.segmentLength, c.length);
        // The differences keep their sign, point two minus point one; the leftward case expects
        // -300 although its length is 300.
        EXPECT_EQ(L->plot.frame.segmentDx, c.x2 - c.x1);
        EXPECT_EQ(L->plot.frame.segmentDy, c.y2 - c.y1);
    }
}

TEST(PlotInit, HorizontalSegmentIsSampledAlongTheRowOfPointOne) {
    auto L = makePlotLoupe(200);
    SyntheticScreen screen(300, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 300; ++x) {
            // Red stays unique over the sampled columns: the last one checked is 20 + 199 = 219,
            // below the wrap at 256.
            screen.set(x, y, x % 256, y, 0);  // red tells the column, green the row
        }
    }
    attach(*L, screen);
    setSegment(*L, 20, 17, 220, 17);
    drawPlotFrame(L->plot, plotInputs(*L));
    // The arrays hold the pixel pass: sample N at distance N, one pixel per step.
    for (int n = 1; n <= 199; ++n) {
        ASSERT_EQ(L->plot.line.redSamples[static_cast<std::size_t>(n)], 20 + n) << n;
        ASSERT_EQ(L->plot.line.greenSamples[static_cast<std::size_t>(n)], 17) << n;
    }
}

// The divisor is the plot width less one, so 1999 over 201 columns gives 1999 / 200 = 9.995, cut
// to 9. A plot of one column would divide by zero and has to yield 0 instead.
TEST(PlotInit, MidLevelIsThePreviousSumOverTheColumnsLessOne) {
    struct Case {
        int plotWidth;
        long double lumsum;
        int lummid;
    };
    const Case cases[] = {
        {201, 0, 0},        // first frame: nothing summed yet
        {201, 1000, 5},     // 1000 / 200
        {201, 1999, 9},     // truncated, not rounded
        {101, 25500, 255},  // 25500 / 100
        {1, 5000, 0},       // one column: nothing to divide among, 0
    };
    for (const Case& c : cases) {
        auto L = makePlotLoupe(c.plotWidth);
        SyntheticScreen screen(300, 10);
        attach(*L, screen);
        setSegment(*L, 1, 1, 50, 1);
        // Stands in for the sum a previous frame left behind. startPlotFrame has to divide it
        // before clearing it, otherwise the mid level would be 0 in every case.
        L->plot.line.lumaSum = c.lumsum;
        L->plot.frame.referenceContrast = 0.7;
        startPlotFrame(L->plot, plotInputs(*L));
        EXPECT_EQ(L->plot.frame.midLevel, c.lummid) << c.plotWidth << " " << double(c.lumsum);
        EXPECT_EQ(L->plot.line.lumaSum, 0);
        EXPECT_EQ(L->plot.frame.referenceContrast, 0);
    }
}

// Two frames are needed, since the mid level comes from the sum of the frame before. Samples 1 to
// 199 each add the same level, and the next frame divides by 200 - 1 = 199, which returns that
// level exactly.
TEST(PlotInit, MidLevelOfTheNextFrameIsTheMeanLevelOfAPlotWideSegment) {
    const int grey = 90;
    const int level = plot_test::lumLevel(grey, grey, grey);
    auto L = makePlotLoupe(200);
    SyntheticScreen screen(300, 10, grey, grey, grey);
    attach(*L, screen);
    setSegment(*L, 10, 5, 210, 5);  // as long as the plot is wide
    drawPlotFrame(L->plot, plotInputs(*L));
    EXPECT_EQ(L->plot.frame.midLevel, 0) << "first frame";
    EXPECT_EQ(L->plot.line.lumaSum, 199.0L * level);
    drawPlotFrame(L->plot, plotInputs(*L));
    EXPECT_EQ(L->plot.frame.midLevel, level);
}

// Everything is seeded with nonzero values first, so that a cleared field can be told from one
// that was left alone.
TEST(PlotInit, ClearsTheFrameStatisticsButKeepsListsAndHigherBins) {
    auto L = makePlotLoupe(300);
    SyntheticScreen screen(300, 10);
    attach(*L, screen);
    setSegment(*L, 1, 1, 100, 1);
    auto& n = L->plot.noise;
    n.sumSqLuma = n.sumSqRed = n.sumSqGreen = n.sumSqBlue = 4;
    n.sumSqCb = n.sumSqCr = n.sumSqSaturation = 4;
    n.lumaPeakCount = n.saturationPeakCount = 3;
    n.lumaMovingSum = n.lumaMovingSumPrev = n.lumaMovingSumPrev2 = n.saturationMovingSum =
        n.saturationMovingSumPrev = n.saturationMovingSumPrev2 = 7;
    n.lumaPeakRate = n.saturationPeakRate = 1.5;
    n.noiseLuma = 2.5;  // a result, kept between frames
    // The noise limit decides how far the histograms are cleared: bins 1 to 20 here. Bin 0 and the
    // bins from 21 up keep their old counts.
    n.noiseLimit = 20;
    auto& P = L->plot.frame;
    for (std::size_t k = 0; k <= 100; ++k) {
        P.lumaNoiseHistogram[k] = P.redNoiseHistogram[k] = P.greenNoiseHistogram[k] =
            P.blueNoiseHistogram[k] = 7;
    }
    auto& line = L->plot.line;
    line.peakCount = 5;
    line.valleyCount = 4;
    line.peakLevels[3] = 200;
    line.valleyPositions[2] = 40;

    startPlotFrame(L->plot, plotInputs(*L));

    for (const double v : {n.sumSqLuma, n.sumSqRed, n.sumSqGreen, n.sumSqBlue, n.sumSqCb, n.sumSqCr,
                           n.sumSqSaturation, n.lumaPeakRate, n.saturationPeakRate}) {
        EXPECT_EQ(v, 0);
    }
    for (const int v : {n.lumaPeakCount, n.saturationPeakCount, n.lumaMovingSum,
                        n.lumaMovingSumPrev, n.lumaMovingSumPrev2, n.saturationMovingSum,
                        n.saturationMovingSumPrev, n.saturationMovingSumPrev2}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(n.noiseLuma, 2.5);
    for (std::size_t k = 1; k <= 20; ++k) {
        // Adding the four channels checks them together: a single bin that was not cleared would
        // leave a sum of 7.
        EXPECT_EQ(P.lumaNoiseHistogram[k] + P.redNoiseHistogram[k] + P.greenNoiseHistogram[k] +
                      P.blueNoiseHistogram[k],
                  0)
            << k;
    }
    // Bins 0 and 21 are the direct neighbours of the cleared range, so they catch a loop that
    // starts one too early or ends one too late.
    for (const std::size_t k : {std::size_t{0}, std::size_t{21}, std::size_t{100}}) {
        EXPECT_EQ(P.lumaNoiseHistogram[k], 7) << k;
        EXPECT_EQ(P.blueNoiseHistogram[k], 7) << k;
    }
    // Only the counts are reset. The old list entries stay in place, so a reader has to go by the
    // counts to know which slots belong to the current frame.
    EXPECT_EQ(line.peakCount, 0);
    EXPECT_EQ(line.valleyCount, 0);
    EXPECT_EQ(line.peakLevels[3], 200);
    EXPECT_EQ(line.valleyPositions[2], 40);
}

// The strips take 16 columns, 1052 - 16 = 1036. One call has to update both their visibility and
// the plot width; if the width lagged behind, the first frame after a click on the box would use
// the wrong number of columns.
TEST(PlotInit, HueBoxShowsTheStripsAndNarrowsThePlotInTheSameFrame) {
    for (const bool hue : {false, true}) {
        auto L = makePlotLoupe(1052);
        L->ui.hueBox.checked = hue;
        SyntheticScreen screen(400, 10);
        attach(*L, screen);
        setSegment(*L, 1, 1, 100, 1);
        startPlotFrame(L->plot, plotInputs(*L));
        EXPECT_EQ(L->ui.hueStripView.visible, hue);
        EXPECT_EQ(L->ui.saturationStripView.visible, hue);
        EXPECT_EQ(L->plot.line.plotPixelWidth, hue ? 1036 : 1052);
        EXPECT_EQ(L->plot.frame.imageHeight, 280);
        EXPECT_DOUBLE_EQ(L->plot.frame.levelScale, 1.0);
        EXPECT_EQ(L->plot.picture.width(), 1052) << "the plot bitmap keeps the window width";
    }
}

TEST(PlotInit, BitmapsAreRecreatedAndTheScopeStartsFromTheGraticule) {
    auto L = makePlotLoupe(500);
    L->ui.plotView.height = 300;
    L->scope.width = 120;
    L->scope.height = 90;
    L->scope.graticulePicture.recreate(120, 90, BGRA(0, 0, 0, 255));
    // This single coloured pixel tells a copy of the graticule from a bitmap that was merely
    // cleared to black.
    L->scope.graticulePicture.setPixel(60, 45, BGRA(10, 20, 30, 255));
    L->scope.picture.recreate(120, 90, BGRA(255, 0, 0, 255));  // earlier traces of the pass
    // The noise bitmap keeps its size of 400 by 69, but its old content has to be replaced by
    // black.
    L->plot.noisePicture.recreate(400, 69, BGRA(9, 9, 9, 255));
    SyntheticScreen screen(400, 10);
    attach(*L, screen);
    setSegment(*L, 1, 1, 100, 1);
    startPlotFrame(L->plot, plotInputs(*L));
    const PlotView& plot = L->plot;
    EXPECT_EQ(plot.picture.width(), 500);
    EXPECT_EQ(plot.picture.height(), 300);
    EXPECT_EQ(plot.noisePicture.width(), 400);
    EXPECT_EQ(plot.noisePicture.height(), 69);
    EXPECT_EQ(plot.noisePicture.getPixel(200, 30), BGRA(0, 0, 0, 255));
    EXPECT_EQ(L->scope.picture.width(), 120);
    EXPECT_EQ(L->scope.picture.height(), 90);
    EXPECT_EQ(L->scope.picture.getPixel(60, 45), BGRA(10, 20, 30, 255));
    EXPECT_EQ(L->scope.picture.getPixel(0, 0), BGRA(0, 0, 0, 255));
    EXPECT_EQ(L->ui.scopeView.width, 120);
    EXPECT_EQ(L->ui.scopeView.height, 90);
}

// Screen and plot are equally wide, so columns map to themselves, while rows shrink by 280 / 1080:
// point two lands on row Trunc(500 * 280 / 1080) = Trunc(129.6) = 129.
TEST(PlotInit, LineMapDrawsTheSegmentAtScreenScaleWithASquareOnPointTwo) {
    auto L = makePlotLoupe(1920);
    SyntheticScreen screen(1920, 1080);
    attach(*L, screen);
    setSegment(*L, 100, 100, 400, 500);
    startPlotFrame(L->plot, plotInputs(*L));
    const BgraBitmap& bmp = L->plot.picture;
    const BgraPixel grey = BGRA(200, 200, 200, 255);
    // Point 1 maps to (100, Trunc(100 * 280 / 1080)) = (100, 25), point 2 to (400, 129).
    EXPECT_EQ(bmp.getPixel(100, 25), grey);
    EXPECT_EQ(bmp.getPixel(400, 129), grey);
    // The square covers columns 398..401 and rows 127..130.
    EXPECT_EQ(bmp.getPixel(398, 127), grey);
    EXPECT_EQ(bmp.getPixel(401, 130), grey);
    // The square reaches two pixels to the left of and above point two but only one to the right
    // and below. The black check beneath it uses row 132 because row 131 is a coarse grid row and
    // would not be black.
    EXPECT_TRUE(isBlack(bmp.getPixel(402, 129)));
    EXPECT_TRUE(isBlack(bmp.getPixel(400, 132)));
    // The line itself: somewhere in every column between the ends.
    for (int x = 101; x < 398; x += 37) {
        // Any row will do, so the test does not depend on how the line is rasterised. The last
        // column sampled is 101 + 8 * 37 = 397, just left of the square, so the square cannot
        // stand in for the line.
        bool lit = false;
        for (int y = 0; y < 280; ++y) {
            lit = lit || bmp.getPixel(x, y) == grey;
        }
        EXPECT_TRUE(lit) << x;
    }
}

}  // namespace
}  // namespace hueloupe
