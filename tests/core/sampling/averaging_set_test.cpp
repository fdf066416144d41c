// The averaging set: counting "+" presses, the sums added by the pass, the chroma and hue of the
// averaged pair in each model, the snapshot flags of "X" and clearing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/model/averaging_set.h"
#include "core/model/measuring_state.h"
#include "core/model/window_model.h"
#include "core/sampling/averaging_set.h"

namespace hueloupe {
namespace {

// What the averaging set reads and changes: the measurement of the pass, the number of
// placed points, the colour model, the mode and the sampling timer.
struct Session {
    AveragingSet set;
    Measurement measurement;
    int pointCount = 0;
    int model = 0;
    bool lineMode = false;
    WindowModel ui;
};

std::unique_ptr<Session> multiPatchSession(int model = 0) {
    auto s = std::make_unique<Session>();
    s->model = model;
    return s;
}

// One "+" press: the click, the pass's step, the end of the snapshot.
void press(Session& s) {
    onAverageAdd(s.set, s.lineMode);
    if (s.set.addPending) {
        addToAveragingSet(s.set, s.measurement, s.pointCount, static_cast<ColourModel>(s.model));
    }
    finishAverageAdd(s.set);
}

void setMeans(Session& s, int i, double base) {
    PatchQuantities& mean = s.measurement.patches[i].mean;
    mean.red = base + 1;
    mean.green = base + 2;
    mean.blue = base + 3;
    mean.luma = base + 4;
    mean.chromaCb = base + 5;
    mean.chromaCr = base + 6;
}

double hueOf(double first, double second) {
    const double h = std::atan2(second, first) * 180 / std::numbers::pi;
    return h < 0 ? h + 360 : h;
}

TEST(AveragingSet, PlusCountsAndMarksAnAdditionInMultiPatchModeOnly) {
    AveragingSet multiPatch;
    onAverageAdd(multiPatch, false);
    EXPECT_EQ(multiPatch.additions, 1);
    EXPECT_TRUE(multiPatch.addPending);
    EXPECT_TRUE(multiPatch.takingSnapshot);
    finishAverageAdd(multiPatch);
    EXPECT_FALSE(multiPatch.takingSnapshot);

    AveragingSet lineMode;
    onAverageAdd(lineMode, true);
    EXPECT_EQ(lineMode.additions, 0);
    EXPECT_FALSE(lineMode.addPending);
    EXPECT_TRUE(lineMode.takingSnapshot);  // the snapshot is still taken
}

// Three additions: each placed point's sums grow by that pass's means; the pointer patch
// (entry 0) and the entries above the placed points are never touched.
TEST(AveragingSet, ThreeAdditionsSumThePatchMeansOfThePlacedPoints) {
    auto s = multiPatchSession();
    s->pointCount = 2;
    auto& avg = s->set;
    avg.sumRed[0] = 77;
    avg.sumCb[0] = -5;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i <= 3; ++i) {
            setMeans(*s, i, 10.0 * pass + 100.0 * i);
        }
        press(*s);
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
        auto s = multiPatchSession(c.model);
        s->pointCount = 1;
        // Two additions whose mean is the pair.
        s->measurement.patches[1].mean.chromaCb = c.cb - 1;
        s->measurement.patches[1].mean.chromaCr = c.cr + 2;
        press(*s);
        s->measurement.patches[1].mean.chromaCb = c.cb + 1;
        s->measurement.patches[1].mean.chromaCr = c.cr - 2;
        press(*s);
        const auto& avg = s->set;
        EXPECT_NEAR(avg.averageSaturation[1], c.satRel, 1e-9);
        EXPECT_NEAR(avg.averageChroma[1], c.sat, 1e-9);
        EXPECT_NEAR(avg.averageHue[1], c.hue, 1e-3);
    }
}

TEST(AveragingSet, LeftButtonOnXShowsTheSnapshotUntilReleased) {
    auto s = multiPatchSession();
    s->pointCount = 1;
    setMeans(*s, 1, 10);
    press(*s);
    MouseInput left;
    left.left = true;
    onAverageDeletePress(s->set, s->ui, left);
    EXPECT_TRUE(s->set.showingSnapshot);
    EXPECT_FALSE(s->ui.samplingTimerOn);
    EXPECT_EQ(s->set.additions, 1);  // the set is kept
    EXPECT_EQ(s->set.sumRed[1], 11);

    s->set.takingSnapshot = true;
    onAverageDeleteRelease(s->set, s->ui);
    EXPECT_FALSE(s->set.showingSnapshot);
    EXPECT_FALSE(s->set.takingSnapshot);
    EXPECT_TRUE(s->ui.samplingTimerOn);
}

// A right click clears entries 1 to 100 and the count without freezing the display; entry 0
// keeps its value.
TEST(AveragingSet, RightButtonOnXClearsTheSet) {
    auto s = multiPatchSession();
    auto& avg = s->set;
    s->pointCount = 2;
    setMeans(*s, 1, 10);
    setMeans(*s, 2, 20);
    press(*s);
    press(*s);
    for (PatchArray* a : {&avg.sumRed, &avg.sumGreen, &avg.sumBlue, &avg.sumLuma, &avg.averageHue,
                          &avg.averageChroma, &avg.averageSaturation, &avg.sumCb, &avg.sumCr}) {
        (*a)[0] = 9;
        (*a)[100] = 3;  // stale entries far above the points are cleared too
    }
    avg.addPending = true;

    MouseInput right;
    right.right = true;
    onAverageDeletePress(s->set, s->ui, right);
    EXPECT_EQ(avg.additions, 0);
    EXPECT_FALSE(avg.addPending);
    EXPECT_FALSE(s->set.showingSnapshot);
    EXPECT_TRUE(s->ui.samplingTimerOn);
    for (const PatchArray* a :
         {&avg.sumRed, &avg.sumGreen, &avg.sumBlue, &avg.sumLuma, &avg.averageHue,
          &avg.averageChroma, &avg.averageSaturation, &avg.sumCb, &avg.sumCr}) {
        EXPECT_EQ((*a)[0], 9);
        for (int i = 1; i <= kMaxPointIndex; ++i) {
            ASSERT_EQ((*a)[i], 0) << i;
        }
    }

    // Counting starts again from one.
    press(*s);
    EXPECT_EQ(avg.additions, 1);
    EXPECT_EQ(avg.sumRed[1], 11);
}

// Sums are kept by point number: points cleared and placed again add to the old sums.
TEST(AveragingSet, SumsFollowPointNumbersAcrossNewPoints) {
    auto s = multiPatchSession();
    s->pointCount = 1;
    setMeans(*s, 1, 10);
    press(*s);
    s->pointCount = 0;
    press(*s);  // counts, adds nothing
    s->pointCount = 1;
    setMeans(*s, 1, 50);
    press(*s);
    EXPECT_EQ(s->set.additions, 3);
    EXPECT_DOUBLE_EQ(s->set.sumRed[1], 11 + 51);
    EXPECT_NEAR(s->set.averageChroma[1], std::hypot((15 + 55) / 3.0, (16 + 56) / 3.0), 1e-9);
}

}  // namespace
}  // namespace hueloupe
