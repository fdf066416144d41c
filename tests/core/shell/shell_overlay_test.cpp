// The overlay window: opening, its resize rule, closing and its captions.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/layout/main_window_layout.h"
#include "core/sampling/loupe.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/overlay.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

struct Overlay : ::testing::Test {
    Loupe L;
    Shell shell{L};
    void SetUp() override {
        shell.startUp(1920, 1080);
        shell.endSplash();
    }
};

TEST_F(Overlay, OpensAsASquareOfTheMainWindowsHeightPlusTheLevelStrip) {
    ASSERT_EQ(L.ui.mainWindow.height, 365);
    shell.openOverlay();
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
    EXPECT_EQ(layoutMainWindow(ui, L.placement).scopeView.left, 0);
    EXPECT_EQ(layoutMainWindow(ui, L.placement).scopeView.top, 0);
    EXPECT_EQ(ui.scopeView.width, 391);
    EXPECT_EQ(ui.scopeView.height, 365);
    EXPECT_TRUE(ui.scopeView.visible);
    EXPECT_EQ(layoutMainWindow(ui, L.placement).scopeRotationControl.left, 20);
    EXPECT_EQ(layoutMainWindow(ui, L.placement).scopeRotationControl.top, 20);
    EXPECT_TRUE(ui.scopeRotationControl.visible);
    // The graticule is redrawn at the new size.
    EXPECT_EQ(L.scope.graticulePicture.width(), 391);
    EXPECT_EQ(L.scope.graticulePicture.height(), 365);
    EXPECT_EQ(ui.overlayWindow.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
    EXPECT_EQ(ui.mainWindow.caption, ui.overlayWindow.caption);
}

TEST_F(Overlay, WidthAlwaysFollowsTheHeight) {
    shell.openOverlay();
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
    shell.openOverlay();
    onOverlayClose(L.ui);
    EXPECT_FALSE(L.ui.overlayOpen);
    EXPECT_FALSE(L.ui.overlayWindow.visible);
    EXPECT_TRUE(L.ui.scopeInOverlay);
    shell.onReadoutPress({.middle = true});
    EXPECT_TRUE(L.ui.overlayOpen);
    EXPECT_TRUE(L.ui.overlayWindow.visible);
}

TEST_F(Overlay, CaptionNamesTheModeAfterEverySwitch) {
    shell.openOverlay();
    shell.switchToLineMode();
    EXPECT_EQ(L.ui.mainWindow.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");
    EXPECT_EQ(L.ui.overlayWindow.caption, L.ui.mainWindow.caption);
    shell.onReadoutPress({.right = true});
    EXPECT_EQ(L.ui.overlayWindow.caption,
              "hueLOUPE: line mode / CIE-L*a*b* / CIE-L*C*H*, D65, 2deg");
    shell.switchToMultiPatchMode();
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

bool overlapping(const TopLevelWindow& a, const TopLevelWindow& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

TEST_F(OverlayPlacement, FirstOpeningDocksBesideTheMainWindowOnItsMonitor) {
    struct Case {
        const char* what;
        int left, top, width, height;   // the main window
        std::pair<int, int> overlayAt;  // the overlay is (height + 26) x height
        bool beside;                    // docked (otherwise centred on the main window)
    };
    const std::vector<Case> cases = {
        // 391 x 365, 16 pixels right of the main window, top edges aligned.
        {"room on the right", 880, 300, 285, 365, {880 + 285 + 16, 300}, true},
        // On the right it would reach onto the right monitor: left of the main window instead.
        {"near the left monitor's right edge", 1500, 300, 285, 365, {1500 - 391 - 16, 300}, true},
        // As wide as the monitor allows neither side: 32 pixels below, left edges aligned ...
        {"wide, room below", 100, 100, 1700, 365, {100, 100 + 365 + 32}, true},
        // ... or above when the work area ends too soon below.
        {"wide, low", 100, 600, 1700, 365, {100, 600 - 365 - 32}, true},
        // Below would end at 1062: past the left monitor's bottom panel (1040), inside the right
        // monitor, which has none.
        {"wide, panel below", 100, 300, 1700, 365, {100 + (1700 - 391) / 2, 300}, false},
        {"wide, right monitor without a panel", 2020, 300, 1700, 365, {2020, 300 + 365 + 32}, true},
        {"right monitor, right edge", 3539, 100, 285, 365, {3539 - 391 - 16, 100}, true},
        {"right monitor, left edge", 1921, 300, 285, 365, {1921 + 285 + 16, 300}, true},
        // 671 x 645: no room on any side, centred (193 pixels further left).
        {"tall and wide", 100, 100, 1700, 645, {100 + (1700 - 671) / 2, 100}, false},
        // 1066 x 1040 centred would reach past the left monitor's right edge: moved back onto
        // it, not left reaching onto the right monitor.
        {"as tall as the work area", 1000, 0, 920, 1040, {1920 - 1066, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        L.ui.overlayPlacedOnOpen = true;
        placeMain(c.left, c.top, c.width, c.height);
        shell.openOverlay();
        const TopLevelWindow& o = L.ui.overlayWindow;
        EXPECT_EQ(o.height, c.height);
        EXPECT_EQ(o.width, c.height + 26);
        EXPECT_EQ(overlayAt(), c.overlayAt);
        const Monitor* mainMonitor = monitorOf(L.ui.desktop, L.ui.mainWindow);
        ASSERT_NE(mainMonitor, nullptr);
        EXPECT_EQ(monitorOf(L.ui.desktop, o), mainMonitor);
        if (c.beside) {
            // Wholly in the work area, clear of the main window and its readouts.
            const DesktopRect& area = mainMonitor->workArea;
            EXPECT_GE(o.left, area.left);
            EXPECT_GE(o.top, area.top);
            EXPECT_LE(o.left + o.width, area.right());
            EXPECT_LE(o.top + o.height, area.bottom());
            EXPECT_FALSE(overlapping(o, L.ui.mainWindow));
        }
        onOverlayClose(L.ui);
    }
}

// The docked place is where the snap rules would put it: a move of the main window that lands
// it near its old place leaves the two docked, and the overlay's own snap keeps it there.
TEST_F(OverlayPlacement, DockedPlaceSnapsToItself) {
    for (const auto& [left, top, width] :
         {std::tuple(880, 300, 285), std::tuple(1500, 300, 285), std::tuple(100, 100, 1700),
          std::tuple(100, 600, 1700)}) {
        L.ui.overlayPlacedOnOpen = true;
        placeMain(left, top, width, 365);
        shell.openOverlay();
        const auto placed = overlayAt();
        onOverlayMove(L.ui);
        EXPECT_EQ(overlayAt(), placed) << left << "," << top;
        onOverlayClose(L.ui);
    }
}

TEST_F(OverlayPlacement, WithoutAnyMonitorItOpensCentredOnTheMainWindow) {
    L.ui.desktop = Desktop{};
    placeMain(880, 300, 285, 365);
    shell.openOverlay();
    EXPECT_EQ(overlayAt(), std::pair(827, 300));
}

TEST_F(OverlayPlacement, LaterOpeningsKeepWhereTheUserLeftIt) {
    placeMain(880, 300, 285, 365);
    shell.openOverlay();
    ASSERT_EQ(overlayAt(), std::pair(1181, 300));
    // Moving the overlay ends its placing beside the main window.
    L.ui.overlayWindow.left = 2500;
    L.ui.overlayWindow.top = 200;
    onOverlayMove(L.ui);
    onOverlayClose(L.ui);
    placeMain(100, 500, 285, 365);
    shell.onReadoutPress({.middle = true});
    EXPECT_EQ(overlayAt(), std::pair(2500, 200));
    // Closed and reopened without a move: where it was.
    onOverlayClose(L.ui);
    placeMain(1500, 100, 285, 365);
    shell.openOverlay();
    EXPECT_EQ(overlayAt(), std::pair(2500, 200));
}

TEST_F(OverlayPlacement, OpenedOnceThenNotPlacedAgainEvenUnmoved) {
    placeMain(880, 300, 285, 365);
    shell.openOverlay();
    onOverlayClose(L.ui);
    placeMain(2600, 300, 285, 365);
    shell.openOverlay();
    EXPECT_EQ(overlayAt(), std::pair(1181, 300));
}

// Reopened at the main window's new height where it was left: moved just enough to lie on its
// monitor, as a window opening at its stored place is.
TEST_F(OverlayPlacement, LaterOpeningAtAGreaterHeightStaysOnItsMonitor) {
    placeMain(880, 300, 285, 365);
    shell.openOverlay();
    L.ui.overlayWindow.left = 1400;
    L.ui.overlayWindow.top = 600;
    onOverlayMove(L.ui);
    ASSERT_EQ(overlayAt(), std::pair(1400, 600));
    onOverlayClose(L.ui);
    placeMain(200, 100, 285, 645);
    shell.openOverlay();
    // 671 x 645 at 1400, 600 would end at 2071 and 1245: back to the left monitor's right edge
    // and its work area's bottom.
    EXPECT_EQ(overlayAt(), std::pair(1920 - 671, 1040 - 645));
    // On the right monitor (no panel) the same.
    L.ui.overlayWindow.left = 3400;
    L.ui.overlayWindow.top = 600;
    onOverlayMove(L.ui);
    ASSERT_EQ(overlayAt(), std::pair(3400, 600));
    onOverlayClose(L.ui);
    shell.openOverlay();
    EXPECT_EQ(overlayAt(), std::pair(3840 - 671, 1080 - 645));
}

TEST_F(OverlayPlacement, FoldAndUnfoldBringTheOverlayBackWhereItWas) {
    placeMain(880, 300, 285, 365);
    shell.openOverlay();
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

TEST_F(OverlayPlacement, AFoldBeforeTheFirstOpeningStillPlacesItBeside) {
    ASSERT_FALSE(onCloseRequest(L.ui));
    unfoldMainWindow(L.ui);
    placeMain(2600, 300, 285, 365);
    shell.openOverlay();
    EXPECT_EQ(overlayAt(), std::pair(2600 + 285 + 16, 300));
}

// The resize rule widens the window by as much as its height grew: a window that lay on its
// monitor stays on it, its right edge pulled back to the monitor's, as the main window is when
// the program makes it wider. The height is the user's drag and stays as dragged.
TEST_F(OverlayPlacement, ResizeRuleKeepsTheWindowOnItsMonitor) {
    struct Case {
        const char* what;
        int left, top, height;   // the overlay (height + 26 wide) before the resize
        int draggedHeight;       // the height the user dragged it to
        std::pair<int, int> at;  // where it ends
    };
    const std::vector<Case> cases = {
        {"flush with the left monitor's right edge", 1529, 300, 365, 445, {1920 - 471, 300}},
        {"flush with the right monitor's right edge", 3449, 300, 365, 445, {3840 - 471, 300}},
        {"room to grow", 800, 300, 365, 445, {800, 300}},
        // Dragged past the work area's bottom: the user's height, left where it is.
        {"dragged past the bottom panel", 800, 700, 365, 400, {800, 700}},
        // Parked partly off the monitor by the user before: left there.
        {"parked past the right edge", 1700, 300, 365, 445, {1700, 300}},
        {"made smaller", 1529, 300, 365, 300, {1529, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TopLevelWindow& o = L.ui.overlayWindow;
        o.left = c.left;
        o.top = c.top;
        o.height = c.height;
        o.width = c.height + 26;
        const int laidOutWidth = o.width;
        o.height = c.draggedHeight;  // the platform reports the dragged size
        onOverlayResized(L.ui, L.scope, L.st.views.colourModel, laidOutWidth);
        EXPECT_EQ(o.width, c.draggedHeight + 26);
        EXPECT_EQ(o.height, c.draggedHeight);
        EXPECT_EQ(overlayAt(), c.at);
        EXPECT_EQ(L.scope.width, c.draggedHeight + 26);
    }
}

TEST_F(Overlay, ActivationShowsTheScope) {
    L.ui.scopeView.visible = false;
    onOverlayActivate(L.ui);
    EXPECT_TRUE(L.ui.scopeView.visible);
}

}  // namespace
}  // namespace hueloupe
