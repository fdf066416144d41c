// The column pass: curves in dot and line mode, noise curves, colour area, moving sums and
// the peak and valley lists of the luminance curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "core/plot/noise_channels.h"
#include "core/plot/waveform.h"
#include "core/raster/pixel_blend.h"
#include "core/raster/pixel_rounding.h"
#include "plot_test_support.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::isBlack;
using plot_test::makePlotLoupe;
using plot_test::overBlack;
using plot_test::row;
using plot_test::setSegment;
using plot_test::SyntheticScreen;

// A plot `width` columns wide over a segment as long: column N samples screen column N of
// row 19. The line map lies in the colour area (row 266), away from the curves.
struct ColumnFrame {
    std::unique_ptr<Loupe> L;
    SyntheticScreen screen;

    explicit ColumnFrame(int width) : L(makePlotLoupe(width)), screen(width + 10, 20) {
        L->ui.rgbBox.checked = false;
    }
    // Colours screen column x (all rows) by f(x).
    void paint(const std::function<void(int, int&, int&, int&)>& f) {
        for (int x = 0; x < screen.width; ++x) {
            int r = 0, g = 0, b = 0;
            f(x, r, g, b);
            for (int y = 0; y < screen.height; ++y) {
                screen.set(x, y, r, g, b);
            }
        }
    }
    // reset and the column pass, with midLevel as the previous frame would leave it.
    void run(int lummid = 0) {
        attach(*L, screen);
        // The plot is narrower by saturationStripView while the hue box is checked.
        const int iw =
            L->ui.mainWindow.width - (L->ui.hueBox.checked ? L->ui.saturationStripView.width : 0);
        setSegment(*L, 0, 19, iw, 19);
        L->plot.line.lumaSum = static_cast<long double>(lummid) * (iw - 1);
        startPlotFrame(L->plot, plotInputs(*L));
        plot::runColumnPass(L->plot, plotInputs(*L));
    }
    BgraPixel at(int x, int y) const { return L->plot.picture.getPixel(x, y); }
};

TEST(PlotWaveform, NoiseCurveStartsAfterAFullWindowHalfAWindowBehind) {
    ColumnFrame f(100);
    f.L->plot.noiseCurves.set(plot::kNoiseRed);
    f.L->plot.noise.noiseWindow = 50;
    f.paint([](int, int& r, int& g, int& b) { r = g = b = 90; });
    f.run();
    auto redInColumn = [&](int x) {
        int count = 0;
        for (int y = 0; y <= 258; ++y) {
            const BgraPixel p = f.at(x, y);
            count += p.red > 0 && p.green == 0 ? 1 : 0;
        }
        return count;
    };
    // Column 51 draws the first segment, from column 25 to 26; the last column, 99, draws
    // 73 to 74, where the flat line's full windows put it on the middle row 140.
    EXPECT_EQ(redInColumn(24), 0);
    EXPECT_GT(redInColumn(25), 0);
    EXPECT_EQ(f.at(74, 140), overBlack(f.L->st.trace.redTrace));
    EXPECT_EQ(redInColumn(75), 0);
}

TEST(PlotWaveform, NoiseCurvePointsAreDeviationsFromTheirOwnWindowMean) {
    ColumnFrame f(100);
    f.L->plot.noiseCurves.set(plot::kNoiseRed);
    f.L->plot.noise.noiseWindow = 50;
    // Flat red 100 with one spike of 200 at column 60.
    auto red = [](int x) { return x == 60 ? 200 : 100; };
    f.paint([&](int x, int& r, int& g, int& b) {
        r = red(x);
        g = b = 0;
    });
    f.run();
    // A column draws its points from the sums before its own update, so point x is the
    // deviation of sample x from the sum of the 50 samples ending at x + 24 (fewer at the
    // start), over 50; gain 10 around row 140, clamped to 0..258.
    auto pointRow = [&](int x) {
        double sum = 0;
        for (int i = std::max(1, x - 25); i <= x + 24; ++i) {
            sum += red(i);
        }
        const double d = std::nearbyint(red(x) - sum / 50);
        return truncClamped(140 - 10 * d, 0, 258);
    };
    for (int x = 25; x <= 74; ++x) {
        EXPECT_FALSE(isBlack(f.at(x, pointRow(x)))) << x;
    }
    // The spike enters the window of point 36: one segment from (35, 140) to (36, 160).
    EXPECT_EQ(pointRow(35), 140);
    EXPECT_EQ(pointRow(36), 160);
    EXPECT_TRUE(isBlack(f.at(35, 160)));
    EXPECT_TRUE(isBlack(f.at(36, 140)));
}

