// The pixel pass: luminance sum, vectorscope trace, deviation sums, histograms and the two
// noise-peak detectors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "core/plot/line_statistics.h"
#include "plot_test_support.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::greyForLevel;
using plot_test::lumLevel;
using plot_test::makePlotLoupe;
using plot_test::setSegment;
using plot_test::SyntheticScreen;

// A horizontal segment of `length` pixels from (0, 5): sample N reads screen column N.
struct PixelFrame {
    std::unique_ptr<Loupe> L;
    // Five columns wider than the segment, so a painting function is also called for columns past
    // its end and must accept them.
    SyntheticScreen screen;
    int length;
    // Number of the last sample the pass reached, set by run(). It is length - 1, for example 119
    // for a length of 120.
    int nLast = 0;

    // The window of 10 and the limit of 20 are what the tests repeat as literals, in
    // referenceDeviations and in the histogram bounds. A test that needs other settings changes
    // them between construction and run().
    explicit PixelFrame(int len) : L(makePlotLoupe(400)), screen(len + 5, 10), length(len) {
        L->st.views.lowerPanel = LowerPanel::Noise;
        L->plot.noise.noiseWindow = 10;
        L->plot.noise.noiseLimit = 20;
    }
    // Colours screen column x by f(x).
    void paint(const std::function<void(int, int&, int&, int&)>& f) {
        for (int x = 0; x < screen.width; ++x) {
            int r = 0, g = 0, b = 0;
            f(x, r, g, b);
            for (int y = 0; y < screen.height; ++y) {
                screen.set(x, y, r, g, b);
            }
        }
    }
    // The segment and the frame have to be set up before the pixel pass fills its sums. Calling
    // startPlotFrame here rather than in the constructor lets the pass see the panel, the window
    // and the pixels a test has set since.
    void run() {
        attach(*L, screen);
        setSegment(*L, 0, 5, length, 5);
        startPlotFrame(L->plot, plotInputs(*L));
        nLast = plot::runPixelPass(L->plot, plotInputs(*L));
    }
    const NoiseStats& noise() const { return L->plot.noise; }
};

// The deviation rule computed the slow way: sample c = n - avnum / 2 against the plain sum of
// the last min(n, avnum) samples over avnum, rounded halves to even, for n = avnum + 1 .. last.
std::vector<int> referenceDeviations(const std::vector<int>& v, int avnum, int last) {
    // For avnum = 10 and n = 11 the window is v[2] to v[11] and the sample compared with its mean
    // is v[6]. The result has last - avnum entries, and v must hold last + 1 values because it is
    // indexed by sample number.
    std::vector<int> d;
    for (int n = avnum + 1; n <= last; ++n) {
        double sum = 0;
        for (int i = n - avnum + 1; i <= n; ++i) {
            sum += v[static_cast<std::size_t>(i)];
        }
        // Rounding comes before the caller squares or compares with the limit, so sums and bins
        // are made of whole levels. Under the default rounding mode -2.5 becomes -2, not -3.
        d.push_back(static_cast<int>(
            std::nearbyint(v[static_cast<std::size_t>(n - avnum / 2)] - sum / avnum)));
    }
    return d;
}

TEST(PlotLineStatistics, EverySampleIsSummedAndTracedOnTheVectorscope) {
    PixelFrame f(120);
    f.paint([](int x, int& r, int& g, int& b) { r = g = b = x % 200; });
    f.run();
    ASSERT_EQ(f.nLast, 119);
    // The sum starts at sample 1: sample 0 is not part of the pass's total. The modulus in the
    // painting never takes effect here, since the screen is 125 columns wide.
    long double sum = 0;
    for (int n = 1; n <= 119; ++n) {
        sum += lumLevel(n, n, n);
    }
    EXPECT_EQ(f.L->plot.line.lumaSum, sum);
    // Grey samples all land on the scope centre (176, 150) as 4 x 4 squares.
    const BgraBitmap& scope = f.L->scope.picture;
    // A 4 x 4 square around (176, 150) covers columns 174 to 177 and rows 148 to 151, so its first
    // corner is lit and column 178 is the first one outside.
    EXPECT_FALSE(plot_test::isBlack(scope.getPixel(176, 150)));
    EXPECT_FALSE(plot_test::isBlack(scope.getPixel(174, 148)));
    EXPECT_TRUE(plot_test::isBlack(scope.getPixel(178, 150)));
}

