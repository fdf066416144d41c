// The averaging set: counting "+" presses, the sums added by the pass, the chroma and hue of the
// averaged pair in each model, the snapshot flags of "X" and clearing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/model/loupe.h"
#include "core/sampling/averaging_set.h"

namespace hueloupe {
namespace {

std::unique_ptr<Loupe> multiPatchLoupe(int model = 0) {
    auto L = std::make_unique<Loupe>();
    L->ui.plotView.visible = false;
    L->st.views.colourModel = model;
    L->st.colours.averagedRecord.reset();
    return L;
}

// One "+" press in multi-patch mode: the click, the pass's step, the end of the snapshot.
void press(Loupe& L) {
    onAverageAdd(L);
    if (L.st.avg.addPending) {
        addToAveragingSet(L);
    }
    finishAverageAdd(L);
}

void setMeans(Loupe& L, int i, double base) {
    auto& st = L.st.stats;
    st.meanRed[i] = base + 1;
    st.meanGreen[i] = base + 2;
    st.meanBlue[i] = base + 3;
    st.meanLuma[i] = base + 4;
    st.meanCb[i] = base + 5;
    st.meanCr[i] = base + 6;
    L.st.points.x[i] = static_cast<int>(base) + 7;
    L.st.points.y[i] = static_cast<int>(base) + 8;
}

double hueOf(double first, double second) {
    const double h = std::atan2(second, first) * 180 / std::numbers::pi;
    return h < 0 ? h + 360 : h;
}

TEST(AveragingSet, PlusCountsAndMarksAnAdditionInMultiPatchModeOnly) {
    auto L = multiPatchLoupe();
    onAverageAdd(*L);
    EXPECT_EQ(L->st.avg.additions, 1);
    EXPECT_TRUE(L->st.avg.addPending);
    EXPECT_TRUE(L->st.log.takingSnapshot);
    finishAverageAdd(*L);
    EXPECT_FALSE(L->st.log.takingSnapshot);

    auto lineMode = multiPatchLoupe();
    lineMode->ui.plotView.visible = true;
    onAverageAdd(*lineMode);
    EXPECT_EQ(lineMode->st.avg.additions, 0);
    EXPECT_FALSE(lineMode->st.avg.addPending);
    EXPECT_TRUE(lineMode->st.log.takingSnapshot);  // the snapshot is still taken
}

// Three additions: each placed point's sums grow by that pass's means; the pointer patch
// (entry 0) and the entries above the placed points are never touched.
TEST(AveragingSet, ThreeAdditionsSumThePatchMeansOfThePlacedPoints) {
    auto L = multiPatchLoupe();
    L->st.points.count = 2;
    auto& avg = L->st.avg;
    avg.sumRed[0] = 77;
    avg.sumCb[0] = -5;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i <= 3; ++i) {
            setMeans(*L, i, 10.0 * pass + 100.0 * i);
        }
        press(*L);
    }
    EXPECT_EQ(avg.additions, 3);
    EXPECT_FALSE(avg.addPending);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const double base = 30.0 + 300.0 * i;  // sum of 10 * pass + 100 * i over three passes
        EXPECT_DOUBLE_EQ(avg.sumRed[i], base + 3);
        EXPECT_DOUBLE_EQ(avg.sumGreen[i], base + 6);
        EXPECT_DOUBLE_EQ(avg.sumBlue[i], base + 9);
        EXPECT_DOUBLE_EQ(avg.sumLuma[i], base + 12);
        EXPECT_DOUBLE_EQ(avg.sumCb[i], base + 15);
        EXPECT_DOUBLE_EQ(avg.sumCr[i], base + 18);
        // Derived from the mean pair of the three additions.
        const double cb = (base + 15) / 3;
        const double cr = (base + 18) / 3;
        EXPECT_NEAR(avg.averageChroma[i], std::hypot(cb, cr), 1e-9);
        EXPECT_NEAR(avg.averageHue[i], hueOf(cb, cr), 1e-9);
    }
    EXPECT_EQ(avg.sumRed[0], 77);
    EXPECT_EQ(avg.sumCb[0], -5);
    EXPECT_EQ(avg.sumGreen[0], 0);
    EXPECT_EQ(avg.averageChroma[0], 0);
    EXPECT_EQ(avg.sumRed[3], 0);
}