TEST(PlotWaveform, NearGreySampleDrawsOneGreySegmentWhateverThePreviousColumn) {
    ColumnFrame f(40);
    f.L->ui.rgbBox.checked = true;
    // Columns up to 9 coloured, from 10 on a near-grey (100, 100, 101).
    f.paint([](int x, int& r, int& g, int& b) {
        if (x < 10) {
            r = 200, g = 50, b = 50;
        } else {
            r = 100, g = 100, b = 101;
        }
    });
    f.run();
    // Column 10: one segment from level 100.33 (row 157) back to the previous column's mean
    // level 100 (row 158). A red, green or blue segment between columns 9 and 10 would cross
    // the rows in between.
    const BgraPixel grey = f.at(10, 157);
    EXPECT_GT(grey.red, 150);
    EXPECT_EQ(grey.red, grey.green);
    EXPECT_EQ(grey.red, grey.blue);
    for (int y = 60; y <= 150; ++y) {
        if (y != 67 && y != 131) {  // coarse grid
            EXPECT_TRUE(isBlack(f.at(9, y))) << y;
            EXPECT_TRUE(isBlack(f.at(10, y))) << y;
        }
    }
    // Coloured columns draw their three channels: column 2 joins column 1 in red.
    EXPECT_EQ(f.at(1, row(200)), overBlack(f.L->st.trace.redTrace));
}

// A colour of model-0 hue within half a degree of `hue` and well saturated.
bool findHue(double hue, int& r, int& g, int& b) {
    for (int rr = 0; rr <= 255; rr += 5) {
        for (int gg = 0; gg <= 255; gg += 5) {
            for (int bb = 0; bb <= 255; bb += 5) {
                ColourReading cs;
                cs.reset();
                cs.red = rr;
                cs.green = gg;
                cs.blue = bb;
                convertRgb(cs, ColourModel::Ych);
                if (std::fabs(cs.channelHue - hue) < 0.5 && cs.channelChromaRelative > 30) {
                    r = rr, g = gg, b = bb;
                    return true;
                }
            }
        }
    }
    return false;
}

TEST(PlotWaveform, HueWrappingOf340DegreesOrMoreLeavesAGap) {
    struct Case {
        double from;
        bool drawn;
    };
    for (const Case c : {Case{355, false}, Case{200, true}}) {
        int r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
        ASSERT_TRUE(findHue(c.from, r1, g1, b1));
        ASSERT_TRUE(findHue(5, r2, g2, b2));
        ColumnFrame f(60);
        f.L->ui.hueBox.checked = true;
        f.paint([&](int x, int& r, int& g, int& b) {
            if (x < 30) {
                r = r1, g = g1, b = b1;
            } else {
                r = r2, g = g2, b = b2;
            }
        });
        f.run();
        // The hue segment of column 30 would join level 3.5 (row 254) to the previous
        // column's level (row 6 for 355, row 116 for 200) between columns 29 and 30.
        const BgraPixel hue = overBlack(f.L->st.trace.hueTrace);
        int huePixels = 0;
        for (int x = 29; x <= 30; ++x) {
            for (int y = 130; y <= 240; ++y) {
                huePixels += f.at(x, y) == hue ? 1 : 0;
            }
        }
        if (c.drawn) {
            EXPECT_GT(huePixels, 50) << c.from;
        } else {
            EXPECT_EQ(huePixels, 0) << c.from;
        }
    }
}