TEST(PlotLineStatistics, UniformSegmentHasNoNoise) {
    // The second colour is not grey, so the chroma and saturation sums are also checked on values
    // other than those of a neutral colour.
    for (const auto& colour : {std::array<int, 3>{128, 128, 128}, {200, 40, 90}}) {
        PixelFrame f(300);
        f.paint([&](int, int& r, int& g, int& b) { r = colour[0], g = colour[1], b = colour[2]; });
        f.run();
        const NoiseStats& n = f.noise();
        for (const double v : {n.sumSqLuma, n.sumSqRed, n.sumSqGreen, n.sumSqBlue, n.sumSqCb,
                               n.sumSqCr, n.sumSqSaturation}) {
            EXPECT_EQ(v, 0) << colour[0];
        }
        const auto& P = f.L->plot.frame;
        for (std::size_t k = 1; k <= 20; ++k) {
            EXPECT_EQ(P.lumaNoiseHistogram[k] + P.redNoiseHistogram[k] + P.greenNoiseHistogram[k] +
                          P.blueNoiseHistogram[k],
                      0)
                << k;
        }
        EXPECT_EQ(n.lumaPeakCount, 0);
        EXPECT_EQ(n.saturationPeakCount, 0);
    }
}

TEST(PlotLineStatistics, AlternatingLevelsDeviateByHalfTheStepAndPeakEveryTwoPixels) {
    // Ten consecutive samples hold five of each level, so the window mean is 105 wherever the
    // window stands and each deviation is -5 or +5.
    const int g100 = greyForLevel(100);
    const int g110 = greyForLevel(110);
    ASSERT_GE(g100, 0);
    ASSERT_GE(g110, 0);
    int peaksAt[2] = {0, 0};
    // The two lengths differ by ten full periods of the pattern. Comparing their counts cancels
    // whatever the detector does while it starts up.
    for (const int length : {200, 220}) {
        PixelFrame f(length);
        f.paint([&](int x, int& r, int& g, int& b) { r = g = b = x % 2 == 0 ? g100 : g110; });
        f.run();
        // For length 200 this is 199 - 10 = 189 samples, giving a sum of squares of 4725.
        const int full = f.nLast - 10;  // samples with a full window
        EXPECT_EQ(f.noise().sumSqLuma, 25.0 * full) << "every deviation is -5 or +5";
        const auto& P = f.L->plot.frame;
        // A bin gathers magnitudes, not a number of hits: each deviation of 5 adds 5, which makes
        // 945 for 189 samples.
        EXPECT_EQ(P.lumaNoiseHistogram[5], 5.0 * full);
        for (const std::size_t k : {std::size_t{1}, std::size_t{4}, std::size_t{6}}) {
            EXPECT_EQ(P.lumaNoiseHistogram[k], 0) << k;
        }
        peaksAt[length == 200 ? 0 : 1] = f.noise().lumaPeakCount;
    }
    // Twenty more pixels of the steady pattern add ten luminance peaks.
    EXPECT_EQ(peaksAt[1] - peaksAt[0], 10);
}

