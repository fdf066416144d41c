// Plots and segments longer than the line arrays: the passes stop at the last index.
#include <gtest/gtest.h>

#include "core/plot/line_statistics.h"
#include "core/plot/noise_channels.h"
#include "core/plot/waveform.h"
#include "plot_test_support.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::makePlotLoupe;
using plot_test::setSegment;
using plot_test::SyntheticScreen;

// A 12,000-pixel plot over a 12,000-pixel segment whose luminance swings above and below the
// mid level at every pixel: as many excursions as the columns allow.
struct WideFrame {
    std::unique_ptr<Loupe> L = makePlotLoupe(12000);
    SyntheticScreen screen{12001, 4};

    WideFrame() {
        const int high = plot_test::greyForLevel(200);
        const int low = plot_test::greyForLevel(50);
        for (int x = 0; x < screen.width; ++x) {
            for (int y = 0; y < screen.height; ++y) {
                screen.setGrey(x, y, x % 2 == 0 ? high : low);
            }
        }
        L->ui.luminanceBox.checked = true;
        L->plot.noiseCurves.set(plot::kNoiseLuma);
        L->st.views.lowerPanel = LowerPanel::Noise;
        attach(*L, screen);
        setSegment(*L, 0, 2, 12000, 2);
        L->plot.line.lumaSum = 125.0L * 11999;  // mid level 125 from the previous frame
    }
};

TEST(PlotBounds, ColumnPassStopsAtTheLastArrayIndex) {
    WideFrame f;
    startPlotFrame(f.L->plot, plotInputs(*f.L));
    ASSERT_EQ(f.L->plot.frame.midLevel, 125);
    plot::runColumnPass(f.L->plot, plotInputs(*f.L));
    const auto& line = f.L->plot.line;
    const BgraBitmap& bmp = f.L->plot.picture;
    // Sample 10000 is the last: it fills column 9999 of the colour area.
    EXPECT_FALSE(plot_test::isBlack(bmp.getPixel(9999, 270)));
    EXPECT_TRUE(plot_test::isBlack(bmp.getPixel(10000, 270)));
    EXPECT_TRUE(plot_test::isBlack(bmp.getPixel(11000, 270)));
    // Odd columns are low, even columns high: the high excursion opened at column 2k + 2
    // closes at 2k + 3. The last column, 10000, opens slot 4999 and leaves it open; one
    // column more would have closed it.
    EXPECT_EQ(line.peakCount, 4999);
    EXPECT_EQ(line.peakPositions[4999], 10000);
    EXPECT_EQ(line.peakLevels[4999], 200);
    EXPECT_EQ(line.valleyCount, 5000);
}

TEST(PlotBounds, PixelPassStopsAtTheLastArrayIndex) {
    WideFrame f;
    startPlotFrame(f.L->plot, plotInputs(*f.L));
    EXPECT_EQ(plot::runPixelPass(f.L->plot, plotInputs(*f.L)), kMaxLineIndex);
    const long double pairs = 5000.0L;
    EXPECT_EQ(f.L->plot.line.lumaSum, pairs * (200 + 50));
    EXPECT_GT(f.L->plot.noise.lumaPeakCount, 4000);
}

TEST(PlotBounds, WholeFrameCompletesAndTheStatisticsUseWhatWasSampled) {
    WideFrame f;
    drawPlotFrame(f.L->plot, plotInputs(*f.L));
    const auto& n = f.L->plot.noise;
    // Every full-window deviation is +-75, an edge beyond noiseLimit: no noise counted, while
    // the peak rate runs over the line length less the window.
    EXPECT_EQ(n.sumSqLuma, 0);
    EXPECT_DOUBLE_EQ(n.lumaPeakRate, 100.0 * n.lumaPeakCount / (12000 - 50));
    EXPECT_EQ(f.L->ui.segmentLabel.caption, "dx:12000 dy:0 dz:12000");
}

}  // namespace
}  // namespace hueloupe