TEST(PlotWaveform, DotModeDrawsColumnOneWhileLineModeStartsAtColumnTwo) {
    for (const bool dots : {true, false}) {
        ColumnFrame f(10);
        f.L->ui.rgbBox.checked = true;
        f.L->plot.plotDots = dots;
        f.paint([](int, int& r, int& g, int& b) { r = 200, g = 50, b = 120; });
        f.run();
        const auto& tc = f.L->st.trace;
        if (dots) {
            // Column 1's dots lie in column 0, one row above each level row.
            EXPECT_EQ(f.at(0, row(200) - 1), overBlack(tc.redTrace));
            EXPECT_EQ(f.at(0, row(50) - 1), overBlack(tc.greenTrace));
            EXPECT_EQ(f.at(0, row(120) - 1), overBlack(tc.blueTrace));
            EXPECT_TRUE(isBlack(f.at(0, row(200))));
            EXPECT_TRUE(isBlack(f.at(9, row(200) - 1))) << "the last column, 9, dots column 8";
            EXPECT_FALSE(isBlack(f.at(8, row(200) - 1)));
        } else {
            for (int y = 0; y < 262; ++y) {
                if (y != 67 && y != 131 && y != 195 && y != 259) {  // coarse grid
                    EXPECT_TRUE(isBlack(f.at(0, y))) << y;
                }
            }
            EXPECT_EQ(f.at(1, row(200)), overBlack(tc.redTrace)) << "column 2 joins column 1";
        }
    }
}

TEST(PlotWaveform, DotModeLuminanceAndHueAreShortLevelLines) {
    ColumnFrame f(10);
    f.L->ui.luminanceBox.checked = true;
    f.L->ui.rgbBox.checked = true;
    f.L->plot.plotDots = true;
    f.paint([](int, int& r, int& g, int& b) { r = g = b = 150; });
    f.run();
    const int level = plot_test::lumLevel(150, 150, 150);
    // Near grey: one dot at the mean level in white, one row above the level row.
    EXPECT_EQ(f.at(3, row(150) - 1), overBlack(f.L->st.trace.lumaTrace));
    // The luminance line of column N joins columns N - 1 and N on the level row.
    EXPECT_FALSE(isBlack(f.at(0, row(level))));
    EXPECT_FALSE(isBlack(f.at(9, row(level))));
}

TEST(PlotWaveform, ColourAreaShowsEachSampleInTheColumnBeforeIt) {
    ColumnFrame f(20);
    f.paint([](int x, int& r, int& g, int& b) {
        const int k = std::min(x, 19);
        r = k * 10, g = 255 - k * 10, b = 33;
    });
    f.run();
    for (int n = 1; n <= 19; ++n) {
        const BgraPixel c = BGRA(n * 10, 255 - n * 10, 33, 255);
        EXPECT_EQ(f.at(n - 1, 262), c) << n;
        EXPECT_EQ(f.at(n - 1, 279), c) << n;
        EXPECT_NE(f.at(n - 1, 261), c) << n;
    }
    EXPECT_TRUE(isBlack(f.at(19, 270))) << "column IC - 1 is the last sample";
}

TEST(PlotWaveform, MovingSumsHoldTheLastWindowOfEveryChannel) {
    ColumnFrame f(300);
    f.L->plot.noise.noiseWindow = 30;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> level(0, 255);
    std::vector<std::array<int, 3>> colours(static_cast<std::size_t>(f.screen.width));
    for (auto& c : colours) {
        c = {level(rng), level(rng), level(rng)};
    }
    f.paint([&](int x, int& r, int& g, int& b) {
        const auto& c = colours[static_cast<std::size_t>(x)];
        r = c[0], g = c[1], b = c[2];
    });
    f.run();
    const auto& line = f.L->plot.line;
    const auto& P = f.L->plot.frame;
    auto window = [](const LineArray& a, int end) {
        int sum = 0;
        for (int i = end - 29; i <= end; ++i) {
            sum += a[static_cast<std::size_t>(i)];
        }
        return sum;
    };
    struct Channel {
        const char* name;
        const LineArray& values;
        std::int32_t sum;
        std::int32_t previous;
    };
    const Channel channels[] = {
        {"red", line.redSamples, P.movingSumRed, P.previousSumRed},
        {"green", line.greenSamples, P.movingSumGreen, P.previousSumGreen},
        {"blue", line.blueSamples, P.movingSumBlue, P.previousSumBlue},
        {"lum", line.lumaSamples, P.movingSumLuma, P.previousSumLuma},
        {"hue", line.hueSamples, P.movingSumHue, P.previousSumHue},
        {"sat", line.saturationSamples, P.movingSumSat, P.previousSumSat},
        {"cb", line.cbSamples, P.movingSumCb, P.previousSumCb},
        {"cr", line.crSamples, P.movingSumCr, P.previousSumCr},
    };
    for (const Channel& c : channels) {
        EXPECT_EQ(c.sum, window(c.values, 299)) << c.name;
        EXPECT_EQ(c.previous, window(c.values, 298)) << c.name;
    }
}

