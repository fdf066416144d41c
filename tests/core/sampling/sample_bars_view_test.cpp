// The sample bar view (its picture) and the level strip on the vectorscope bitmap, pixel by
// pixel. Most tests use sampleView 283 rows high and an overlay 258 rows high, so a level v sits on
// row 258 - v in both.
#include <gtest/gtest.h>

#include <ostream>

#include "core/sampling/loupe.h"
#include "core/sampling/pass_test_support.h"
#include "core/sampling/sample_bar_view.h"
#include "core/sampling/sampling_pass.h"
#include "core/scope/level_strip.h"
#include "support/same_bitmap.h"

namespace hueloupe {
namespace {

using test::SyntheticScreen;
using testsupport::placePoint;
using testsupport::setUpWindows;

constexpr BgraPixel kBlack = BGRA(0, 0, 0);
constexpr BgraPixel kWhite = BGRA(255, 255, 255);
constexpr BgraPixel kRed = BGRA(255, 32, 32);
constexpr BgraPixel kGreen = BGRA(0, 255, 0);
constexpr BgraPixel kBlue = BGRA(64, 150, 255);
constexpr BgraPixel kYellow = BGRA(255, 255, 0);
constexpr BgraPixel kMagenta = BGRA(255, 0, 255);
constexpr BgraPixel kOrange = BGRA(255, 128, 0);
constexpr BgraPixel kScaleLine = BGRA(128, 64, 0);
constexpr BgraPixel kGrid = BGRA(64, 64, 64);

BgraPixel alpha(BgraPixel c, int a) {
    return BGRA(c.red, c.green, c.blue, a);
}

// What the drawing surface makes of colour c blended once over a pixel.
BgraPixel over(BgraPixel under, BgraPixel c, DrawMode mode = dmLinearBlend) {
    BgraBitmap one(1, 1, under);
    one.FillRect(0, 0, 1, 1, c, mode);
    return one.getPixel(0, 0);
}

void pass(Loupe& L, const SyntheticScreen& screen, int x, int y) {
    ASSERT_TRUE(runSamplingPass(L, screen.image(), x, y));
}

void checkAll(Loupe& L) {
    L.ui.luminanceBox.checked = true;
    L.ui.rgbBox.checked = true;
    L.ui.hueBox.checked = true;
}

constexpr SampleBarChecks kAllChecked{.y = true, .rgb = true, .hue = true};

// The frame alone on a fresh bitmap, sampleView 281 rows high (levelScale = 256 / 258).
BgraBitmap frame(int numPoints, int numSelect) {
    SampleBarView bars;
    bars.startPicture(100, 281);
    bars.drawFrame(numPoints, numSelect);
    return bars.picture();
}

// ---------------------------------------------------------------------------------------------
// A. The frame

TEST(SampleBarFrame, GridLinesEndAtTheLastColumn) {
    // Grid rows Trunc(levelScale * 64) + 3 = 66, Trunc(levelScale * 128) + 3 = 130,
    // Trunc(levelScale * 192) + 3 = 193.
    struct Row {
        int numPoints;
        int lastX;
    };
    for (const Row r : {Row{0, 24}, Row{2, 72}}) {
        const BgraBitmap b = frame(r.numPoints, r.numPoints);
        for (const int y : {66, 130, 193}) {
            EXPECT_EQ(b.getPixel(10, y), kGrid) << r.numPoints << " row " << y;
            EXPECT_EQ(b.getPixel(r.lastX - 1, y), kGrid) << r.numPoints;
            EXPECT_EQ(b.getPixel(r.lastX + 1, y), kBlack) << r.numPoints;
            EXPECT_EQ(b.getPixel(10, y - 1), kBlack);
            EXPECT_EQ(b.getPixel(10, y + 1), kBlack);
        }
    }
}

TEST(SampleBarFrame, ScaleLinesWithoutBracketWhenAPatchIsSelected) {
    const BgraBitmap b = frame(2, 1);
    // Columns 0 and 24 from row 0 to Trunc(levelScale * 255) + 6 = 259; the grid crosses them.
    for (const int x : {0, 24}) {
        EXPECT_EQ(b.getPixel(x, 0), kScaleLine);
        EXPECT_EQ(b.getPixel(x, 259), kScaleLine);
        EXPECT_EQ(b.getPixel(x, 260), kBlack);
        EXPECT_EQ(b.getPixel(x, 66), kGrid);
    }
    EXPECT_EQ(b.getPixel(48, 100), kBlack) << "later separators belong to the patches";
}

TEST(SampleBarFrame, ColumnZeroBracketWhenNoPatchInRangeIsSelected) {
    for (const auto& [points, select] : {std::pair{0, 0}, std::pair{2, 0}, std::pair{2, 3}}) {
        const BgraBitmap b = frame(points, select);
        // Rows 0 to Trunc(levelScale * 255) + 28 - 1 = 280, over the scale lines and the grid.
        for (const int x : {0, 24}) {
            EXPECT_EQ(b.getPixel(x, 0), kOrange) << points << "," << select;
            EXPECT_EQ(b.getPixel(x, 66), kOrange);
            EXPECT_EQ(b.getPixel(x, 280), kOrange);
        }
        EXPECT_EQ(b.getPixel(1, 100), kBlack);
        EXPECT_EQ(b.getPixel(25, 100), kBlack);
    }
}

// ---------------------------------------------------------------------------------------------
// B and C.1: one uniform patch (200, 100, 50) in every view. Its levels: red 200, green 100,
// blue 50, first channel 117, hue 124.87 degrees = level 88, relative chroma 41.97 % = 107.

BgraBitmap uniformPatchView(SampleBarStyle view) {
    Loupe L;
    setUpWindows(L);
    checkAll(L);
    L.sampleBars.setStyle(view);
    L.st.points.selected = 5;  // nothing selected: no level lines over the bars
    pass(L, SyntheticScreen(16, 16, 200, 100, 50), 8, 8);
    return L.sampleBars.picture();
}

TEST(SampleBarView, UniformPatchInViewOne) {
    const BgraBitmap b = uniformPatchView(SampleBarStyle::Samples);
    struct Mark {
        int row;  // 258 - level; the mark covers this row and the one above
        BgraPixel colour;
    };
    for (const Mark m : {Mark{58, kRed}, Mark{158, kGreen}, Mark{208, kBlue}, Mark{141, kWhite},
                         Mark{170, kYellow}, Mark{151, kMagenta}}) {
        for (const int x : {3, 12, 13, 22}) {
            EXPECT_EQ(b.getPixel(x, m.row), m.colour) << "row " << m.row << " x " << x;
            EXPECT_EQ(b.getPixel(x, m.row - 1), m.colour) << "row " << m.row - 1;
        }
        EXPECT_EQ(b.getPixel(3, m.row + 1), kBlack) << m.row;
        EXPECT_EQ(b.getPixel(3, m.row - 2), kBlack) << m.row;
        EXPECT_EQ(b.getPixel(2, m.row), kBlack);
        EXPECT_EQ(b.getPixel(23, m.row), kBlack);
    }
    // Thumbnail: 2 x 2 samples of 10 pixels from row height - 19 = 264 down.
    const BgraPixel sample = BGRA(200, 100, 50);
    EXPECT_EQ(b.getPixel(3, 264), sample);
    EXPECT_EQ(b.getPixel(22, 282), sample);
    EXPECT_EQ(b.getPixel(3, 263), kBlack);
    EXPECT_EQ(b.getPixel(23, 270), kBlack);
    // Nothing selected: the frame's bracket of column 0, which patch 0's separator (drawn
    // later) covers down to row Trunc(levelScale * 255) + 6 = 261.
    EXPECT_EQ(b.getPixel(24, 261), kScaleLine);
    EXPECT_EQ(b.getPixel(24, 262), kOrange);
    EXPECT_EQ(b.getPixel(0, 100), kOrange);
}

// With equal samples each mark sits on the row of the mean bar, so the views agree pixel by
// pixel when the averaging set is empty.
TEST(SampleBarView, UniformPatchMeansInViewsTwoAndThreeMatchViewOne) {
    const BgraBitmap one = uniformPatchView(SampleBarStyle::Samples);
    for (const SampleBarStyle view : {SampleBarStyle::Means, SampleBarStyle::MeansEveryMarker}) {
        const BgraBitmap b = uniformPatchView(view);
        ASSERT_EQ(b.width(), one.width());
        int differing = 0;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                differing += b.getPixel(x, y) != one.getPixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << "view " << static_cast<int>(view) + 1;
        EXPECT_EQ(b.getPixel(3, 58), kRed);
    }
}

// Each sample column J shows its own samples in view 1; view 2 shows one bar at the mean.
TEST(SampleBarView, ViewOneSpreadsSamplesByColumn) {
    SyntheticScreen screen(16, 16);
    screen.set(7, 7, 100, 0, 0);  // column J = 0: reds 100 and 150
    screen.set(7, 8, 150, 0, 0);
    screen.set(8, 7, 200, 0, 0);  // column J = 1: red 200 twice
    screen.set(8, 8, 200, 0, 0);
    for (const SampleBarStyle view : {SampleBarStyle::Samples, SampleBarStyle::Means}) {
        Loupe L;
        setUpWindows(L);
        L.ui.rgbBox.checked = true;
        L.sampleBars.setStyle(view);
        L.st.points.selected = 5;
        pass(L, screen, 8, 8);
        const BgraBitmap& b = L.sampleBars.picture();
        if (view == SampleBarStyle::Samples) {
            EXPECT_EQ(b.getPixel(3, 158), kRed);
            EXPECT_EQ(b.getPixel(12, 108), kRed);
            EXPECT_EQ(b.getPixel(13, 108), kBlack);
            EXPECT_EQ(b.getPixel(13, 58), kRed);
            EXPECT_EQ(b.getPixel(12, 58), kBlack);
            EXPECT_EQ(b.getPixel(3, 96), kBlack);
        } else {
            // Mean 162.5, truncated to 162: row 96, across the whole column.
            EXPECT_EQ(b.getPixel(3, 96), kRed);
            EXPECT_EQ(b.getPixel(22, 95), kRed);
            EXPECT_EQ(b.getPixel(3, 158), kBlack);
            EXPECT_EQ(b.getPixel(13, 58), kBlack);
        }
        // The thumbnail shows the samples in place: column J = 0, row K = 1 is red 150.
        EXPECT_EQ(b.getPixel(3, 274), BGRA(150, 0, 0));
        EXPECT_EQ(b.getPixel(13, 264), BGRA(200, 0, 0));
    }
}

// The thumbnail follows the patch geometry: at zoom 4 five samples of 4 pixels per side.
TEST(SampleBarView, ThumbnailCellsFollowTheZoom) {
    Loupe L;
    setUpWindows(L);
    L.magnifier.setZoom(4);
    L.st.points.selected = 5;
    SyntheticScreen screen(32, 32);
    // Patch of the pointer at (10, 10): columns and rows 7..11. Light up sample (J 4, K 2).
    screen.set(11, 9, 0, 0, 255);
    pass(L, screen, 10, 10);
    const BgraBitmap& b = L.sampleBars.picture();
    const BgraPixel blue = BGRA(0, 0, 255);
    EXPECT_EQ(b.getPixel(3 + 16, 264 + 8), blue);
    EXPECT_EQ(b.getPixel(3 + 19, 264 + 11), blue);
    EXPECT_EQ(b.getPixel(3 + 15, 264 + 8), kBlack);
    EXPECT_EQ(b.getPixel(3 + 16, 264 + 12), kBlack);
    EXPECT_EQ(b.getPixel(3 + 20, 264 + 8), kBlack);
}

// The one-pixel patch: its single sample fills the whole 20 x 20 thumbnail cell.
TEST(SampleBarView, OnePixelThumbnailIsOneCell) {
    Loupe L;
    setUpWindows(L);
    L.magnifier.setZoom(kOnePixelZoom);
    L.st.points.selected = 5;
    SyntheticScreen screen(32, 32, 0, 0, 0);
    screen.set(10, 10, 0, 0, 255);  // the pointer's own pixel; its neighbours stay black
    pass(L, screen, 10, 10);
    const BgraBitmap& b = L.sampleBars.picture();
    const BgraPixel blue = BGRA(0, 0, 255);
    for (const auto& [x, y] :
         {std::pair{3, 264}, std::pair{22, 264}, std::pair{3, 282}, std::pair{22, 282}}) {
        EXPECT_EQ(b.getPixel(x, y), blue) << x << "," << y;
    }
    EXPECT_EQ(b.getPixel(23, 270), kBlack);
}

// ---------------------------------------------------------------------------------------------
// C.2, C.7: the averaging set in the bar view

struct AverageCase {
    SampleBarStyle view;
    bool column1;
    bool column2;
};

void PrintTo(const AverageCase& c, std::ostream* os) {
    *os << "view " << static_cast<int>(c.view) + 1;
}

class AveragingMarkersTest : public ::testing::TestWithParam<AverageCase> {};

// Patches 1 and 2 on black, patch 1 selected, averaging means red 60, green 100, blue 140.
// Markers are eight rows high, alpha 128: in view 2 only the selected column, in view 3 every
// column from 1 up, never column 0 and never in view 1.
TEST_P(AveragingMarkersTest, MarkersAppearInTheRightColumns) {
    const AverageCase c = GetParam();
    Loupe L;
    setUpWindows(L);
    L.ui.rgbBox.checked = true;
    L.sampleBars.setStyle(c.view);
    placePoint(L, 1, 4, 4);
    placePoint(L, 2, 8, 8);
    L.st.points.selected = 1;
    auto& a = L.averaging;
    a.additions = 2;
    for (int i = 0; i <= 2; ++i) {
        a.sumRed[i] = 120;
        a.sumGreen[i] = 200;
        a.sumBlue[i] = 280;
    }
    pass(L, SyntheticScreen(16, 16), 12, 12);
    const BgraBitmap& b = L.sampleBars.picture();
    const BgraPixel marker = over(kBlack, alpha(kRed, 128));
    // Red 60: row 198, marker rows 194..201.
    for (const auto& [column, expected] :
         {std::pair{0, false}, std::pair{1, c.column1}, std::pair{2, c.column2}}) {
        const int x = column * 24 + 10;
        EXPECT_EQ(b.getPixel(x, 194) == marker, expected) << "column " << column;
        EXPECT_EQ(b.getPixel(x, 201) == marker, expected) << "column " << column;
        EXPECT_NE(b.getPixel(x, 193), marker);
        EXPECT_NE(b.getPixel(x, 202), marker);
        EXPECT_EQ(b.getPixel(x, 158) == over(kBlack, alpha(kGreen, 128)), expected);
        EXPECT_EQ(b.getPixel(x, 118) == over(kBlack, alpha(kBlue, 128)), expected);
    }
    // The swatch of the averaging-set colour over the lower thumbnail rows height - 9 ..
    // height - 1, in every view, from column 1 up.
    const BgraPixel swatch = BGRA(60, 100, 140);
    EXPECT_EQ(b.getPixel(27, 274), swatch);
    EXPECT_EQ(b.getPixel(46, 282), swatch);
    EXPECT_EQ(b.getPixel(27, 273), kBlack);
    EXPECT_EQ(b.getPixel(51, 274), swatch);
    EXPECT_EQ(b.getPixel(3, 274), kBlack);
}

INSTANTIATE_TEST_SUITE_P(EveryView, AveragingMarkersTest,
                         ::testing::Values(AverageCase{SampleBarStyle::Samples, false, false},
                                           AverageCase{SampleBarStyle::Means, true, false},
                                           AverageCase{SampleBarStyle::MeansEveryMarker, true,
                                                       true}));

// ---------------------------------------------------------------------------------------------
// C.4, C.6, C.8: the selected patch

TEST(SampleBarView, SelectedPatchDrawsLevelLinesAndBracket) {
    Loupe L;
    setUpWindows(L);
    L.ui.rgbBox.checked = true;
    SyntheticScreen screen(32, 32);
    screen.fillRect(0, 0, 16, 16, 200, 100, 50);
    placePoint(L, 1, 8, 8);
    L.st.points.selected = 1;
    pass(L, screen, 24, 24);
    const BgraBitmap& b = L.sampleBars.picture();
    // Full-width lines at alpha 128, across column 0 (black patch) and beyond the columns.
    for (const auto& [row, colour] :
         {std::pair{58, kRed}, std::pair{158, kGreen}, std::pair{208, kBlue}}) {
        EXPECT_EQ(b.getPixel(10, row), over(kBlack, alpha(colour, 128))) << row;
        EXPECT_EQ(b.getPixel(71, row), over(kBlack, alpha(colour, 128))) << row;
        EXPECT_EQ(b.getPixel(10, row - 1), kBlack) << row;
    }
    // The bracket of column 1 over its separators; column 0 keeps its brown separator line.
    EXPECT_EQ(b.getPixel(24, 5), kOrange);
    EXPECT_EQ(b.getPixel(48, 5), kOrange);
    EXPECT_EQ(b.getPixel(48, 282), kOrange);
    EXPECT_EQ(b.getPixel(0, 5), kScaleLine);
    EXPECT_EQ(b.getPixel(0, 262), kBlack);
}

// The picture keeps its memory from pass to pass: a pass with fewer columns, another selection
// and so other full-width lines leaves nothing of the pass before.
TEST(SampleBarView, APassLeavesNothingOfTheWiderPassBefore) {
    SyntheticScreen screen(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            screen.set(x, y, (x * 40) % 256, (y * 50) % 256, (x * y * 30) % 256);
        }
    }
    auto setUp = [](Loupe& L) {
        setUpWindows(L);
        checkAll(L);
        L.ui.fitCurveBox.checked = true;
        L.ui.sampleView.width = 200;
    };
    for (const SampleBarStyle style : {SampleBarStyle::Samples, SampleBarStyle::Means}) {
        Loupe wide;
        setUp(wide);
        wide.sampleBars.setStyle(style);
        for (int n = 1; n <= 5; ++n) {
            placePoint(wide, n, 8 * n + 4, 20 + 4 * n);
        }
        wide.st.points.selected = 3;
        pass(wide, screen, 30, 30);
        wide.st.points.count = 1;
        wide.st.points.selected = 0;
        pass(wide, screen, 40, 40);

        Loupe narrow;
        setUp(narrow);
        narrow.sampleBars.setStyle(style);
        placePoint(narrow, 1, 12, 24);
        narrow.st.points.selected = 0;
        pass(narrow, screen, 30, 30);
        pass(narrow, screen, 40, 40);
        EXPECT_TRUE(test::sameBitmap(wide.sampleBars.picture(), narrow.sampleBars.picture()))
            << static_cast<int>(style);
    }
}

// Showing the picture puts only what was drawn or cleared since the last show: after every pass
// of a run that widens, narrows, moves the selection (and so the full-width lines), changes the
// style and the view's size, the sample view holds what putting the whole picture leaves, and its
// generation moved exactly when that one's did; a canvas changed by someone else gets it whole.
TEST(SampleBarView, ShowingPutsWhatPuttingTheWholePictureWould) {
    SyntheticScreen screen(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            screen.set(x, y, (x * 40) % 256, (y * 50) % 256, (x * y * 30) % 256);
        }
    }
    Loupe L;
    setUpWindows(L);
    checkAll(L);
    L.ui.fitCurveBox.checked = true;
    L.ui.sampleView.width = 200;
    ImageControl whole;
    struct Step {
        int points;
        int selected;
        SampleBarStyle style;
        int width;
        bool scribble;  // another hand changes the shown canvas before the pass
    };
    const Step steps[] = {
        {5, 3, SampleBarStyle::Samples, 200, false}, {5, 3, SampleBarStyle::Samples, 200, false},
        {5, 1, SampleBarStyle::Samples, 200, false}, {2, 1, SampleBarStyle::Means, 200, false},
        {2, 0, SampleBarStyle::Means, 200, false},   {4, 4, SampleBarStyle::Samples, 200, true},
        {1, 0, SampleBarStyle::Samples, 200, false}, {3, 2, SampleBarStyle::Samples, 150, false},
        {0, 0, SampleBarStyle::Samples, 150, false}, {5, 5, SampleBarStyle::Means, 150, false},
    };
    for (std::size_t n = 1; n <= 5; ++n) {
        placePoint(L, static_cast<int>(n), 8 * static_cast<int>(n) + 4,
                   20 + 4 * static_cast<int>(n));
    }
    int index = 0;
    for (const Step& step : steps) {
        L.st.points.count = step.points;
        L.st.points.selected = step.selected;
        L.sampleBars.setStyle(step.style);
        L.ui.sampleView.width = step.width;
        whole.width = step.width;
        whole.height = L.ui.sampleView.height;
        if (step.scribble) {
            L.ui.sampleView.canvas.FillRect(150, 0, 200, 40, BGRA(9, 99, 199));
            canvasChanged(L.ui.sampleView);
        }
        const std::uint64_t shownBefore = L.ui.sampleView.generation;
        const std::uint64_t wholeBefore = whole.generation;
        pass(L, screen, 30 + index, 30);
        drawOnImage(whole, L.sampleBars.picture());
        EXPECT_TRUE(test::sameBitmap(L.ui.sampleView.canvas, whole.canvas)) << "step " << index;
        if (!step.scribble) {
            EXPECT_EQ(L.ui.sampleView.generation != shownBefore, whole.generation != wholeBefore)
                << "step " << index;
        }
        ++index;
    }
}

