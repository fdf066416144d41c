// The contrast curve: reference contrast and freezing, markers, the fit's point list and the
// curve drawn from the fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/shell/mouse.h"
#include "plot_test_support.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::isBlack;
using plot_test::makePlotLoupe;
using plot_test::setSegment;
using plot_test::SyntheticScreen;

constexpr BgraPixel kMarker = BGRA(255, 128, 0, 255);
constexpr BgraPixel kFrozenMarker = BGRA(180, 90, 0, 255);
constexpr BgraPixel kCurve = BGRA(0, 255, 255, 255);
constexpr BgraPixel kFrozenCurve = BGRA(100, 255, 255, 255);

struct Pair {
    int max, min, nmax, nmin;
};

// A frame prepared by reset on a 400-column plot over a segment of length c, with the given
// complete pairs in slots 1.. (peakCount = pairs + 1).
struct FitFrame {
    std::unique_ptr<Loupe> L;
    SyntheticScreen screen{2000, 10};

    FitFrame(int c, const std::vector<Pair>& pairs) : L(makePlotLoupe(400)) {
        L->ui.fitCurveBox.checked = true;
        attach(*L, screen);
        setSegment(*L, 1, 9, 1 + c, 9);
        startPlotFrame(L->plot, plotInputs(*L));
        auto& line = L->plot.line;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::size_t k = i + 1;
            line.peakLevels[k] = pairs[i].max;
            line.valleyLevels[k] = pairs[i].min;
            line.peakPositions[k] = pairs[i].nmax;
            line.valleyPositions[k] = pairs[i].nmin;
        }
        line.peakCount = static_cast<int>(pairs.size()) + 1;
    }
    void freeze(double reference) {
        L->plot.fit.referenceFrozen = true;
        L->plot.fit.lastReferenceContrast = reference;
    }
    void run() { drawContrastCurve(L->plot, plotInputs(*L)); }
    const PolynomialFitSeries& series() const { return L->plot.fit.contrastFit; }
    BgraPixel at(int x, int y) const { return L->plot.picture.getPixel(x, y); }
    int count(BgraPixel c, int x0, int x1) const {
        int n = 0;
        for (int x = x0; x <= x1; ++x) {
            for (int y = 0; y < 280; ++y) {
                n += at(x, y) == c ? 1 : 0;
            }
        }
        return n;
    }
};

TEST(PlotFittedCurve, FrozenReferenceNormalisesEachPair) {
    // Maximum 200 and minimum 50: c = 0.6; with the reference 0.8 the point's level is
    // Trunc(0.75 * 255) = 191 and the marker row Trunc(258 - 191.25) = 66.
    FitFrame f(100, {{200, 50, 100, 121}});
    f.freeze(0.8);
    f.run();
    EXPECT_DOUBLE_EQ(f.L->plot.frame.referenceContrast, 0.8);
    EXPECT_DOUBLE_EQ(f.L->plot.fit.lastReferenceContrast, 0.8);
    ASSERT_EQ(f.series().Count(), 1u);
    EXPECT_EQ(f.series().X(0), 110) << "Trunc((100 + 121) / 2)";
    EXPECT_EQ(f.series().Y(0), 191);
    // The marker: columns 108..111, rows 64..67, dark orange while frozen.
    EXPECT_EQ(f.at(108, 64), kFrozenMarker);
    EXPECT_EQ(f.at(111, 66), kFrozenMarker);
    EXPECT_TRUE(isBlack(f.at(112, 65)));
    EXPECT_TRUE(isBlack(f.at(107, 65)));
    EXPECT_TRUE(isBlack(f.at(110, 63)));
}

TEST(PlotFittedCurve, UnfrozenReferenceIsTheLargestContrastOfTheFrame) {
    FitFrame f(100, {{200, 50, 40, 60}, {180, 20, 80, 100}, {150, 100, 140, 160}});
    f.run();
    EXPECT_DOUBLE_EQ(f.L->plot.frame.referenceContrast, 0.8);
    EXPECT_DOUBLE_EQ(f.L->plot.fit.lastReferenceContrast, 0.8) << "kept for a later freeze";
    ASSERT_EQ(f.series().Count(), 3u);
    EXPECT_EQ(f.series().Y(0), 191);
    EXPECT_EQ(f.series().Y(1), 255);
    EXPECT_EQ(f.series().Y(2), 63);  // 0.2 / 0.8
    EXPECT_EQ(f.at(50, 65), kMarker);
    EXPECT_EQ(f.at(90, 2), kMarker);     // level 255: row 3, rows 1..4
    EXPECT_EQ(f.at(150, 193), kMarker);  // row Trunc(258 - 63.75) = 194
}