TEST(PlotLineStatistics, EdgeDeviationsAboveMaxNoiseAreLeftOut) {
    PixelFrame f(200);
    // Near the edge the mean moves 10 levels per sample. From n = 100 the deviations run -10, -20,
    // -30, -40, -50, 40, 30, 20, 10 and then return to 0.
    auto red = [](int x) { return x < 100 ? 50 : 150; };
    f.paint([&](int x, int& r, int& g, int& b) {
        r = red(x);
        g = b = 0;
    });
    f.L->plot.frame.redNoiseHistogram[30] = 7;  // above noiseLimit: neither cleared nor used
    f.run();
    // Indexed by sample number like the pass. Element 0 stays unused, as the first window begins
    // at sample 2.
    std::vector<int> v(static_cast<std::size_t>(f.nLast) + 1);
    for (int n = 1; n <= f.nLast; ++n) {
        v[static_cast<std::size_t>(n)] = red(n);
    }
    double kept = 0;
    double all = 0;
    std::array<double, 21> bins{};
    int excluded = 0;
    for (const int d : referenceDeviations(v, 10, f.nLast)) {
        all += d * d;
        // The limit itself still counts: the two deviations of magnitude 20 are kept and the five
        // larger ones dropped, so the kept sum is 100 + 400 + 400 + 100 = 1000.
        if (std::abs(d) <= 20) {
            kept += d * d;
            if (d != 0) {
                bins[static_cast<std::size_t>(std::abs(d))] += std::abs(d);
            }
        } else {
            ++excluded;
        }
    }
    ASSERT_GT(excluded, 0) << "the edge produces deviations beyond 20";
    ASSERT_GT(kept, 0);
    // Exact comparison is possible because both sides add squares of whole numbers, which a double
    // holds without error at this size.
    EXPECT_EQ(f.noise().sumSqRed, kept);
    EXPECT_LT(f.noise().sumSqRed, all);
    for (std::size_t k = 1; k <= 20; ++k) {
        EXPECT_EQ(f.L->plot.frame.redNoiseHistogram[k], bins[k]) << k;
    }
    EXPECT_EQ(f.L->plot.frame.redNoiseHistogram[30], 7);
}

// A colour (r, g, g) whose saturation level is `level`, searching r downwards from 255.
bool findSatLevel(int level, int g, int& r) {
    // Going down from 255 picks the strongest red that fits, and the search ends at grey, where r
    // equals g. On failure r is left as it was, so callers must check the result.
    for (int rr = 255; rr >= g; --rr) {
        ColourReading cs;
        cs.reset();
        cs.red = rr, cs.green = g, cs.blue = g;
        convertRgb(cs, ColourModel::Ych);
        // The percentage is scaled to 0..255 and truncated: 39.5 % gives 100.7 and therefore
        // counts as level 100.
        if (static_cast<int>(cs.channelChromaRelative * 255 / 100) == level) {
            r = rr;
            return true;
        }
    }
    return false;
}

TEST(PlotLineStatistics, SaturationEventsCountTroughsWhileLuminancePeaksDoNot) {
    // A negative lumPeaks means the luminance count is not checked. Changing red at fixed green
    // and blue also shifts the luminance, so those rows make no statement about it.
    struct Case {
        const char* what;
        bool saturation;  // the single pixel changes saturation (else luminance)
        int delta;        // levels, at pixel 100 of an otherwise flat segment
        int lumPeaks;
        int satEvents;
    };
    const Case cases[] = {
        {"luminance dip", false, -25, 0, 0},
        {"luminance bump", false, 25, 1, 0},
        {"saturation dip", true, -25, -1, 1},
        {"saturation bump", true, 25, -1, 1},
    };
    for (const Case& c : cases) {
        int base[3] = {0, 0, 0};
        int odd[3] = {0, 0, 0};
        if (c.saturation) {
            int r0 = 0, r1 = 0;
            ASSERT_TRUE(findSatLevel(100, 60, r0));
            ASSERT_TRUE(findSatLevel(100 + c.delta, 60, r1));
            base[0] = r0, base[1] = base[2] = 60;
            odd[0] = r1, odd[1] = odd[2] = 60;
        } else {
            // Some levels belong to no grey; take the first base level from 120 on where both
            // the base and the changed level do.
            int g0 = -1, g1 = -1;
            // Both greys are looked up again for each base level, so the loop stops on a matching
            // pair. If none is found below 160, the assertions after it end the test.
            for (int level = 120; level < 160 && (g0 < 0 || g1 < 0); ++level) {
                g0 = greyForLevel(level);
                g1 = greyForLevel(level + c.delta);
            }
            ASSERT_GE(g0, 0);
            ASSERT_GE(g1, 0);
            base[0] = base[1] = base[2] = g0;
            odd[0] = odd[1] = odd[2] = g1;
        }
        PixelFrame f(200);
        f.paint([&](int x, int& r, int& g, int& b) {
            // The change is one column wide, so the signal leaves the base level and returns at
            // once: a single trough or a single peak.
            const int* col = x == 100 ? odd : base;
            r = col[0], g = col[1], b = col[2];
        });
        f.run();
        if (c.lumPeaks >= 0) {
            EXPECT_EQ(f.noise().lumaPeakCount, c.lumPeaks) << c.what;
        }
        EXPECT_EQ(f.noise().saturationPeakCount, c.satEvents) << c.what;
    }
}

