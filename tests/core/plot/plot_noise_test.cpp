// The noise panel: its guard, the noise figures, the labels, the bars with their scale, the
// peak-rate text and the deviation histogram.
#include <gtest/gtest.h>

#include <string>

#include "core/text/comma_locale.h"
#include "plot_test_support.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::isBlack;
using plot_test::makePlotLoupe;
using plot_test::overBlack;
using plot_test::setSegment;
using plot_test::SyntheticScreen;

// A frame set up by reset over a horizontal segment of length c, with the noise panel shown;
// the test then fills the pixel pass's results and calls drawNoisePanel.
struct NoiseFrame {
    std::unique_ptr<Loupe> L;
    // Wide enough for the longest segment used here, which ends at column 301.
    SyntheticScreen screen{600, 10};

    // The segment runs from column 1 to column 1 + c, so c is the length the figures are divided
    // by. The frame is started here, and tests put their sums, counts and changed settings in
    // afterwards, just before calling plot().
    explicit NoiseFrame(int c) : L(makePlotLoupe(400)) {
        L->st.views.lowerPanel = LowerPanel::Noise;
        L->plot.noise.noiseWindow = 10;
        L->plot.noise.noiseLimit = 20;
        attach(*L, screen);
        setSegment(*L, 1, 5, 1 + c, 5);
        startPlotFrame(L->plot, plotInputs(*L));
    }
    NoiseStats& noise() { return L->plot.noise; }
    // The argument stands for the last sample number that the pixel pass would return. The panel
    // needs it to be greater than the window of 10.
    void plot(int n) { drawNoisePanel(L->plot, plotInputs(*L), n); }
    BgraPixel at(int x, int y) const { return L->plot.noisePicture.getPixel(x, y); }
};

TEST(PlotNoise, DoesNothingWithoutAFullWindowALineOrTheNoisePanel) {
    struct Case {
        const char* what;
        int c;
        int n;
        LowerPanel panel;
    };
    // Each row breaks one condition and meets the other two. The first sits exactly on the
    // boundary, since sample 10 does not yet go beyond a window of 10.
    const Case cases[] = {
        {"no sample beyond the window", 100, 10, LowerPanel::Noise},
        {"no line", 0, 50, LowerPanel::Noise},
        {"magnifier panel shown", 100, 50, LowerPanel::Magnifier},
    };
    for (const Case& c : cases) {
        NoiseFrame f(c.c);
        // Set after the constructor has started the frame with the noise panel, so it is the
        // drawing call itself that has to look at the panel.
        f.L->st.views.lowerPanel = c.panel;
        // These inputs would show if the guard let them through: on a line of 100 the figure would
        // become 3.0 and the caption would be rewritten.
        f.noise().sumSqLuma = 900;
        f.noise().lumaPeakCount = 4;
        f.noise().noiseLuma = 1.5;
        f.L->ui.noiseLuminanceLabel.caption = "kept";
        f.L->ui.noiseHueLabel.caption = "kept too";
        f.plot(c.n);
        EXPECT_EQ(f.L->ui.noiseLuminanceLabel.caption, "kept") << c.what;
        EXPECT_EQ(f.L->ui.noiseHueLabel.caption, "kept too") << c.what;
        EXPECT_EQ(f.noise().noiseLuma, 1.5) << c.what;
        EXPECT_EQ(f.noise().lumaPeakRate, 0) << c.what;
        for (int y = 0; y < 69; ++y) {
            for (int x = 0; x < 400; ++x) {
                ASSERT_EQ(f.at(x, y), BGRA(0, 0, 0, 255)) << c.what << " " << x << "," << y;
            }
        }
    }
}