// The averaged chroma pair through the polar step of each model.
TEST(AveragingSet, AveragedPairGivesChromaAndHueOfTheModel) {
    struct Case {
        int model;
        double cb, cr;
        double satRel, sat, hue;
    };
    const double red709 = std::hypot(-29.835, 130.305);
    const Case cases[] = {
        // Model 0: chroma in levels, relative to the largest 8-bit chroma, hue from +Cb.
        {0, -29.835, 130.305, 100 * red709 / 255 / 0.6087133972568700, red709, 102.896},
        {0, 40, 0, 100 * 40 / 255.0 / 0.6087133972568700, 40, -1},
        // Model 1: C* and C* / 1.35.
        {1, 3, 4, 5 / 1.35, 5, 53.1301},
        {1, 0, 4, 4 / 1.35, 4, -1},
        // Model 2: the pair is a mean saturation vector; its length is the saturation.
        {2, 3, 4, 5, 5, 53.1301},
        {2, -30, -40, 50, 50, 233.1301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "model " << c.model << " " << c.cb << "," << c.cr);
        auto L = multiPatchLoupe(c.model);
        L->st.points.count = 1;
        // Two additions whose mean is the pair.
        L->st.stats.meanCb[1] = c.cb - 1;
        L->st.stats.meanCr[1] = c.cr + 2;
        press(*L);
        L->st.stats.meanCb[1] = c.cb + 1;
        L->st.stats.meanCr[1] = c.cr - 2;
        press(*L);
        const auto& avg = L->st.avg;
        EXPECT_NEAR(avg.averageSaturation[1], c.satRel, 1e-9);
        EXPECT_NEAR(avg.averageChroma[1], c.sat, 1e-9);
        EXPECT_NEAR(avg.averageHue[1], c.hue, 1e-3);
    }
}

TEST(AveragingSet, LeftButtonOnXShowsTheSnapshotUntilReleased) {
    auto L = multiPatchLoupe();
    L->st.points.count = 1;
    setMeans(*L, 1, 10);
    press(*L);
    MouseInput left;
    left.left = true;
    onAverageDeletePress(*L, left);
    EXPECT_TRUE(L->st.log.showingSnapshot);
    EXPECT_FALSE(L->ui.samplingTimerOn);
    EXPECT_EQ(L->st.avg.additions, 1);  // the set is kept
    EXPECT_EQ(L->st.avg.sumRed[1], 11);

    L->st.log.takingSnapshot = true;
    onAverageDeleteRelease(*L);
    EXPECT_FALSE(L->st.log.showingSnapshot);
    EXPECT_FALSE(L->st.log.takingSnapshot);
    EXPECT_TRUE(L->ui.samplingTimerOn);
}

// A right click clears entries 1 to 100 and the count without freezing the display; entry 0
// keeps its value.
TEST(AveragingSet, RightButtonOnXClearsTheSet) {
    auto L = multiPatchLoupe();
    auto& avg = L->st.avg;
    L->st.points.count = 2;
    setMeans(*L, 1, 10);
    setMeans(*L, 2, 20);
    press(*L);
    press(*L);
    for (PatchArray* a : {&avg.sumRed, &avg.sumGreen, &avg.sumBlue, &avg.sumLuma, &avg.averageHue,
                          &avg.averageChroma, &avg.averageSaturation, &avg.sumCb, &avg.sumCr}) {
        (*a)[0] = 9;
        (*a)[100] = 3;  // stale entries far above the points are cleared too
    }
    avg.addPending = true;

    MouseInput right;
    right.right = true;
    onAverageDeletePress(*L, right);
    EXPECT_EQ(avg.additions, 0);
    EXPECT_FALSE(avg.addPending);
    EXPECT_FALSE(L->st.log.showingSnapshot);
    EXPECT_TRUE(L->ui.samplingTimerOn);
    for (const PatchArray* a :
         {&avg.sumRed, &avg.sumGreen, &avg.sumBlue, &avg.sumLuma, &avg.averageHue,
          &avg.averageChroma, &avg.averageSaturation, &avg.sumCb, &avg.sumCr}) {
        EXPECT_EQ((*a)[0], 9);
        for (int i = 1; i <= kMaxPointIndex; ++i) {
            ASSERT_EQ((*a)[i], 0) << i;
        }
    }

    // Counting starts again from one.
    press(*L);
    EXPECT_EQ(avg.additions, 1);
    EXPECT_EQ(avg.sumRed[1], 11);
}

// Sums are kept by point number: points cleared and placed again add to the old sums.
TEST(AveragingSet, SumsFollowPointNumbersAcrossNewPoints) {
    auto L = multiPatchLoupe();
    L->st.points.count = 1;
    setMeans(*L, 1, 10);
    press(*L);
    L->st.points.count = 0;
    press(*L);  // counts, adds nothing
    L->st.points.count = 1;
    setMeans(*L, 1, 50);
    press(*L);
    EXPECT_EQ(L->st.avg.additions, 3);
    EXPECT_DOUBLE_EQ(L->st.avg.sumRed[1], 11 + 51);
    EXPECT_NEAR(L->st.avg.averageChroma[1], std::hypot((15 + 55) / 3.0, (16 + 56) / 3.0), 1e-9);
}

}  // namespace
}  // namespace hueloupe
