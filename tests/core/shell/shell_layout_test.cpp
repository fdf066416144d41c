// Layout for the window height, snapping, folding and unfolding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/layout/main_window_layout.h"
#include "core/sampling/loupe.h"
#include "core/shell/layout.h"
#include "core/shell/overlay.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"
#include "support/same_bitmap.h"

namespace hueloupe {
namespace {

struct Layout : ::testing::Test {
    Loupe L;
    Shell shell{L};
    void SetUp() override { shell.startUp(1920, 1080); }
    void resizeTo(int height) {
        L.ui.mainWindow.height = height;
        onMainWindowResize(L.ui, L.placement, L.strips, L.st.views.colourModel);
    }
};

TEST_F(Layout, PlotAndStripsFollowTheHeightInLineMode) {
    resizeTo(645);
    const auto& ui = L.ui;
    EXPECT_EQ(ui.plotView.height, 561);
    EXPECT_EQ(ui.sampleView.height, 561);
    // s = 561 / 280: Trunc(255 s) = 510, Trunc(561 - 23 s) = 514.
    EXPECT_EQ(ui.scaledHueStripView.height, 510);
    EXPECT_EQ(ui.saturationStripView.height, 510);
    EXPECT_EQ(ui.zoneStripView.height, 514);
    // The pictures follow the sizes.
    EXPECT_EQ(ui.plotView.canvas.height(), 561);
    EXPECT_EQ(ui.plotView.canvas.width(), 1920);
    EXPECT_EQ(ui.sampleView.canvas.height(), 561);
    // The hue strip is redrawn at its new height.
    EXPECT_EQ(L.strips.sideHueStripPicture.height(), 510);
    EXPECT_EQ(ui.zoneStripView.canvas.height(), 514);
    EXPECT_EQ(layoutMainWindow(ui, L.placement).fitChart.width, 1);
    EXPECT_EQ(layoutMainWindow(ui, L.placement).fitChart.height, 1);
}

// The sample bars are drawn only as wide as the window shows them: widening the window widens
// the picture, narrowing it narrows the picture.
TEST_F(Layout, SampleBarPictureFollowsTheWindowsWidth) {
    for (const int width : {700, 1920, 285}) {
        SCOPED_TRACE(width);
        L.ui.mainWindow.width = width;
        onMainWindowResize(L.ui, L.placement, L.strips, L.st.views.colourModel);
        EXPECT_EQ(L.ui.sampleView.width, width);
        EXPECT_EQ(L.ui.sampleView.canvas.width(), width);
        EXPECT_EQ(L.ui.sampleView.canvas.height(), L.ui.sampleView.height);
    }
}

TEST_F(Layout, StripsMatchTheSampleViewInMultiPatchMode) {
    shell.endSplash();
    resizeTo(645);
    EXPECT_EQ(L.ui.sampleView.height, 561);
    EXPECT_EQ(L.ui.scaledHueStripView.height, 538);
    EXPECT_EQ(L.ui.saturationStripView.height, 538);
    EXPECT_EQ(L.ui.zoneStripView.height, 538);
}

TEST_F(Layout, PanelsStandOnTheBottomEdge) {
    for (const int h : {106, 365, 645, 1000}) {
        resizeTo(h);
        const MainWindowLayout l = layoutMainWindow(L.ui, L.placement);
        EXPECT_EQ(l.magnifierPanel.top, h - 84);
        EXPECT_EQ(l.readoutPanel.top, h - 84);
        EXPECT_EQ(l.noisePanel.top, h - 84);
        EXPECT_EQ(L.ui.sampleView.height, h - 84);
    }
}

TEST_F(Layout, PictureKeepsItsContentWhenTheImageGrows) {
    L.ui.plotView.canvas.setPixel(3, 4, BGRA(10, 20, 30));
    resizeTo(645);
    EXPECT_EQ(L.ui.plotView.canvas.getPixel(3, 4), BGRA(10, 20, 30));
    EXPECT_EQ(L.ui.plotView.canvas.getPixel(3, 500), BGRA(0, 0, 0));
}

TEST_F(Layout, FoldedWindowGivesNoNegativeSizes) {
    shell.endSplash();
    ASSERT_FALSE(onCloseRequest(L.ui));
    onMainWindowResize(L.ui, L.placement, L.strips, L.st.views.colourModel);
    const auto& ui = L.ui;
    EXPECT_EQ(layoutMainWindow(ui, L.placement).readoutPanel.top, 23 - 84);
    for (const ImageControl* c : {&ui.sampleView, &ui.plotView, &ui.scaledHueStripView,
                                  &ui.saturationStripView, &ui.zoneStripView}) {
        EXPECT_EQ(c->height, 0);
    }
    EXPECT_EQ(ui.sampleView.canvas.height(), 0);
}

// ---- Snapping ----

const Desktop kScreen = singleMonitor(1920, 1080, 1040);

TopLevelWindow window(int left, int top, int width, int height) {
    TopLevelWindow f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    return f;
}

struct SnapCase {
    const char* what;
    TopLevelWindow moved;
    TopLevelWindow other;
    int left, top;
};

const TopLevelWindow kOverlay = window(500, 100, 391, 365);
const TopLevelWindow kFarAway = window(1500, 600, 300, 289);

std::vector<SnapCase> snapCases() {
    return {
        {"top 20 from the screen top", window(800, 20, 285, 365), kFarAway, 800, 1},
        {"40 below the overlay, 10 right", window(510, 505, 285, 365), kOverlay, 500, 497},
        {"26 right of the overlay, near its top", window(917, 110, 285, 365), kOverlay, 907, 100},
        {"just above the overlay", window(490, 800 - 365 - 32 + 20, 285, 365),
         window(500, 800, 391, 200), 500, 800 - 365 - 32},
        {"just left of the overlay", window(1190, 610, 285, 365), kFarAway, 1500 - 285 - 16, 600},
        {"bottom near the work area", window(800, 640, 285, 365), kFarAway, 800, 643},
        {"right edge near the screen's", window(1600, 300, 285, 365), kFarAway, 1619, 300},
        {"top and left corner", window(10, 29, 285, 365), kFarAway, 1, 1},
        {"nowhere near anything", window(700, 400, 285, 365), kFarAway, 700, 400},
    };
}

TEST(Snap, WindowsDockToEachOtherAndToTheScreenEdges) {
    for (const auto& c : snapCases()) {
        SCOPED_TRACE(c.what);
        TopLevelWindow m = c.moved;
        snapWindow(m, c.other, kScreen);
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.top, c.top);
        EXPECT_EQ(m.width, c.moved.width);
        EXPECT_EQ(m.height, c.moved.height);
    }
}

TEST(Snap, SnappedPositionSnapsToItself) {
    for (const auto& c : snapCases()) {
        SCOPED_TRACE(c.what);
        TopLevelWindow m = c.moved;
        snapWindow(m, c.other, kScreen);
        TopLevelWindow again = m;
        snapWindow(again, c.other, kScreen);
        EXPECT_EQ(again.left, m.left);
        EXPECT_EQ(again.top, m.top);
    }
}

TEST(Snap, DockingEndsTheSnapBeforeTheScreenEdges) {
    // Docked below an overlay at the screen's left edge: the edge rule would move it to 1.
    TopLevelWindow m = window(12, 340, 285, 365);
    snapWindow(m, window(0, 0, 300, 300), kScreen);
    EXPECT_EQ(m.left, 0);
    EXPECT_EQ(m.top, 332);
}

TEST(Snap, WindowNearTheBottomOrRightEdgeStaysOnTheScreen) {
    struct Case {
        TopLevelWindow moved;
        int left, top;
    };
    const std::vector<Case> cases = {
        {window(700, 1070, 285, 365), 700, 1080 - 365},
        {window(1900, 400, 285, 365), 1920 - 285, 400},
        {window(1905, 1060, 100, 23), 1920 - 100, 1080 - 23},
    };
    for (const auto& c : cases) {
        TopLevelWindow m = c.moved;
        snapWindow(m, kFarAway, kScreen);
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.top, c.top);
        EXPECT_LE(m.left + m.width, 1920);
        EXPECT_LE(m.top + m.height, 1080);
        TopLevelWindow again = m;
        snapWindow(again, kFarAway, kScreen);
        EXPECT_EQ(again.left, m.left);
        EXPECT_EQ(again.top, m.top);
    }
}