TEST(PlotFittedCurve, LongLineKeepsTheLastPointListAndDrawsOnlyMarkers) {
    std::vector<Pair> pairs;
    for (int k = 1; k <= 11; ++k) {
        pairs.push_back({230 - 10 * k, 20, 30 * k - 5, 30 * k + 5});
    }
    FitFrame f(400, pairs);  // as long as the plot is wide
    auto& series = f.L->plot.fit.contrastFit;
    series.Clear();
    series.Add(1, 2);
    series.Add(3, 4);
    f.run();
    ASSERT_EQ(series.Count(), 2u);
    EXPECT_EQ(series.Y(1), 4);
    EXPECT_GT(f.count(kMarker, 0, 399), 0);
    EXPECT_EQ(f.count(kCurve, 0, 399), 400) << "only the opaque fine-grid row 131";
}

TEST(PlotFittedCurve, FrozenReferenceBelowTheFrameLiftsPointsAbove255) {
    FitFrame f(100, {{200, 50, 100, 120}});
    f.freeze(0.3);  // c = 0.6: level 510, row -252
    f.run();
    ASSERT_EQ(f.series().Count(), 1u);
    EXPECT_EQ(f.series().Y(0), 510);
    EXPECT_EQ(f.count(kFrozenMarker, 0, 399), 0) << "the marker is clipped above the plot";
}

TEST(PlotFittedCurve, NothingAtAllWithTheBoxUnchecked) {
    FitFrame f(100, {{200, 50, 100, 120}});
    f.L->ui.fitCurveBox.checked = false;
    f.L->plot.fit.lastReferenceContrast = 0.5;
    f.L->plot.fit.contrastFit.Add(7, 8);
    const BgraBitmap before = f.L->plot.picture;
    f.run();
    EXPECT_EQ(f.L->plot.fit.lastReferenceContrast, 0.5);
    EXPECT_EQ(f.series().Count(), 1u);
    for (int y = 0; y < 280; ++y) {
        for (int x = 0; x < 400; ++x) {
            ASSERT_EQ(f.at(x, y), before.getPixel(x, y)) << x << "," << y;
        }
    }
}

TEST(PlotFittedCurve, WithoutAPositiveReferenceOnlyTheFineGridIsDrawn) {
    FitFrame f(100, {});  // peakCount = 1: no complete pair
    f.L->plot.fit.contrastFit.Add(7, 8);
    f.run();
    EXPECT_EQ(f.L->plot.frame.referenceContrast, 0);
    EXPECT_EQ(f.series().Count(), 0u) << "a short line empties the list";
    EXPECT_EQ(f.count(kMarker, 0, 399), 0);
    EXPECT_EQ(f.at(200, 131), kCurve) << "the fine grid's mid line";
}

// Eleven pairs at columns 30, 60, ..., 330 with falling contrast.
std::vector<Pair> elevenPairs() {
    std::vector<Pair> pairs;
    for (int k = 1; k <= 11; ++k) {
        pairs.push_back({230 - 10 * k, 20 + 3 * k, 30 * k - 5, 30 * k + 5});
    }
    return pairs;
}

TEST(PlotFittedCurve, CurveFollowsTheFitFromTheSecondToTheLastButOnePair) {
    FitFrame f(100, elevenPairs());
    f.run();
    ASSERT_EQ(f.series().Count(), 11u);
    // From Trunc(60 / 10) = 6 to Trunc(300 / 10) = 30: columns 60 .. 300.
    const FitParams a = f.L->plot.fit.contrastFit.params();
    for (int j = 6; j <= 30; ++j) {
        const int y = levelRow(evaluatePolynomial(a, 10.0 * j), 1.0);
        EXPECT_EQ(f.at(10 * j, y), kCurve) << "step " << j;
    }
    // Outside that span only the opaque grid row carries the curve's colour.
    EXPECT_EQ(f.count(kCurve, 0, 59), 60);
    EXPECT_EQ(f.count(kCurve, 301, 399), 99);
    EXPECT_DOUBLE_EQ(f.L->plot.fit.curveX, 300);
    EXPECT_DOUBLE_EQ(f.L->plot.fit.prevCurveX, 300);
}

TEST(PlotFittedCurve, FrozenCurveIsHorizontalStepsWithoutJoins) {
    FitFrame f(100, elevenPairs());
    f.freeze(0.9);
    f.run();
    const FitParams a = f.L->plot.fit.contrastFit.params();
    for (int j = 7; j <= 30; ++j) {
        // The step into column 10 j stays on the level of the previous point.
        const int y = levelRow(evaluatePolynomial(a, 10.0 * (j - 1)), 1.0);
        if ((y - 3) % 32 == 0) {
            continue;  // a fine-grid row blends over the step
        }
        EXPECT_EQ(f.at(10 * j - 5, y), kFrozenCurve) << j;
        EXPECT_EQ(f.count(kFrozenCurve, 10 * j - 5, 10 * j - 5), 1) << j;
    }
    EXPECT_EQ(f.count(kCurve, 61, 299), 299 - 61 + 1) << "no unfrozen curve, grid row only";
}