TEST(SampleBarView, SelectionPastNumPointsBracketsColumnZero) {
    Loupe L;
    setUpWindows(L);
    placePoint(L, 1, 8, 8);
    L.st.points.selected = 4;
    pass(L, SyntheticScreen(16, 16), 4, 4);
    const BgraBitmap& b = L.sampleBars.picture();
    EXPECT_EQ(b.getPixel(0, 270), kOrange);
    EXPECT_EQ(b.getPixel(24, 270), kOrange);
    EXPECT_EQ(b.getPixel(48, 5), kScaleLine);
    EXPECT_EQ(b.getPixel(48, 270), kBlack);
}

// ---------------------------------------------------------------------------------------------
// C.5, C.6: deviation bars and separator, drawn from given statistics

TEST(SampleBarView, DeviationBarsRiseTenLevelsPerUnit) {
    SampleBarView bars;
    bars.startPicture(72, 283);  // levelScale = 1
    PatchStats patch;
    const AveragingSet averaging;
    patch.deviation.luma = 0;         // only rows 258 and 259
    patch.deviation.chromaCb = 3;     // up to row 228 + 2 = 230
    patch.deviation.chromaCr = 1.55;  // Trunc(242.5) + 2 = 244
    patch.neighbourDistance = 30;     // beyond the top: clipped
    bars.drawPatchDeviationsAndSwatch({.averaging = averaging, .shown = {.deviations = true}}, 1,
                                      patch);
    const BgraBitmap& b = bars.picture();
    struct Bar {
        int x;
        BgraPixel colour;
        int top;
        int bottom;
    };
    for (const Bar bar :
         {Bar{26, kWhite, 258, 259}, Bar{31, BGRA(200, 70, 0), 230, 257},
          Bar{36, BGRA(200, 200, 0), 244, 257}, Bar{41, BGRA(159, 159, 159), 0, 257}}) {
        for (const int x : {bar.x, bar.x + 4}) {
            EXPECT_EQ(b.getPixel(x, bar.top), bar.colour) << bar.x;
            EXPECT_EQ(b.getPixel(x, bar.bottom), bar.colour) << bar.x;
            EXPECT_NE(b.getPixel(x, bar.top - 1), bar.colour) << bar.x;
            EXPECT_NE(b.getPixel(x, bar.bottom + 1), bar.colour) << bar.x;
        }
    }
    EXPECT_EQ(b.getPixel(25, 258), kBlack);
    EXPECT_EQ(b.getPixel(46, 100), kBlack);
    // Separator at x = 48 down to Trunc(levelScale * 255) + 6 = 261.
    EXPECT_EQ(b.getPixel(48, 261), kScaleLine);
    EXPECT_EQ(b.getPixel(48, 262), kBlack);

    // Unchecked: no bars.
    bars.startPicture(72, 283);
    bars.drawPatchDeviationsAndSwatch({.averaging = averaging}, 1, patch);
    EXPECT_EQ(bars.picture().getPixel(26, 258), kBlack);
}

