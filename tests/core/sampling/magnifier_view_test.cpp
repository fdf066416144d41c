// The magnifier: the 20 x 20 pixel grid with its frame or cross hair, the mean-colour swatch,
// and the zoom and view handlers.
#include <gtest/gtest.h>

#include "core/model/input.h"
#include "core/sampling/loupe.h"
#include "core/sampling/magnifier_view.h"
#include "core/sampling/pass_test_support.h"
#include "core/sampling/sampling_pass.h"

namespace hueloupe {
namespace {

using test::SyntheticScreen;
using testsupport::placePoint;
using testsupport::setUpWindows;

// The colour expected in grid cells whose screen pixel the capture does not hold.
constexpr BgraPixel kGrey = BGRA(127, 127, 127);
// The fill of the flat screens in the grid tests, so a canvas pixel that differs from it comes
// from a marked pixel, a grey cell, a frame or the cross hair.
constexpr BgraPixel kBase = BGRA(100, 150, 200);

// Blends c onto a single pixel with the bitmap's own FillRect, so the expected value carries the
// same rounding as a translucent fill on a larger bitmap.
BgraPixel over(BgraPixel under, BgraPixel c) {
    BgraBitmap one(1, 1, under);
    one.FillRect(0, 0, 1, 1, c);
    return one.getPixel(0, 0);
}

// Both frame colours are worked out over kBase, so they match only where the cell underneath shows
// that colour; over a marked pixel or a grey cell the blend would differ.
const BgraPixel kWhiteFrame = over(kBase, BGRA(255, 255, 255, 127));
const BgraPixel kBlackFrame = over(kBase, BGRA(0, 0, 0, 127));

// Runs one pass with the pointer at (x, y) and returns the live canvas inside L, not a copy. A
// later pass on the same L draws into the same bitmap, so a test that needs the earlier picture
// has to copy it first.
const BgraBitmap& magnifier(Loupe& L, const SyntheticScreen& screen, int x, int y) {
    EXPECT_TRUE(runSamplingPass(L, screen.image(), x, y));
    return L.ui.magnifierView.canvas;
}

// ---------------------------------------------------------------------------------------------
// View 1: the grid

TEST(MagnifierGrid, CellsAreFourPixelsAroundTheSelectedPoint) {
    // Cell (J, K) fills canvas columns 4J to 4J + 3 and rows 4K to 4K + 3, and shows screen pixel
    // (30 - 10 + J, 30 - 10 + K). Pixel (33, 28) is therefore cell (13, 8), at columns 52 to 55
    // and rows 32 to 35.
    Loupe L;
    setUpWindows(L);
    SyntheticScreen screen(64, 64, 100, 150, 200);
    screen.set(30, 30, 255, 0, 0);  // the point itself: cell (10, 10)
    screen.set(33, 28, 0, 255, 0);  // cell (13, 8)
    screen.set(21, 39, 0, 0, 255);  // cell (1, 19)
    placePoint(L, 1, 30, 30);
    L.st.points.selected = 1;
    // The pointer is kept away from the point, so a grid centred on the pointer would miss the
    // three marked pixels.
    const BgraBitmap& m = magnifier(L, screen, 5, 5);
    ASSERT_EQ(m.width(), 80);
    for (const auto& [x, y] : {std::pair{40, 40}, std::pair{43, 43}}) {
        EXPECT_EQ(m.getPixel(x, y), BGRA(255, 0, 0)) << x << "," << y;
    }
    EXPECT_EQ(m.getPixel(39, 40), kBase);
    // Column 44 is the first of cell 11, but the right side of the white frame already runs
    // through it, so the blend is expected and not the bare cell colour.
    EXPECT_EQ(m.getPixel(44, 40), kWhiteFrame);
    EXPECT_EQ(m.getPixel(52, 32), BGRA(0, 255, 0));
    EXPECT_EQ(m.getPixel(55, 35), BGRA(0, 255, 0));
    EXPECT_EQ(m.getPixel(56, 35), kBase);
    EXPECT_EQ(m.getPixel(4, 76), BGRA(0, 0, 255));
    EXPECT_EQ(m.getPixel(7, 79), BGRA(0, 0, 255));
    EXPECT_EQ(m.getPixel(3, 76), kBase);
}

TEST(MagnifierGrid, CellsBeyondTheCaptureStayGrey) {
    Loupe L;
    setUpWindows(L);
    L.magnifier.setZoom(1);  // no frame inside the bitmap
    SyntheticScreen screen(16, 16, 100, 150, 200);
    placePoint(L, 1, 3, 12);
    L.st.points.selected = 1;
    const BgraBitmap& m = magnifier(L, screen, 8, 8);
    // Columns 3 - 10 + J: J = 0..6 lie left of the capture; rows 12 - 10 + K: K = 14..19 below.
    EXPECT_EQ(m.getPixel(27, 10), kGrey);
    // Cell 7 is the first with a captured column, 3 - 10 + 7 = 0, and starts at canvas column 28.
    // Cell row 13 shows screen row 15, the last one, and ends at canvas row 55.
    EXPECT_EQ(m.getPixel(28, 10), kBase);
    EXPECT_EQ(m.getPixel(40, 55), kBase);
    EXPECT_EQ(m.getPixel(40, 56), kGrey);
    EXPECT_EQ(m.getPixel(0, 79), kGrey);
    // The pointer outside the capture: every cell grey.
    L.st.points.selected = 0;
    // Canvas pixel (40, 40) lies in the centre cell, which stands for the pointer's own pixel.
    // With the pointer in column 0 even that cell is grey, whereas the placed point above lost
    // just the cells beyond the edges.
    const BgraBitmap& outside = magnifier(L, screen, 0, 8);
    EXPECT_EQ(outside.getPixel(40, 40), kGrey);
    EXPECT_EQ(outside.getPixel(79, 0), kGrey);
}

// Each pair holds the near and far side of a square outline in canvas pixels, both inclusive; the
// same numbers serve for columns and rows because the frame is symmetric about the diagonal.
struct FrameCase {
    int zoom;
    int white0, white1;  // columns (and rows) of the white outline
    int black0, black1;
};

class MagnifierFrameTest : public ::testing::TestWithParam<FrameCase> {};

// Multi-patch mode: a white outline, then a black one around it, both alpha 127, at
// F = 40 / zoom from the centre.
TEST_P(MagnifierFrameTest, DoubleFrameAroundThePatch) {
    const FrameCase c = GetParam();
    Loupe L;
    setUpWindows(L);
    L.magnifier.setZoom(c.zoom);
    const BgraBitmap& m = magnifier(L, SyntheticScreen(64, 64, 100, 150, 200), 30, 30);
    // A row or column about halfway between the white sides, so the probes cross the sides away
    // from the corners.
    const int mid = (c.white0 + c.white1) / 2;
    for (const int at : {c.white0, c.white1}) {
        EXPECT_EQ(m.getPixel(at, mid), kWhiteFrame) << "zoom " << c.zoom << " column " << at;
        EXPECT_EQ(m.getPixel(mid, at), kWhiteFrame) << "zoom " << c.zoom << " row " << at;
    }
    for (const int at : {c.black0, c.black1}) {
        EXPECT_EQ(m.getPixel(at, mid), kBlackFrame) << "zoom " << c.zoom << " column " << at;
        EXPECT_EQ(m.getPixel(mid, at), kBlackFrame) << "zoom " << c.zoom << " row " << at;
    }
    // The pixels just inside the white outline and just outside the black one keep the cell
    // colour, which pins each outline to a width of one pixel.
    EXPECT_EQ(m.getPixel(c.white0 + 1, mid), kBase);
    EXPECT_EQ(m.getPixel(c.white1 - 1, mid), kBase);
    EXPECT_EQ(m.getPixel(c.black0 - 1, mid), kBase);
    EXPECT_EQ(m.getPixel(c.black1 + 1, mid), kBase);
}

// At zoom 10, F is 4: the white sides stand at 40 - 4 - 1 = 35 and 40 + 4 = 44, the black ones a
// pixel further out at 34 and 45. At the one-pixel zoom the white outline encloses just the centre
// cell, canvas pixels 40 to 43.
INSTANTIATE_TEST_SUITE_P(Zooms, MagnifierFrameTest,
                         ::testing::Values(FrameCase{kOnePixelZoom, 39, 44, 38, 45},
                                           FrameCase{10, 35, 44, 34, 45},
                                           FrameCase{4, 29, 50, 28, 51},
                                           FrameCase{2, 19, 60, 18, 61}));

TEST(MagnifierGrid, ZoomOneFramesAreClippedAway) {
    Loupe L;
    setUpWindows(L);
    L.magnifier.setZoom(1);
    // F is 40 here, which puts the white sides at -1 and 80, just off the 80-pixel canvas. The
    // pointer at (30, 30) keeps the grid on screen pixels 20 to 39, so no grey cell adds to the
    // count.
    const BgraBitmap& m = magnifier(L, SyntheticScreen(64, 64, 100, 150, 200), 30, 30);
    int other = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            other += m.getPixel(x, y) != kBase;
        }
    }
    EXPECT_EQ(other, 0);
}

