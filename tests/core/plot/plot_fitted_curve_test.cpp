// The contrast curve: reference contrast and freezing, markers, the fit's point list and the
// curve drawn from the fit.
#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace hueloupe
