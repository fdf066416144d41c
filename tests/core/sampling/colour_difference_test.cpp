// The colour difference of the readouts: which reference the selected point is compared with,
// the colours compared, when there is none, and how it is written.
#include <gtest/gtest.h>

#include "core/colour/ciede2000.h"
#include "core/model/colour_difference.h"
#include "core/sampling/averaging_set.h"
#include "core/sampling/loupe.h"
#include "core/sampling/pass_test_support.h"

namespace hueloupe {
namespace {

using test::SyntheticScreen;
using testsupport::placePoint;
using testsupport::setUpWindows;

constexpr Rgb8 kFirst{200, 120, 90};   // point 1's patch
constexpr Rgb8 kSecond{60, 140, 200};  // point 2's patch
constexpr Rgb8 kPointer{30, 30, 30};   // under the pointer
constexpr Rgb8 kLater{210, 110, 80};   // point 1's patch after it changed

double deltaE(Rgb8 reference, Rgb8 sample) {
    return ciede2000(labOf(reference), labOf(sample));
}

// Three flat areas: point 1 at (10, 10), point 2 at (40, 10), the pointer at (25, 40).
SyntheticScreen screenWith(Rgb8 first) {
    SyntheticScreen screen(64, 64, kPointer.r, kPointer.g, kPointer.b);
    screen.fillRect(0, 0, 20, 20, first.r, first.g, first.b);
    screen.fillRect(30, 0, 50, 20, kSecond.r, kSecond.g, kSecond.b);
    return screen;
}

struct Measured : ::testing::Test {
    Loupe L;
    void SetUp() override {
        setUpWindows(L);
        placePoint(L, 1, 10, 10);
        placePoint(L, 2, 40, 10);
    }
    void pass(Rgb8 first = kFirst) {
        ASSERT_TRUE(runSamplingPass(L, screenWith(first).image(), 25, 40));
    }
    // "+": the addition is made by the pass that follows the press.
    void addToSet() {
        onAverageAdd(L.averaging, false);
        pass();
        finishAverageAdd(L.averaging);
    }
};

TEST_F(Measured, WithoutTheSetPointsAreComparedWithPointOne) {
    L.st.points.selected = 2;
    pass();
    ASSERT_TRUE(L.readout.difference());
    EXPECT_EQ(L.readout.difference()->point, 2);
    EXPECT_EQ(L.readout.difference()->reference, DifferenceReference::PointOne);
    EXPECT_DOUBLE_EQ(L.readout.difference()->deltaE, deltaE(kFirst, kSecond));
    EXPECT_GT(L.readout.difference()->deltaE, 10.0);

    // The pointer too, although its patch is measured before point 1's in the pass.
    L.st.points.selected = 0;
    pass();
    ASSERT_TRUE(L.readout.difference());
    EXPECT_EQ(L.readout.difference()->point, 0);
    EXPECT_DOUBLE_EQ(L.readout.difference()->deltaE, deltaE(kFirst, kPointer));
}

TEST_F(Measured, PointOneHasNoReferenceWhileTheSetIsEmpty) {
    L.st.points.selected = 1;
    pass();
    EXPECT_EQ(L.readout.colour(), kFirst);
    EXPECT_FALSE(L.readout.difference());
}

// With the set: each placed point against its own mean over the additions, point 1 included;
// the pointer, never added, still against point 1.
TEST_F(Measured, WithTheSetPointsAreComparedWithTheirOwnMean) {
    L.st.points.selected = 1;
    pass();
    addToSet();
    pass(kLater);
    ASSERT_TRUE(L.readout.difference());
    EXPECT_EQ(L.readout.difference()->reference, DifferenceReference::AveragingSetMean);
    EXPECT_EQ(L.readout.difference()->point, 1);
    EXPECT_DOUBLE_EQ(L.readout.difference()->deltaE, deltaE(kFirst, kLater));

    L.st.points.selected = 2;
    pass(kLater);
    ASSERT_TRUE(L.readout.difference());
    EXPECT_EQ(L.readout.difference()->deltaE, 0.0);  // point 2 has not changed since "+"

    L.st.points.selected = 0;
    pass(kLater);
    ASSERT_TRUE(L.readout.difference());
    EXPECT_EQ(L.readout.difference()->reference, DifferenceReference::PointOne);
    EXPECT_DOUBLE_EQ(L.readout.difference()->deltaE, deltaE(kLater, kPointer));
}

// The set's mean is the one its swatch shows, truncated: two additions of 200 and 201 mean 200.
TEST(AveragingSetColour, IsTheTruncatedMean) {
    AveragingSet set;
    set.additions = 2;
    set.sumRed[3] = 401;
    set.sumGreen[3] = 3;
    set.sumBlue[3] = 509.9;
    EXPECT_EQ(averagingSetColour(set, 3), (Rgb8{200, 1, 254}));
}

TEST(SelectedDifference, NothingWithoutPlacedPoints) {
    const Measurement measurement;
    AveragingSet set;
    EXPECT_FALSE(selectedDifference(measurement, set, 0, 0));
    set.additions = 1;
    EXPECT_FALSE(selectedDifference(measurement, set, 0, 0));
    EXPECT_FALSE(selectedDifference(measurement, set, 3, 2));  // past the points
}

// While a line-plot cursor stands in the colour strip the readouts show its colour, which has
// no reference; a selection past the points leaves the readouts, and this, as they were.
TEST_F(Measured, NoneForAPlotCursorAndUnchangedPastThePoints) {
    L.st.points.selected = 2;
    pass();
    ASSERT_TRUE(L.readout.difference());
    const double before = L.readout.difference()->deltaE;
    L.st.points.selected = 7;
    pass(kLater);
    ASSERT_TRUE(L.readout.difference());
    EXPECT_EQ(L.readout.difference()->deltaE, before);

    L.st.points.selected = 2;
    L.plot.cursors.firstCursorPlaced = true;
    L.st.sample.cursorRed = 1;
    L.st.sample.cursorGreen = 2;
    L.st.sample.cursorBlue = 3;
    pass();
    EXPECT_EQ(L.readout.colour(), (Rgb8{1, 2, 3}));
    EXPECT_FALSE(L.readout.showsSelectedPatch());
    EXPECT_FALSE(L.readout.difference());
}

TEST(DifferenceText, OneDecimalAndWhatIsCompared) {
    struct Row {
        ColourDifference d;
        const char* text;
        const char* description;
    };
    for (const Row& r : {Row{{3.25, 2, DifferenceReference::AveragingSetMean},
                             "\u0394E00 3.2",
                             "\u0394E00 3.2: point 2 against its averaging-set mean"},
                         Row{{0.04, 0, DifferenceReference::PointOne},
                             "\u0394E00 0.0",
                             "\u0394E00 0.0: the pointer against point 1"},
                         Row{{12.36, 51, DifferenceReference::PointOne},
                             "\u0394E00 12.4",
                             "\u0394E00 12.4: point 51 against point 1"}}) {
        EXPECT_EQ(differenceText(r.d), r.text);
        EXPECT_EQ(differenceDescription(r.d), r.description);
    }
}

}  // namespace
}  // namespace hueloupe