TEST(MagnifierGrid, LineModeShowsTheCrossHair) {
    Loupe L;
    setUpWindows(L);
    L.ui.mode = MeasuringMode::Line;
    L.st.points.lineStart = 1;
    L.st.points.lineEnd = 1;  // no line plot
    const BgraBitmap& m = magnifier(L, SyntheticScreen(64, 64, 100, 150, 200), 30, 30);
    // Each arm is a white line with a black one beside it, on rows 38 and 39 and on columns 38 and
    // 39, running from 29 to 48. The probes at 28 and 49 check that the arms end there.
    EXPECT_EQ(m.getPixel(29, 38), kWhiteFrame);
    EXPECT_EQ(m.getPixel(48, 38), kWhiteFrame);
    EXPECT_EQ(m.getPixel(29, 39), kBlackFrame);
    EXPECT_EQ(m.getPixel(38, 29), kWhiteFrame);
    EXPECT_EQ(m.getPixel(39, 48), kBlackFrame);
    EXPECT_EQ(m.getPixel(28, 38), kBase);
    EXPECT_EQ(m.getPixel(49, 39), kBase);
    EXPECT_EQ(m.getPixel(38, 49), kBase);
    EXPECT_EQ(m.getPixel(35, 35), kBase) << "no patch frame in line mode";
}

