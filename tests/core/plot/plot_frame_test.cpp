// One whole frame of the line plot: the order of its steps and what it leaves on the images.
#include <gtest/gtest.h>

#include "plot_test_support.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::makePlotLoupe;
using plot_test::setPointer;
using plot_test::setSegment;
using plot_test::SyntheticScreen;

TEST(PlotFrame, EndMarkerOfPointTwoLiesOverTheCursorMarker) {
    auto L = makePlotLoupe(400);
    SyntheticScreen screen(400, 280, 60, 60, 60);
    attach(*L, screen);
    setSegment(*L, 50, 200, 350, 200);
    // Cursor 2 at the far end puts its marker on point 2; cursor 1 on point 1.
    L->plot.cursors.secondCursorFraction = 1.0;
    drawPlotFrame(L->plot, plotInputs(*L));
    const BgraBitmap& bmp = L->plot.picture;
    // Point 2 maps to itself: a white frame (columns 347..352) round a grey centre.
    EXPECT_EQ(bmp.getPixel(350, 200), BGRA(127, 127, 127, 255));
    EXPECT_EQ(bmp.getPixel(347, 197), BGRA(255, 255, 255, 255));
    EXPECT_EQ(bmp.getPixel(352, 202), BGRA(255, 255, 255, 255));
    // Cleared cursor 1 stays on point 1, in orange.
    EXPECT_EQ(bmp.getPixel(50, 200), BGRA(255, 128, 0, 255));
    EXPECT_EQ(bmp.getPixel(47, 197), BGRA(127, 64, 0, 255));
}

TEST(PlotFrame, BitmapsAreShownOnTheirImages) {
    auto L = makePlotLoupe(400);
    L->st.views.lowerPanel = LowerPanel::Noise;
    SyntheticScreen screen(400, 280, 200, 30, 30);
    attach(*L, screen);
    setSegment(*L, 10, 100, 390, 100);
    setPointer(*L, 200, 150);
    // The scope window closed: no scope picture is made or shown (nothing would show it).
    L->ui.overlayWindow.visible = false;
    const auto g3 = L->ui.plotView.generation;
    const auto g4 = L->ui.noiseView.generation;
    const auto g8 = L->ui.scopeView.generation;
    drawPlotFrame(L->plot, plotInputs(*L));
    EXPECT_NE(L->ui.plotView.generation, g3);
    EXPECT_NE(L->ui.noiseView.generation, g4);
    EXPECT_EQ(L->ui.scopeView.generation, g8);
    EXPECT_TRUE(L->scope.picture.empty());
    // Open: the frame shows it. The plot and noise views are the same picture again, so they
    // are not counted as changed (nothing to repaint).
    L->ui.overlayWindow.visible = true;
    const auto plotGeneration = L->ui.plotView.generation;
    const auto noiseGeneration = L->ui.noiseView.generation;
    drawPlotFrame(L->plot, plotInputs(*L));
    EXPECT_EQ(L->ui.plotView.generation, plotGeneration);
    EXPECT_EQ(L->ui.noiseView.generation, noiseGeneration);
    EXPECT_NE(L->ui.scopeView.generation, g8);
    EXPECT_EQ(L->ui.scopeView.canvas.width(), L->scope.picture.width());
    // The plot is opaque, so the image shows it exactly.
    const BgraBitmap& plot = L->plot.picture;
    const BgraBitmap& shown = L->ui.plotView.canvas;
    ASSERT_EQ(shown.width(), 400);
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 67}, {200, 150}, {300, 270}, {399, 279}}) {
        EXPECT_EQ(shown.getPixel(x, y), plot.getPixel(x, y)) << x << "," << y;
    }
    // The pointer swatch of (200, 30, 30) was drawn after the passes.
    EXPECT_EQ(plot.getPixel(200, 150), BGRA(200, 30, 30, 255));
    // The noise panel ran: the flat segment reads "none/none" with zero figures.
    EXPECT_EQ(L->ui.noiseRedLabel.caption, "R:0.0");
}

}  // namespace
}  // namespace hueloupe
