// The overlay window: opening, its resize rule, closing and its captions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/model/loupe.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/overlay.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

struct Overlay : ::testing::Test {
    Loupe L;
    void SetUp() override {
        startUp(L, 1920, 1080);
        endSplash(L);
    }
};

TEST_F(Overlay, OpensAsASquareOfTheMainWindowsHeightPlusTheLevelStrip) {
    ASSERT_EQ(L.ui.mainWindow.height, 365);
    openOverlay(L);
    const auto& ui = L.ui;
    EXPECT_TRUE(ui.overlayOpen);
    EXPECT_TRUE(ui.overlayWindow.visible);
    EXPECT_EQ(ui.overlayWindow.height, 365);
    EXPECT_EQ(ui.overlayWindow.width, 391);
    EXPECT_EQ(L.scope.width, 391);
    EXPECT_EQ(L.scope.height, 365);
    EXPECT_EQ(L.scope.centreRow, 182);
    EXPECT_DOUBLE_EQ(L.scope.scale, 365.0 / 300.0);
    // The scope and its rotation control now live in the overlay.
    EXPECT_TRUE(ui.scopeInOverlay);
    EXPECT_EQ(ui.scopeView.left, 0);
    EXPECT_EQ(ui.scopeView.top, 0);
    EXPECT_EQ(ui.scopeView.width, 391);
    EXPECT_EQ(ui.scopeView.height, 365);
    EXPECT_TRUE(ui.scopeView.visible);
    EXPECT_EQ(ui.scopeRotationControl.left, 20);
    EXPECT_EQ(ui.scopeRotationControl.top, 20);
    EXPECT_TRUE(ui.scopeRotationControl.visible);
    // The graticule is redrawn at the new size.
    EXPECT_EQ(L.scope.graticulePicture.width(), 391);
    EXPECT_EQ(L.scope.graticulePicture.height(), 365);
    EXPECT_EQ(ui.overlayWindow.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
    EXPECT_EQ(ui.mainWindow.caption, ui.overlayWindow.caption);
}

TEST_F(Overlay, WidthAlwaysFollowsTheHeight) {
    openOverlay(L);
    struct Case {
        int width, height, midpos;
    };
    for (const Case c :
         {Case{800, 200, 100}, Case{10, 301, 150}, Case{391, 1, 0}, Case{50, 0, 0}}) {
        L.ui.overlayWindow.width = c.width;
        L.ui.overlayWindow.height = c.height;
        onOverlayResize(L.ui, L.scope, L.st.views.colourModel);
        EXPECT_EQ(L.ui.overlayWindow.width, c.height + 26);
        EXPECT_EQ(L.scope.width, c.height + 26);
        EXPECT_EQ(L.scope.height, c.height);
        EXPECT_EQ(L.ui.scopeView.width, c.height + 26);
        EXPECT_EQ(L.ui.scopeView.height, c.height);
        EXPECT_EQ(L.scope.centreRow, c.midpos);
        EXPECT_DOUBLE_EQ(L.scope.scale, c.height / 300.0);
        // A second resize notification for the width changes nothing further.
        onOverlayResize(L.ui, L.scope, L.st.views.colourModel);
        EXPECT_EQ(L.ui.overlayWindow.width, c.height + 26);
    }
}

TEST_F(Overlay, CloseClearsTheOpenFlagAndTheMiddleButtonReopens) {
    openOverlay(L);
    onOverlayClose(L.ui);
    EXPECT_FALSE(L.ui.overlayOpen);
    EXPECT_FALSE(L.ui.overlayWindow.visible);
    EXPECT_TRUE(L.ui.scopeInOverlay);
    onReadoutPress(L, {.middle = true});
    EXPECT_TRUE(L.ui.overlayOpen);
    EXPECT_TRUE(L.ui.overlayWindow.visible);
}

TEST_F(Overlay, CaptionNamesTheModeAfterEverySwitch) {
    openOverlay(L);
    switchToLineMode(L);
    EXPECT_EQ(L.ui.mainWindow.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");
    EXPECT_EQ(L.ui.overlayWindow.caption, L.ui.mainWindow.caption);
    onReadoutPress(L, {.right = true});
    EXPECT_EQ(L.ui.overlayWindow.caption,
              "hueLOUPE: line mode / CIE-L*a*b* / CIE-L*C*H*, D65, 2deg");
    switchToMultiPatchMode(L);
    EXPECT_EQ(L.ui.overlayWindow.caption,
              "hueLOUPE: multi patch mode / CIE-L*a*b* / CIE-L*C*H*, D65, 2deg");
}

// ---- Placement ----

Monitor monitor(int left, int top, int width, int height, int workAreaBottom) {
    return Monitor{DesktopRect{left, top, width, height},
                   DesktopRect{left, top, width, workAreaBottom - top}};
}

// Two monitors side by side, the left one with a 40-pixel bottom panel.
const Desktop kTwoMonitors{{monitor(0, 0, 1920, 1080, 1040), monitor(1920, 0, 1920, 1080, 1080)}};

struct OverlayPlacement : Overlay {
    void SetUp() override {
        Overlay::SetUp();
        L.ui.desktop = kTwoMonitors;
    }
    void placeMain(int left, int top, int width, int height) {
        L.ui.mainWindow.left = left;
        L.ui.mainWindow.top = top;
        L.ui.mainWindow.width = width;
        L.ui.mainWindow.height = height;
    }
    std::pair<int, int> overlayAt() const {
        return {L.ui.overlayWindow.left, L.ui.overlayWindow.top};
    }
};

TEST_F(OverlayPlacement, FirstOpeningIsCentredOnTheMainWindowOnItsMonitor) {
    struct Case {
        const char* what;
        int left, top, width, height;   // the main window
        std::pair<int, int> overlayAt;  // the overlay is (height + 26) x height
    };
    const std::vector<Case> cases = {
        // 391 x 365 centred on 285 x 365 at 880, 300: 53 pixels further left.
        {"start position", 880, 300, 285, 365, {827, 300}},
        {"wide main window", 500, 200, 1254, 365, {500 + (1254 - 391) / 2, 200}},
        // Centred, it would reach 52 pixels past the left monitor's left edge.
        {"at the left edge", 1, 300, 285, 365, {0, 300}},
        // ... or past the left monitor's right edge: pulled back, not onto the other monitor.
        {"left monitor, right edge", 1619, 300, 285, 365, {1920 - 391, 300}},
        // On the right monitor at its left edge: kept on the right monitor.
        {"right monitor, left edge", 1921, 300, 285, 365, {1920, 300}},
        {"right monitor, right edge", 3539, 100, 285, 365, {3840 - 391, 100}},
        // A tall main window near the bottom: the overlay ends at the work area's bottom.
        // (671 x 645 centred on 285 x 645: 193 pixels further left.)
        {"tall, near the bottom panel", 400, 400, 285, 645, {207, 1040 - 645}},
        {"right monitor has no panel", 2400, 440, 285, 645, {2207, 1080 - 645}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        L.ui.overlayCentredOnOpen = true;
        placeMain(c.left, c.top, c.width, c.height);
        openOverlay(L);
        EXPECT_EQ(L.ui.overlayWindow.height, c.height);
        EXPECT_EQ(L.ui.overlayWindow.width, c.height + 26);
        EXPECT_EQ(overlayAt(), c.overlayAt);
        EXPECT_EQ(monitorOf(L.ui.desktop, L.ui.overlayWindow),
                  monitorOf(L.ui.desktop, L.ui.mainWindow));
        onOverlayClose(L.ui);
    }
}

TEST_F(OverlayPlacement, LaterOpeningsKeepWhereTheUserLeftIt) {
    placeMain(880, 300, 285, 365);
    openOverlay(L);
    ASSERT_EQ(overlayAt(), std::pair(827, 300));
    // Moving the overlay ends its centring.
    L.ui.overlayWindow.left = 2500;
    L.ui.overlayWindow.top = 200;
    onOverlayMove(L.ui);
    onOverlayClose(L.ui);
    placeMain(100, 500, 285, 365);
    onReadoutPress(L, {.middle = true});
    EXPECT_EQ(overlayAt(), std::pair(2500, 200));
    // Closed and reopened without a move: where it was.
    onOverlayClose(L.ui);
    placeMain(1500, 100, 285, 365);
    openOverlay(L);
    EXPECT_EQ(overlayAt(), std::pair(2500, 200));
}

TEST_F(OverlayPlacement, OpenedOnceThenNotCentredAgainEvenUnmoved) {
    placeMain(880, 300, 285, 365);
    openOverlay(L);
    onOverlayClose(L.ui);
    placeMain(2600, 300, 285, 365);
    openOverlay(L);
    EXPECT_EQ(overlayAt(), std::pair(827, 300));
}

TEST_F(OverlayPlacement, FoldAndUnfoldBringTheOverlayBackWhereItWas) {
    placeMain(880, 300, 285, 365);
    openOverlay(L);
    L.ui.overlayWindow.left = 1300;
    L.ui.overlayWindow.top = 100;
    onOverlayMove(L.ui);
    ASSERT_FALSE(onCloseRequest(L.ui));  // fold
    L.ui.mainWindow.left = 200;          // the bar moved while folded
    onMainWindowMove(L.ui);
    unfoldMainWindow(L.ui);
    EXPECT_TRUE(L.ui.overlayWindow.visible);
    EXPECT_EQ(overlayAt(), std::pair(1300, 100));
}

TEST_F(OverlayPlacement, AFoldBeforeTheFirstOpeningLeavesItCentred) {
    ASSERT_FALSE(onCloseRequest(L.ui));
    unfoldMainWindow(L.ui);
    placeMain(2600, 300, 285, 365);
    openOverlay(L);
    EXPECT_EQ(overlayAt(), std::pair(2600 - 53, 300));
}

TEST_F(Overlay, ActivationShowsTheScopeAtTheCorner) {
    L.ui.scopeView.left = 576;
    L.ui.scopeView.top = 416;
    onOverlayActivate(L.ui);
    EXPECT_EQ(L.ui.scopeView.left, 0);
    EXPECT_EQ(L.ui.scopeView.top, 0);
    EXPECT_TRUE(L.ui.scopeView.visible);
}

}  // namespace
}  // namespace hueloupe