// ---------------------------------------------------------------------------------------------
// View 2: the swatch

TEST(MagnifierSwatch, PatchMeanAgainstAveragingSetMean) {
    // With no additions the sums set below must be ignored and the band takes the patch colour,
    // leaving one flat square; with two it shows the sums divided by two, (10, 20, 30).
    for (const int count : {0, 2}) {
        Loupe L;
        setUpWindows(L);
        L.magnifier.setShows(MagnifierShows::Swatches);
        placePoint(L, 1, 8, 8);
        L.st.points.selected = 1;
        L.averaging.additions = count;
        L.averaging.sumRed[1] = 21;  // mean 10.5, truncated to 10
        L.averaging.sumGreen[1] = 40;
        L.averaging.sumBlue[1] = 60;
        const BgraBitmap& m = magnifier(L, SyntheticScreen(16, 16, 200, 100, 50), 2, 2);
        const BgraPixel mean = BGRA(200, 100, 50);
        const BgraPixel band = count > 0 ? BGRA(10, 20, 30) : mean;
        // Inner square 13..66 in the patch colour, a 13-pixel band around it.
        for (const auto& [x, y] : {std::pair{13, 13}, std::pair{66, 66}, std::pair{40, 13}}) {
            EXPECT_EQ(m.getPixel(x, y), mean) << count << ": " << x << "," << y;
        }
        for (const auto& [x, y] : {std::pair{12, 12}, std::pair{67, 67}, std::pair{0, 40},
                                   std::pair{79, 79}, std::pair{40, 12}}) {
            EXPECT_EQ(m.getPixel(x, y), band) << count << ": " << x << "," << y;
        }
    }
}

// The pointer patch, or a selection past the placed points, draws nothing in view 2.
TEST(MagnifierSwatch, NothingDrawnKeepsTheLastPicture) {
    for (const int select : {0, 3}) {
        Loupe L;
        setUpWindows(L);
        placePoint(L, 1, 8, 8);
        L.st.points.selected = select;
        const BgraBitmap& first = magnifier(L, SyntheticScreen(16, 16, 10, 20, 30), 8, 8);
        // A copy is needed because first refers to the canvas that the second pass could
        // overwrite.
        const BgraBitmap before = first;
        const auto generation = L.ui.magnifierView.generation;
        L.magnifier.setShows(MagnifierShows::Swatches);
        // The second screen has other colours, so a redraw would show in the compared pixels.
        const BgraBitmap& after = magnifier(L, SyntheticScreen(16, 16, 200, 100, 50), 8, 8);
        EXPECT_EQ(L.ui.magnifierView.generation, generation) << select;
        EXPECT_EQ(after.getPixel(40, 40), before.getPixel(40, 40)) << select;
        EXPECT_EQ(after.getPixel(0, 0), before.getPixel(0, 0)) << select;
    }
}

// ---------------------------------------------------------------------------------------------
// Handlers

TEST(MagnifierHandlers, DoubleClickCyclesZoomExceptInLineMode) {
    struct Row {
        int from;
        bool lineMode;
        int to;
    };
    // The steps run 1, 2, 4, 10, one-pixel zoom and back to 1. A zoom outside that cycle, such as
    // 3, stays put, while in line mode each starting zoom ends at 10.
    for (const Row r :
         {Row{1, false, 2}, Row{2, false, 4}, Row{4, false, 10}, Row{10, false, kOnePixelZoom},
          Row{kOnePixelZoom, false, 1}, Row{3, false, 3}, Row{1, true, 10}, Row{10, true, 10},
          Row{kOnePixelZoom, true, 10}, Row{3, true, 10}}) {
        MagnifierView view;
        view.setZoom(r.from);
        view.onDoubleClick(r.lineMode);
        EXPECT_EQ(view.zoom(), r.to) << r.from << (r.lineMode ? " line mode" : "");
    }
}

TEST(MagnifierHandlers, RightButtonTogglesTheView) {
    MagnifierView view;
    view.onPress(MouseInput{.left = true});
    view.onPress(MouseInput{.middle = true});
    EXPECT_EQ(view.shows(), MagnifierShows::Pixels);
    view.onPress(MouseInput{.right = true});
    EXPECT_EQ(view.shows(), MagnifierShows::Swatches);
    // The right button decides even when the left is held with it, so this press toggles back to
    // the pixel grid.
    view.onPress(MouseInput{.left = true, .right = true});
    EXPECT_EQ(view.shows(), MagnifierShows::Pixels);
}

}  // namespace
}  // namespace hueloupe