TEST(OpeningWindow, ComesOnASmallScreen) {
    struct Case {
        Desktop screen;
        TopLevelWindow opening;
        int left, top;
    };
    const std::vector<Case> cases = {
        // The design position on a 1920 x 1080 screen: stays.
        {kScreen, window(880, 300, 285, 365), 880, 300},
        // On 1024 x 768 (work area to 740) the right edge would be at 1165: pulled back.
        {singleMonitor(1024, 768, 740), window(880, 300, 285, 365), 1024 - 285, 300},
        // On 800 x 600 the window starts beyond the right edge and below the work area.
        {singleMonitor(800, 600, 560), window(880, 300, 285, 365), 800 - 285, 560 - 365},
        // Larger than the screen: flush with the top left corner.
        {singleMonitor(640, 480, 480), window(880, 300, 700, 500), 0, 0},
        // Unknown screen (no monitor): left alone.
        {Desktop{}, window(880, 300, 285, 365), 880, 300},
    };
    for (const auto& c : cases) {
        TopLevelWindow f = c.opening;
        fitWindowOnScreen(f, c.screen);
        SCOPED_TRACE(c.screen.monitors.empty() ? 0 : c.screen.monitors[0].geometry.width);
        EXPECT_EQ(f.left, c.left);
        EXPECT_EQ(f.top, c.top);
        EXPECT_EQ(f.width, c.opening.width);
        EXPECT_EQ(f.height, c.opening.height);
    }
}