TEST(PlotWaveform, CurveAboveTheMidLevelOpensNoCompleteSlot) {
    ColumnFrame f(100);
    f.paint([](int, int& r, int& g, int& b) { r = g = b = 200; });
    f.run(50);
    const auto& line = f.L->plot.line;
    ASSERT_EQ(f.L->plot.frame.midLevel, 50);
    EXPECT_EQ(line.peakCount, 0);
    EXPECT_EQ(line.valleyCount, 1);
    EXPECT_EQ(line.peakLevels[0], plot_test::lumLevel(200, 200, 200));
    EXPECT_EQ(line.peakPositions[0], 1);
    EXPECT_EQ(line.valleyLevels[1], 257);
}

TEST(PlotWaveform, AlternatingCurveFillsOneSlotPerExcursionAtItsFirstExtreme) {
    const int high = plot_test::greyForLevel(200);
    const int low = plot_test::greyForLevel(50);
    ASSERT_GE(high, 0);
    ASSERT_GE(low, 0);
    ColumnFrame f(101);
    // Blocks of five columns from column 1: high, low, high, ...
    f.paint(
        [&](int x, int& r, int& g, int& b) { r = g = b = ((x - 1) / 5) % 2 == 0 ? high : low; });
    f.run(125);
    const auto& line = f.L->plot.line;
    // Ten high excursions (columns 1, 11, ..., 91), each closed by the low block after it.
    EXPECT_EQ(line.peakCount, 10);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(line.peakLevels[static_cast<std::size_t>(k)], 200) << k;
        EXPECT_EQ(line.peakPositions[static_cast<std::size_t>(k)], 10 * k + 1) << k;
    }
    EXPECT_EQ(line.peakLevels[10], 0) << "the open slot";
    // The first high column opens valley slot 1; low blocks at 6, 16, ..., 96.
    EXPECT_EQ(line.valleyCount, 10);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(line.valleyLevels[static_cast<std::size_t>(i)], 50) << i;
        EXPECT_EQ(line.valleyPositions[static_cast<std::size_t>(i)], 10 * i - 4) << i;
    }
}

// On a flat grey line every noise curve lies on the middle row, one over the other: each blends
// over the ones before it, in the order red, green, blue, luminance, hue, saturation, Cb, Cr.
TEST(PlotWaveform, NoiseCurvesCoverEachOtherInTheirDrawingOrder) {
    ColumnFrame f(100);
    f.L->plot.noiseCurves.set();
    f.L->plot.noise.noiseWindow = 50;
    f.paint([](int, int& r, int& g, int& b) { r = g = b = 90; });
    f.run();
    const TraceColours& t = f.L->st.trace;
    BgraPixel expected = BGRA(0, 0, 0, 255);
    for (const BgraPixel c : {t.redTrace, t.greenTrace, t.blueTrace, t.lumaTrace, t.hueTrace,
                              t.saturationTrace, t.cbTrace, t.crTrace}) {
        expected = BgraPixel{raster::mixLinear(c.blue, expected.blue, c.alpha),
                             raster::mixLinear(c.green, expected.green, c.alpha),
                             raster::mixLinear(c.red, expected.red, c.alpha), 255};
    }
    EXPECT_EQ(f.at(74, 140), expected);
}

}  // namespace
}  // namespace hueloupe