// ---------------------------------------------------------------------------------------------
// D. The level strip on the vectorscope bitmap

// A uniform patch (200, 100, 50) selected: the mean bars four rows high from x 0 to 29 stay
// opaque where later samples redrew them; the last sample column's marks lie on top.
TEST(LevelStrip, UniformSelectedPatch) {
    Loupe L;
    setUpWindows(L);
    L.ui.rgbBox.checked = true;
    L.ui.luminanceBox.checked = true;
    L.scope.graticulePicture.recreate(100, 258, BGRA(40, 40, 40));
    pass(L, SyntheticScreen(16, 16, 200, 100, 50), 8, 8);
    const BgraBitmap& b = L.scope.picture;
    // Red level 200: bar rows 56..59; the marks of column J = 1 (x 13..22) on rows 57, 58.
    EXPECT_EQ(b.getPixel(0, 56), kRed);
    EXPECT_EQ(b.getPixel(29, 59), kRed);
    EXPECT_EQ(b.getPixel(5, 57), kRed);
    EXPECT_EQ(b.getPixel(15, 57), over(kRed, alpha(kRed, 96), dmDrawWithTransparency));
    EXPECT_EQ(b.getPixel(30, 57), BGRA(40, 40, 40));
    // First channel level 117: white bar rows 139..142, white marks alpha 127 on 140, 141.
    EXPECT_EQ(b.getPixel(5, 139), kWhite);
    EXPECT_EQ(b.getPixel(15, 140), over(kWhite, alpha(kWhite, 127)));
    // Background black from x 0 to 27 down to Trunc(rowsPerLevel * 255) + 6 - 1 = 260
    // (clipped here), orange bars at x 0 and 24, grid rows 67, 131, 195 to x = 24.
    EXPECT_EQ(b.getPixel(27, 100), kBlack);
    EXPECT_EQ(b.getPixel(28, 100), BGRA(40, 40, 40));
    EXPECT_EQ(b.getPixel(0, 100), kOrange);
    EXPECT_EQ(b.getPixel(24, 100), kOrange);
    for (const int y : {67, 131, 195}) {
        EXPECT_EQ(b.getPixel(0, y), BGRA(90, 90, 90)) << y;
        EXPECT_EQ(b.getPixel(24, y), BGRA(90, 90, 90)) << y;
        EXPECT_EQ(b.getPixel(25, y), kBlack) << y;
    }
}