TEST(GrownWindow, StaysOnTheScreenIfItFittedBefore) {
    // kScreen: 1920 x 1080 with the work area ending at row 1040.
    struct Case {
        TopLevelWindow grown;  // position and new size
        int oldWidth, oldHeight;
        int left, top;
    };
    const std::vector<Case> cases = {
        // 51 points widen the window to 1254 from x = 880: pulled back to 1920 - 1254.
        {window(880, 300, 1254, 365), 285, 365, 1920 - 1254, 300},
        // Still fits: stays.
        {window(600, 300, 1254, 365), 285, 365, 600, 300},
        // Wider than the screen: flush with the left edge.
        {window(300, 300, 2400, 365), 285, 365, 0, 300},
        // Unfolding a bar parked near the bottom: pulled up to the work area.
        {window(100, 1000, 285, 365), 285, 23, 100, 1040 - 365},
        // Already partly off the screen before (parked by the user): left alone.
        {window(1800, 300, 600, 365), 285, 365, 1800, 300},
        {window(-50, 300, 600, 365), 285, 365, -50, 300},
        // Shrinking never moves.
        {window(1700, 300, 200, 365), 285, 365, 1700, 300},
    };
    for (const auto& c : cases) {
        TopLevelWindow f = c.grown;
        keepGrownWindowOnScreen(f, c.oldWidth, c.oldHeight, kScreen);
        EXPECT_EQ(f.left, c.left) << c.grown.left << "," << c.grown.top;
        EXPECT_EQ(f.top, c.top) << c.grown.left << "," << c.grown.top;
        EXPECT_EQ(f.width, c.grown.width);
        EXPECT_EQ(f.height, c.grown.height);
    }
}

TEST_F(Layout, EachWindowSnapsAgainstTheOther) {
    L.ui.overlayWindow = kOverlay;
    L.ui.mainWindow.left = 510;
    L.ui.mainWindow.top = 505;
    L.ui.desktop = kScreen;
    onMainWindowMove(L.ui);
    EXPECT_EQ(L.ui.mainWindow.left, 500);
    EXPECT_EQ(L.ui.mainWindow.top, 497);
    EXPECT_EQ(L.ui.overlayWindow.left, 500);

    // The overlay dropped 20 pixels right of the main window's right edge.
    L.ui.overlayWindow.left = 500 + L.ui.mainWindow.width + 20;
    L.ui.overlayWindow.top = 510;
    onOverlayMove(L.ui);
    EXPECT_EQ(L.ui.overlayWindow.left, 500 + L.ui.mainWindow.width + 16);
    EXPECT_EQ(L.ui.overlayWindow.top, 497);
}

// ---- Folding ----

TEST_F(Layout, UnfoldRestoresTheSizeAndLeavesANeverOpenedOverlayHidden) {
    shell.endSplash();
    L.ui.mainWindow.width = 400;
    ASSERT_FALSE(onCloseRequest(L.ui));
    unfoldMainWindow(L.ui);
    EXPECT_FALSE(L.ui.foldedBar.visible);
    EXPECT_EQ(L.ui.mainWindow.height, 365);
    EXPECT_EQ(L.ui.mainWindow.width, 400);
    EXPECT_FALSE(L.ui.overlayWindow.visible);
}

TEST_F(Layout, UnfoldBringsBackAnOpenOverlayOnly) {
    shell.endSplash();
    shell.openOverlay();
    ASSERT_FALSE(onCloseRequest(L.ui));
    EXPECT_FALSE(L.ui.overlayWindow.visible);
    unfoldMainWindow(L.ui);
    EXPECT_TRUE(L.ui.overlayWindow.visible);

    onOverlayClose(L.ui);
    ASSERT_FALSE(onCloseRequest(L.ui));
    unfoldMainWindow(L.ui);
    EXPECT_FALSE(L.ui.overlayWindow.visible);
}

TEST_F(Layout, RightClickNarrowsTheFoldedBarAndUnfoldRestoresTheMinimum) {
    shell.endSplash();
    ASSERT_FALSE(onCloseRequest(L.ui));
    narrowFoldedBar(L.ui);
    EXPECT_EQ(L.ui.mainWindow.width, 100);
    unfoldMainWindow(L.ui);
    EXPECT_EQ(L.ui.mainWindow.width, 285);
    EXPECT_EQ(L.ui.mainWindow.minWidth, 200);
    setFormWidth(L.ui.mainWindow, 100);
    EXPECT_EQ(L.ui.mainWindow.width, 200);
}

// A redrawn scaled hue strip stands one pixel right of a visible zone strip (a check box's
// change puts it right beside it); with the zone strip hidden, at the window's left edge.
TEST_F(Layout, RedrawnHueStripStandsOnePixelRightOfTheZoneStrip) {
    for (const bool zoneVisible : {true, false}) {
        L.ui.zoneStripView.visible = zoneVisible;
        L.placement.scaledHueStripLeft = 8;
        resizeTo(645);
        EXPECT_EQ(layoutMainWindow(L.ui, L.placement).scaledHueStripView.left, zoneVisible ? 9 : 0);
        EXPECT_TRUE(test::sameBitmap(L.ui.scaledHueStripView.canvas, L.strips.sideHueStripPicture));
    }
}

}  // namespace
}  // namespace hueloupe