TEST(PlotNoise, FiguresDivideByTheLineLengthAndLabelsShowOneDecimal) {
    NoiseFrame f(100);
    auto& n = f.noise();
    // Each sum is the length times the square of the wanted figure, for example 100 * 3 * 3 = 900
    // and 100 * 2.5 * 2.5 = 625.
    n.sumSqLuma = 900;   // sigma 3
    n.sumSqRed = 625;    // 2.5
    n.sumSqGreen = 144;  // 1.2
    n.sumSqBlue = 1;     // 0.1
    n.sumSqCb = 0;
    n.sumSqCr = 0;
    n.sumSqSaturation = 3136;  // 5.6
    // The last sample, 60, differs from the length, 100, on purpose: dividing 900 by 60 would give
    // 3.9 instead of 3.0.
    f.plot(60);
    EXPECT_DOUBLE_EQ(n.noiseLuma, 3.0);
    EXPECT_DOUBLE_EQ(n.noiseRed, 2.5);
    EXPECT_NEAR(n.noiseSaturation, 5.6, 1e-12);
    // 100 * sqrt(900 + 0 + 0) / (3 * 100)
    EXPECT_DOUBLE_EQ(n.noiseColourDistance, 10.0);
    const auto& ui = f.L->ui;
    EXPECT_EQ(ui.noiseLuminanceLabel.caption, "Y: 3.0");
    EXPECT_EQ(ui.noiseRedLabel.caption, "R:2.5");
    EXPECT_EQ(ui.noiseGreenLabel.caption, "G:1.2");
    EXPECT_EQ(ui.noiseBlueLabel.caption, "B:0.1");
    EXPECT_EQ(ui.noiseCbLabel.caption, "Cb:0.0");
    EXPECT_EQ(ui.noiseCrLabel.caption, "Cr:0.0");
    EXPECT_EQ(ui.noiseSaturationLabel.caption, "C: 5.6");
    // The hue slot shows the colour distance, which has its own formula, so it reads 10.0 where
    // the luminance figure is 3.0.
    EXPECT_EQ(ui.noiseHueLabel.caption, "D:10.0");
}

// Under a desktop locale with a decimal comma the labels and the peak-rate text still read
// with a point.
TEST(PlotNoise, LabelsIgnoreTheDesktopLocale) {
    // Comes before the frame, so that the captions are formatted while the comma locale is in
    // force.
    test::CommaLocale locale;
    HUELOUPE_REQUIRE_COMMA_LOCALE(locale);
    NoiseFrame f(100);
    auto& n = f.noise();
    n.sumSqLuma = 900;
    n.sumSqRed = 625;
    n.sumSqSaturation = 3136;
    f.plot(60);
    const auto& ui = f.L->ui;
    EXPECT_EQ(ui.noiseLuminanceLabel.caption, "Y: 3.0");
    EXPECT_EQ(ui.noiseRedLabel.caption, "R:2.5");
    EXPECT_EQ(ui.noiseSaturationLabel.caption, "C: 5.6");
    EXPECT_EQ(ui.noiseHueLabel.caption, "D:10.0");
}

TEST(PlotNoise, LabelsFollowTheNamesOfTheActiveModel) {
    NoiseFrame f(100);
    // Changed after the frame was started, so the names have to be looked up while the panel is
    // drawn. The sums keep their slots whatever the model calls them.
    f.L->st.views.colourModel = ColourModel::Lsh;
    f.noise().sumSqCb = 400;  // sigma 2
    f.plot(60);
    EXPECT_EQ(f.L->ui.noiseLuminanceLabel.caption, "L: 0.0");
    // The two-letter names are followed directly by the figure, with neither colon nor space.
    EXPECT_EQ(f.L->ui.noiseCbLabel.caption, "as2.0");
    EXPECT_EQ(f.L->ui.noiseCrLabel.caption, "bs0.0");
    EXPECT_EQ(f.L->ui.noiseSaturationLabel.caption, "S: 0.0");
}