// The red, green and blue marks blend gamma-correctly (dmDrawWithTransparency, alpha 96); the
// hue and saturation marks blend linearly with alpha 127.
TEST(LevelStrip, SampleMarksUseTheirBlendModes) {
    BgraBitmap b(100, 258, kBlack);
    const PatchStats patch;
    const AveragingSet averaging;
    PatchSample v;
    v.red = 200;
    v.green = 150;
    v.blue = 100;
    v.luma = 20;
    v.hue = 180;        // level 127
    v.saturation = 40;  // level 102
    // Means all at level 0 (rows 256..259), away from the marks.
    drawLevelStripSample(
        b, {.averaging = averaging, .shown = kAllChecked, .zoom = 10, .rowsPerLevel = 1.0}, patch,
        v, 1, 0);
    const BgraPixel red = over(kBlack, alpha(kRed, 96), dmDrawWithTransparency);
    EXPECT_NE(red, over(kBlack, alpha(kRed, 96)));
    EXPECT_EQ(b.getPixel(3, 57), red);
    EXPECT_EQ(b.getPixel(12, 58), red);
    EXPECT_EQ(b.getPixel(13, 58), kBlack);
    EXPECT_EQ(b.getPixel(5, 107), over(kBlack, alpha(kGreen, 96), dmDrawWithTransparency));
    EXPECT_EQ(b.getPixel(5, 157), over(kBlack, alpha(kBlue, 96), dmDrawWithTransparency));
    EXPECT_EQ(b.getPixel(5, 238), over(kBlack, alpha(kWhite, 127)));
    EXPECT_EQ(b.getPixel(5, 130), over(kBlack, alpha(kYellow, 127)));
    EXPECT_EQ(b.getPixel(5, 156), over(kBlack, alpha(kMagenta, 127)));
    // Mean bars: the last one drawn at level 0 is yellow (hue), opaque.
    EXPECT_EQ(b.getPixel(29, 256), kYellow);
}