TEST(PlotFittedCurve, NoCurveFromFewerThanEightPoints) {
    std::vector<Pair> pairs = elevenPairs();
    pairs.resize(7);
    FitFrame f(100, pairs);
    f.run();
    EXPECT_EQ(f.series().Count(), 7u);
    EXPECT_GT(f.count(kMarker, 0, 399), 0);
    EXPECT_EQ(f.count(kCurve, 0, 399), 400) << "the fine grid's mid row only";
}

// A resolution pattern across columns 653..1249 of every row: black and white bars whose width
// falls from 20 to 1.5 pixels, softened by a Gaussian blur of 1.5 pixels, so the contrast of
// the bars falls along the row; grey 128 elsewhere.
SyntheticScreen blurredBarSweep() {
    constexpr int kWidth = 1300;
    constexpr int kFirst = 653;
    constexpr int kEnd = 1250;
    std::vector<double> bars(kWidth, 128.0);
    double phase = 0;
    for (int x = kFirst; x < kEnd; ++x) {
        const double t = static_cast<double>(x - kFirst) / (kEnd - kFirst);
        phase += 1.0 / (40.0 * std::pow(3.0 / 40.0, t));  // one over the period
        bars[static_cast<std::size_t>(x)] = std::fmod(phase, 1.0) < 0.5 ? 230.0 : 20.0;
    }
    constexpr double kSigma = 1.5;
    constexpr int kReach = 6;
    SyntheticScreen screen(kWidth, 21, 128, 128, 128);
    for (int x = 0; x < kWidth; ++x) {
        double sum = 0;
        double weights = 0;
        for (int d = -kReach; d <= kReach; ++d) {
            const int from = std::clamp(x + d, 0, kWidth - 1);
            const double w = std::exp(-d * d / (2 * kSigma * kSigma));
            sum += w * bars[static_cast<std::size_t>(from)];
            weights += w;
        }
        const int v = static_cast<int>(std::nearbyint(sum / weights));
        for (int y = 0; y < screen.height; ++y) {
            screen.setGrey(x, y, v);
        }
    }
    return screen;
}

// A middle click on the plot makes the window one pixel wider than the line is long (596 screen
// pixels): one plot column per pixel, just enough for the fit. The hue and saturation strips,
// shown while the hue box is checked, take 16 of those columns: the line is then longer than the
// plot is wide, and a frame marks the contrast of each pair without fitting a curve. A window
// wide enough to leave the line its columns beside the strips fits again.
TEST(PlotFittedCurve, CurveAtOneColumnPerPixelNeedsTheColumnsTheStripsTake) {
    struct Case {
        const char* what;
        bool strips;  // hue box checked
        int width;    // 0: the middle click's width
        int plotColumns;
        bool curve;
    };
    const Case cases[] = {
        {"middle click", false, 0, 597, true},
        {"middle click, strips shown", true, 0, 597 - 16, false},
        {"as wide as the line is long", false, 596, 596, false},
        {"760 wide, strips shown", true, 760, 760 - 16, true},
    };
    const SyntheticScreen screen = blurredBarSweep();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto L = makePlotLoupe(285);
        L->ui.fitCurveBox.checked = true;
        L->ui.hueBox.checked = c.strips;
        attach(*L, screen);
        setSegment(*L, 653, 10, 1249, 10);
        drawPlotFrame(L->plot, plotInputs(*L));
        ASSERT_DOUBLE_EQ(L->plot.frame.segmentLength, 596.0);
        onPlotPress(L->plot, L->ui.mainWindow, {.middle = true});
        ASSERT_EQ(L->ui.mainWindow.width, 597);
        if (c.width != 0) {
            L->ui.mainWindow.width = c.width;
        }
        // The mid level follows the previous frame: the second frame at the new width settles.
        drawPlotFrame(L->plot, plotInputs(*L));
        drawPlotFrame(L->plot, plotInputs(*L));

        const PlotView& plot = L->plot;
        ASSERT_EQ(plot.line.plotPixelWidth, c.plotColumns);
        EXPECT_GE(plot.line.peakCount, 10) << "pairs of the pattern";
        int markers = 0;
        int curve = 0;
        for (int y = 0; y < plot.picture.height(); ++y) {
            for (int x = 0; x < plot.picture.width(); ++x) {
                markers += plot.picture.getPixel(x, y) == kMarker ? 1 : 0;
                // Row 131 is the fine grid's opaque mid line.
                curve += y != 131 && plot.picture.getPixel(x, y) == kCurve ? 1 : 0;
            }
        }
        EXPECT_GT(markers, 0);
        if (c.curve) {
            EXPECT_EQ(plot.fit.contrastFit.Count(),
                      static_cast<std::size_t>(plot.line.peakCount - 1));
            EXPECT_GT(curve, 100);
        } else {
            // No frame fitted: the point list is still the empty one of the start.
            EXPECT_EQ(plot.fit.contrastFit.Count(), 0u);
            EXPECT_EQ(curve, 0);
        }
    }
}

}  // namespace
}  // namespace hueloupe
