// The sampling pass as a whole: the pointer sample, a failed capture, and a pass repeated
// many times without its memory growing.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "core/model/window_model.h"
#include "core/sampling/loupe.h"
#include "core/sampling/pass_test_support.h"
#include "core/sampling/sampling_pass.h"
#include "core/shell/overlay.h"
#include "support/same_bitmap.h"

namespace hueloupe {
namespace {

using test::SyntheticScreen;
using testsupport::placePoint;
using testsupport::setUpWindows;

TEST(PassPointer, OnlyStrictlyInsideCountsAndIndexZeroFollows) {
    struct Row {
        int x, y;
        bool inside;
    };
    // Capture 40 x 30: column 0 and row 0 are outside, the last column and row inside.
    for (const Row r :
         {Row{0, 10, false}, Row{10, 0, false}, Row{39, 29, true}, Row{1, 1, true},
          Row{40, 10, false}, Row{10, 30, false}, Row{-3, 10, false}, Row{10, -1, false}}) {
        Loupe L;
        setUpWindows(L);
        SyntheticScreen screen(40, 30, 100, 100, 100);
        ASSERT_TRUE(runSamplingPass(L, screen.image(), r.x, r.y));
        const auto& s = L.st;
        const int ex = r.inside ? r.x : -100;
        const int ey = r.inside ? r.y : -100;
        EXPECT_EQ(s.sample.pointerX, ex) << r.x << "," << r.y;
        EXPECT_EQ(s.sample.pointerY, ey) << r.x << "," << r.y;
        EXPECT_EQ(s.points.x[0], ex);
        EXPECT_EQ(s.points.y[0], ey);
        // Inside, the pointer patch has at least its own pixel; outside it reads only black.
        EXPECT_EQ(s.measurement.patches[0].mean.red > 0, r.inside) << r.x << "," << r.y;
    }
}

TEST(PassPointer, FailedCaptureSkipsThePass) {
    Loupe L;
    setUpWindows(L);
    L.ui.rgbReadoutLabel.caption = "last";
    EXPECT_FALSE(runSamplingPass(L, ScreenImage{}, 5, 5));
    EXPECT_EQ(L.ui.rgbReadoutLabel.caption, "last");
    EXPECT_EQ(L.ui.sampleView.generation, 0u);
}

TEST(PassScope, ClosedScopeIsNotDrawnAndOpeningItGivesTheSamePictureAsAlwaysOpen) {
    // Two programs on the same picture with points: one with the scope open from the start,
    // one that opens it only after many passes with it closed.
    SyntheticScreen screen(120, 90, 0, 0, 0);
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            screen.set(x, y, (x * 2) % 256, (y * 3) % 256, (x * y) % 256);
        }
    }
    auto setUp = [](Loupe& L) {
        setUpWindows(L);
        placePoint(L, 1, 30, 30);
        placePoint(L, 2, 80, 60);
        L.st.points.selected = 1;
    };
    Loupe open;
    setUp(open);
    Loupe late;
    setUp(late);
    onOverlayClose(late.ui);
    late.ui.scopeView.visible = false;
    ASSERT_FALSE(scopeShown(late.ui));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(runSamplingPass(open, screen.image(), 40 + i, 50));
        ASSERT_TRUE(runSamplingPass(late, screen.image(), 40 + i, 50));
    }
    // Closed: no scope picture is made or copied.
    EXPECT_TRUE(late.scope.picture.empty());
    EXPECT_EQ(late.ui.scopeView.generation, 0u);
    EXPECT_NE(open.ui.scopeView.generation, 0u);
    // The other views are the same.
    EXPECT_TRUE(test::sameBitmap(late.ui.sampleView.canvas, open.ui.sampleView.canvas));
    // Opened: the next pass shows exactly what the always-open program shows.
    late.ui.overlayWindow.visible = true;
    late.ui.scopeView.visible = true;
    ASSERT_TRUE(runSamplingPass(open, screen.image(), 45, 50));
    ASSERT_TRUE(runSamplingPass(late, screen.image(), 45, 50));
    EXPECT_EQ(late.ui.scopeView.generation, open.ui.scopeView.generation) << "the same picture";
    ASSERT_FALSE(late.ui.scopeView.canvas.empty());
    EXPECT_TRUE(test::sameBitmap(late.ui.scopeView.canvas, open.ui.scopeView.canvas));
    EXPECT_TRUE(test::sameBitmap(late.scope.picture, open.scope.picture));
}