TEST(PlotNoise, BarsAreTwentyPixelsPerLevelUnderTheScale) {
    NoiseFrame f(100);
    f.noise().sumSqLuma = 625;   // sigma 2.5: 50 pixels
    f.noise().sumSqRed = 90000;  // sigma 30: past the 400-pixel width
    f.noise().sumSqCb = 100;     // sigma 1: 20 pixels
    f.plot(60);
    const auto& tc = f.L->st.trace;
    // A bar of 50 pixels fills columns 0 to 49, and the luminance bar takes rows 3 to 7. The
    // checks sit on its last column and just outside it.
    EXPECT_EQ(f.at(49, 3), overBlack(tc.lumaTrace));
    EXPECT_EQ(f.at(49, 7), overBlack(tc.lumaTrace));
    EXPECT_TRUE(isBlack(f.at(50, 5)));
    EXPECT_TRUE(isBlack(f.at(49, 2)));
    // At 20 pixels per level this bar would be 600 long; it is cut at the picture's edge and still
    // fills the last column.
    EXPECT_EQ(f.at(399, 10), overBlack(tc.redTrace));
    EXPECT_EQ(f.at(19, 50), overBlack(tc.cbTrace));
    // Column 21 is tested rather than 20, the first one past the bar, because a scale mark stands
    // on column 20.
    EXPECT_TRUE(isBlack(f.at(21, 50)));
    // Colour distance 100 * sqrt(625 + 100) / 300 = 8.97: 179 pixels on rows 63..67.
    EXPECT_EQ(f.at(178, 65), overBlack(tc.hueTrace));
    // The distance gives 179.5 pixels, and the fraction is dropped.
    EXPECT_TRUE(isBlack(f.at(179, 65)));
    // Scale marks every 20 columns, rows 0..23 and 46..68, over the bars.
    const BgraPixel mark = BGRA(128, 128, 128, 255);
    for (const int x : {0, 40, 200, 380}) {
        EXPECT_EQ(f.at(x, 0), mark) << x;
        EXPECT_EQ(f.at(x, 5), mark) << x;
        EXPECT_EQ(f.at(x, 23), mark) << x;
        EXPECT_EQ(f.at(x, 46), mark) << x;
        EXPECT_EQ(f.at(x, 68), mark) << x;
    }
    // These rows border the gap between the two parts of the scale. The text box starts at row 28
    // and is 15 pixels high, so the peak-rate text does not reach them either.
    EXPECT_EQ(f.at(40, 24), BGRA(0, 0, 0, 255));
    EXPECT_EQ(f.at(40, 45), BGRA(0, 0, 0, 255));
}

// The text box (0, 24)..(199, 45), between the scale marks, against `text` drawn alone.
::testing::AssertionResult showsPeakText(const BgraBitmap& bmp, const std::string& text,
                                         BgraPixel colour) {
    // Same size, font, height and position as the panel's own text, so that even the smoothed
    // edges of the letters must match pixel for pixel.
    BgraBitmap reference(bmp.width(), bmp.height(), BGRA(0, 0, 0, 255));
    reference.setFontName("Arial");
    reference.SetFontFullHeight(15);
    reference.TextOut(0, 28, text, colour);
    int lit = 0;
    for (int y = 24; y <= 45; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (bmp.getPixel(x, y) != reference.getPixel(x, y)) {
                return ::testing::AssertionFailure()
                       << "differs from \"" << text << "\" at " << x << "," << y;
            }
            lit += isBlack(reference.getPixel(x, y)) ? 0 : 1;
        }
    }
    // Guards against a match of two empty boxes, which would pass if the text drew no pixels at
    // all.
    if (lit == 0) {
        return ::testing::AssertionFailure() << "\"" << text << "\" draws nothing";
    }
    return ::testing::AssertionSuccess();
}

TEST(PlotNoise, PeakRatesArePer100SamplesBeyondTheWindow) {
    struct Case {
        int nxlum, nxsat;
        double dnlum, dnsat;
        const char* text;
    };
    // C = 110, noiseWindow = 10: rates are 100 * count / 100.
    const Case cases[] = {
        {0, 0, 0, 0, "none/none"},
        {3, 0, 3, 0, "3.0/none"},
        {0, 5, 0, 5, "none/5.0"},
        {12, 7, 12, 7, "12.0/7.0"},
    };
    for (const Case& c : cases) {
        // The rates are divided by the length less the window, 110 - 10 = 100, so each count reads
        // directly as its rate. The last sample passed below, 50, does not enter the result.
        NoiseFrame f(110);
        f.noise().lumaPeakCount = c.nxlum;
        f.noise().saturationPeakCount = c.nxsat;
        f.plot(50);
        EXPECT_DOUBLE_EQ(f.noise().lumaPeakRate, c.dnlum);
        EXPECT_DOUBLE_EQ(f.noise().saturationPeakRate, c.dnsat);
        // A count of zero is written as a word, not as 0.0, and both halves of the text use the
        // luminance colour.
        EXPECT_TRUE(showsPeakText(f.L->plot.noisePicture, c.text, f.L->st.trace.lumaTrace));
    }
}