TEST(LevelStrip, AveragingMarkersOnlyForPlacedPoints) {
    for (const int index : {0, 1}) {
        BgraBitmap b(100, 258, kBlack);
        AveragingSet averaging;
        averaging.additions = 4;
        averaging.sumRed[index] = 400;  // level 100: rows 152..163, x 0..29, alpha 128
        drawLevelStripBackground(
            b, {.averaging = averaging, .shown = {.rgb = true}, .rowsPerLevel = 1.0}, index);
        const BgraPixel marker = over(kBlack, alpha(kRed, 128));
        EXPECT_EQ(b.getPixel(29, 152) == marker, index == 1);
        EXPECT_EQ(b.getPixel(0, 163) == marker, index == 1);
        EXPECT_EQ(b.getPixel(0, 151), kBlack);
        EXPECT_EQ(b.getPixel(30, 160), kBlack);
    }
}

// The pass draws the opaque parts of the strip only for the last sample; the picture must be
// the one of the full sequence drawn for every sample.
TEST(LevelStrip, PassPictureEqualsFullSequencePerSample) {
    for (const int zoom : {10, 4, 2}) {
        Loupe L;
        setUpWindows(L);
        checkAll(L);
        L.magnifier.setZoom(zoom);
        SyntheticScreen screen(32, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                screen.set(x, y, (x * 40) % 256, (y * 50) % 256, (x * y * 30) % 256);
            }
        }
        pass(L, screen, 15, 15);
        const BgraBitmap drawn = L.scope.picture;

        // Redraw the strip from the same statistics, every sample in full.
        const LevelStripInputs in{
            .averaging = L.averaging, .shown = kAllChecked, .zoom = zoom, .rowsPerLevel = 1.0};
        L.scope.picture.Assign(L.scope.graticulePicture);
        drawLevelStripBackground(L.scope.picture, in, 0);
        const int side = 20 / zoom;
        for (int j = 0; j < side; ++j) {
            for (int k = 0; k < side; ++k) {
                const double half = 10.0 / zoom;
                const int x = static_cast<int>(15 - half + j);
                const int y = static_cast<int>(15 - half + k);
                ColourReading cs;
                cs.reset();
                const std::uint32_t w = screen.words[static_cast<std::size_t>(y) * 32 + x];
                cs.red = static_cast<int>((w >> 16) & 255);
                cs.green = static_cast<int>((w >> 8) & 255);
                cs.blue = static_cast<int>(w & 255);
                cs.rgbToYch();
                PatchSample v;
                v.red = cs.red;
                v.green = cs.green;
                v.blue = cs.blue;
                v.luma = static_cast<int>(255 * cs.channelLightness / 100);
                v.saturation = cs.channelChromaRelative;
                v.hue = cs.channelHue;
                drawLevelStripSample(L.scope.picture, in, L.st.measurement.patches[0], v, 0, j);
            }
        }
        int differing = 0;
        for (int y = 0; y < 258; ++y) {
            for (int x = 0; x < 31; ++x) {
                differing += drawn.getPixel(x, y) != L.scope.picture.getPixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << "zoom " << zoom;
    }
}

}  // namespace
}  // namespace hueloupe