TEST(PlotLineStatistics, MagnifierPanelKeepsSumsAtZeroButStillCountsPeaks) {
    const int g100 = greyForLevel(100);
    const int g110 = greyForLevel(110);
    int peaks[2] = {0, 0};
    for (const LowerPanel panel : {LowerPanel::Magnifier, LowerPanel::Noise}) {
        PixelFrame f(200);
        // Overrides the noise panel chosen by the constructor, and has to come before run() starts
        // the frame.
        f.L->st.views.lowerPanel = panel;
        f.paint([&](int x, int& r, int& g, int& b) {
            r = x % 2 == 0 ? g100 : g110;
            g = b = x % 2 == 0 ? 30 : 60;  // saturated: saturation swings too
        });
        f.run();
        const NoiseStats& n = f.noise();
        const auto& P = f.L->plot.frame;
        const double sums = n.sumSqLuma + n.sumSqRed + n.sumSqGreen + n.sumSqBlue + n.sumSqCb +
                            n.sumSqCr + n.sumSqSaturation + P.lumaNoiseHistogram[5] +
                            P.redNoiseHistogram[5];
        if (panel == LowerPanel::Magnifier) {
            EXPECT_EQ(sums, 0);
        } else {
            EXPECT_GT(sums, 0);
        }
        // Without this check two detectors that found nothing would also compare equal at the end.
        EXPECT_GT(n.lumaPeakCount + n.saturationPeakCount, 0);
        // Packs both counts into one number, for example 12 and 7 into 12007, so that one
        // comparison covers them. The panel's value serves as the index and must be 0 or 1.
        peaks[static_cast<int>(panel)] = n.lumaPeakCount * 1000 + n.saturationPeakCount;
    }
    EXPECT_EQ(peaks[0], peaks[1]);
}

TEST(PlotLineStatistics, LuminanceNoiseFigureMatchesAnIndependentEstimate) {
    // Gaussian noise of sigma 3 levels around mid grey, far from clipping.
    const int length = 2000;
    PixelFrame f(length);
    // The mean contains the compared sample itself, which lowers the measured spread slightly.
    // With 50 samples the factor is about sqrt(49 / 50), or 0.99.
    f.L->plot.noise.noiseWindow = 50;
    std::mt19937 rng(20240601);
    std::normal_distribution<double> noise(0.0, 3.0);
    // Sized by the screen, not by the segment, because paint() asks for all 2005 columns.
    std::vector<int> grey(static_cast<std::size_t>(f.screen.width));
    for (int& g : grey) {
        g = static_cast<int>(std::nearbyint(128 + noise(rng)));
    }
    f.paint([&](int x, int& r, int& g, int& b) { r = g = b = grey[static_cast<std::size_t>(x)]; });
    f.run();
    // The pass gathers sums; noiseLuma is worked out from them when the panel is drawn.
    drawNoisePanel(f.L->plot, plotInputs(*f.L), f.nLast);
    ASSERT_EQ(f.nLast, length - 1);
    // The same figure computed in the test: luminance levels, plain window sums, rounding.
    std::vector<int> lum(static_cast<std::size_t>(f.nLast) + 1);
    for (int n = 1; n <= f.nLast; ++n) {
        const int g = grey[static_cast<std::size_t>(n)];
        lum[static_cast<std::size_t>(n)] = lumLevel(g, g, g);
    }
    double sumSq = 0;
    for (const int d : referenceDeviations(lum, 50, f.nLast)) {
        sumSq += std::abs(d) <= 20 ? d * d : 0;
    }
    // The divisor is the line length, 2000, although 1999 - 50 = 1949 deviations were summed. This
    // lowers the figure by a little over one percent.
    const double sigma = std::sqrt(sumSq / length);
    // Tests the reference before it is used as a yardstick. The comparison below then allows the
    // tool's figure ten percent either way.
    EXPECT_NEAR(sigma, 3.0, 0.3) << "the synthetic noise is what it claims";
    EXPECT_NEAR(f.noise().noiseLuma, sigma, 0.1 * sigma);
}

}  // namespace
}  // namespace hueloupe