TEST(PlotNoise, FlatAreaShowsZeroBarsAndNoPeaks) {
    NoiseFrame f(300);
    f.plot(299);
    EXPECT_EQ(f.L->ui.noiseLuminanceLabel.caption, "Y: 0.0");
    EXPECT_EQ(f.L->ui.noiseHueLabel.caption, "D:0.0");
    EXPECT_TRUE(showsPeakText(f.L->plot.noisePicture, "none/none", f.L->st.trace.lumaTrace));
    // One row inside each of the eight bars. Column 1 is used because column 0 carries a scale
    // mark.
    for (const int y : {5, 10, 15, 20, 50, 55, 60, 65}) {
        EXPECT_TRUE(isBlack(f.at(1, y))) << y;
    }
}

TEST(PlotNoise, HistogramViewDrawsBarsPerMagnitudeUpToMaxNoise) {
    NoiseFrame f(100);
    f.noise().showHistogram = true;
    // Lowered after the frame was started, so the drawing has to take the limit as it stands now.
    f.noise().noiseLimit = 4;
    auto& P = f.L->plot.frame;
    // A bin is divided by the line length and drawn at 100 pixels per unit, so on this line of 100
    // its value is the bar height in pixels until the 69 rows run out.
    P.lumaNoiseHistogram[2] = 30;  // r = 0.3: 30 pixels
    P.blueNoiseHistogram[1] = 50;  // 50 pixels
    P.redNoiseHistogram[3] = 500;  // r = 5: the whole height
    P.lumaNoiseHistogram[5] = 50;  // above noiseLimit: not drawn
    f.noise().sumSqLuma = 400;
    f.plot(60);
    const auto& tc = f.L->st.trace;
    // Luminance of k = 2: columns 30..32, rows 39..68.
    EXPECT_EQ(f.at(30, 68), overBlack(tc.lumaTrace));
    // Each magnitude has 15 columns, so k = 2 starts at column 30, where luminance takes the first
    // three. Thirty pixels up from row 68 end at row 39.
    EXPECT_EQ(f.at(32, 39), overBlack(tc.lumaTrace));
    EXPECT_TRUE(isBlack(f.at(32, 38)));
    EXPECT_TRUE(isBlack(f.at(33, 60)));
    // Blue of k = 1: columns 27..28, rows 19..68.
    EXPECT_EQ(f.at(27, 19), overBlack(tc.blueTrace));
    // Blue takes columns 12 and 13 of its group, so for k = 1 the bar ends at 15 + 13 = 28.
    EXPECT_TRUE(isBlack(f.at(29, 60)));
    EXPECT_TRUE(isBlack(f.at(27, 18)));
    // Red of k = 3: columns 49..51, every row.
    EXPECT_EQ(f.at(49, 0), overBlack(tc.redTrace));
    // Nothing for k = 5 (columns 75..77), no bars, no scale, no text; the labels are written.
    for (int y = 0; y < 69; ++y) {
        // Column 76 would lie in the middle of the luminance bar of the left-out bin, and column 0
        // would show a scale mark if the bar view were drawn.
        EXPECT_TRUE(isBlack(f.at(76, y))) << y;
        EXPECT_TRUE(isBlack(f.at(0, y))) << y;
    }
    EXPECT_EQ(f.L->ui.noiseLuminanceLabel.caption, "Y: 2.0");
}

}  // namespace
}  // namespace hueloupe