TEST(ShowOnImage, CopiesTheBitmapAndCountsOnlyRealChanges) {
    ImageControl image;
    image.width = 40;
    image.height = 3;
    BgraBitmap view(40, 3, BGRA(0, 0, 0));
    view.setPixel(5, 1, BGRA(200, 100, 50));
    drawOnImage(image, view);
    const std::uint64_t first = image.generation;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(image.canvas.getPixel(5, 1), BGRA(200, 100, 50));
    // The same picture again: nothing to repaint.
    drawOnImage(image, view);
    EXPECT_EQ(image.generation, first);
    // One pixel differs, past the first block of 32: copied and counted.
    view.setPixel(37, 2, BGRA(1, 2, 3));
    drawOnImage(image, view);
    const std::uint64_t second = image.generation;
    EXPECT_NE(second, first);
    EXPECT_EQ(image.canvas.getPixel(37, 2), BGRA(1, 2, 3));
    EXPECT_EQ(image.canvas.getPixel(5, 1), BGRA(200, 100, 50));
    // The first picture again is another change of the canvas.
    view.setPixel(37, 2, BGRA(0, 0, 0));
    drawOnImage(image, view);
    EXPECT_NE(image.generation, second);
    EXPECT_NE(image.generation, first);
    view.setPixel(37, 2, BGRA(1, 2, 3));
    drawOnImage(image, view);
    EXPECT_EQ(image.canvas.getPixel(37, 2), BGRA(1, 2, 3));
    const std::uint64_t again = image.generation;
    // A translucent pixel blends over what the canvas shows; fully transparent leaves it.
    view.setPixel(10, 0, BGRA(255, 255, 255, 127));
    view.setPixel(11, 0, BGRA(255, 255, 255, 0));
    drawOnImage(image, view);
    const std::uint64_t blended = image.generation;
    EXPECT_NE(blended, again);
    EXPECT_EQ(image.canvas.getPixel(10, 0), BGRA(127, 127, 127));
    EXPECT_EQ(image.canvas.getPixel(11, 0), BGRA(0, 0, 0));
    // A new size recreates the canvas: a change even for a black picture.
    image.width = 20;
    drawOnImage(image, BgraBitmap(20, 3, BGRA(0, 0, 0)));
    EXPECT_NE(image.generation, blended);
    EXPECT_EQ(image.canvas.width(), 20);
    // An empty picture changes nothing shown.
    const std::uint64_t resized = image.generation;
    drawOnImage(image, BgraBitmap());
    EXPECT_EQ(image.generation, resized);
}

long residentPages() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident;
}

// A thousand passes in multi-patch mode with points, the averaging set and every check box:
// the bitmaps keep their memory and the resident size stays put.
TEST(PassMemory, RepeatedPassesDoNotGrow) {
    Loupe L;
    setUpWindows(L);
    L.ui.luminanceBox.checked = true;
    L.ui.rgbBox.checked = true;
    L.ui.hueBox.checked = true;
    L.ui.fitCurveBox.checked = true;
    L.sampleBars.setStyle(SampleBarStyle::MeansEveryMarker);
    L.magnifier.setZoom(2);
    SyntheticScreen screen(200, 150);
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) {
            screen.set(x, y, x % 256, y % 256, (x * y) % 256);
        }
    }
    placePoint(L, 1, 50, 50);
    placePoint(L, 2, 120, 90);
    placePoint(L, 3, 2, 148);
    L.st.points.selected = 2;
    L.averaging.additions = 1;
    L.averaging.sumRed[2] = 100;

    auto passOnce = [&](int i) {
        ASSERT_TRUE(runSamplingPass(L, screen.image(), 10 + i % 150, 10 + i % 120));
    };
    for (int i = 0; i < 10; ++i) {
        passOnce(i);
    }
    const auto* barPixels = L.sampleBars.picture().data();
    const auto* scopePixels = L.scope.picture.data();
    const auto* sampleBars = L.ui.sampleView.canvas.data();
    const auto* scopeImage = L.ui.scopeView.canvas.data();
    const auto* magnifierPixels = L.magnifier.picture().data();
    const long before = residentPages();
    for (int i = 0; i < 1000; ++i) {
        passOnce(i);
    }
    EXPECT_EQ(L.sampleBars.picture().data(), barPixels);
    EXPECT_EQ(L.scope.picture.data(), scopePixels);
    EXPECT_EQ(L.ui.sampleView.canvas.data(), sampleBars);
    EXPECT_EQ(L.ui.scopeView.canvas.data(), scopeImage);
    EXPECT_EQ(L.magnifier.picture().data(), magnifierPixels);
    // One leaked sample bar bitmap per pass would add 80 KB each, 80 MB in all.
    EXPECT_LT(residentPages() - before, 1024) << "pages of 4 KB";
}

}  // namespace
}  // namespace hueloupe
