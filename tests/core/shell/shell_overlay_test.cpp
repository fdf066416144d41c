// The overlay window: opening, its resize rule, closing and its captions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/loupe.h"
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
        FormCreate(L, 1920, 1080);
        Timer2Timer(L);
    }
};

TEST_F(Overlay, OpensAsASquareOfTheMainWindowsHeightPlusTheLevelStrip) {
    ASSERT_EQ(L.ui.form1.height, 365);
    openOverlay(L);
    const auto& ui = L.ui;
    const auto& f = L.st.form;
    EXPECT_TRUE(f.BOOLFORM3ACTIVE);
    EXPECT_TRUE(ui.form3.visible);
    EXPECT_EQ(ui.form3.height, 365);
    EXPECT_EQ(ui.form3.width, 391);
    EXPECT_EQ(f.IMAGE8W, 391);
    EXPECT_EQ(f.IMAGE8H, 365);
    EXPECT_EQ(f.VSCOPEMIDPOS, 182);
    EXPECT_DOUBLE_EQ(f.RESIZEF2, 365.0 / 300.0);
    // The scope and its rotation control now live in the overlay.
    EXPECT_TRUE(ui.scopeInOverlay);
    EXPECT_EQ(ui.Image8.left, 0);
    EXPECT_EQ(ui.Image8.top, 0);
    EXPECT_EQ(ui.Image8.width, 391);
    EXPECT_EQ(ui.Image8.height, 365);
    EXPECT_TRUE(ui.Image8.visible);
    EXPECT_EQ(ui.UpDown1.left, 20);
    EXPECT_EQ(ui.UpDown1.top, 20);
    EXPECT_TRUE(ui.UpDown1.visible);
    // The graticule is redrawn at the new size.
    EXPECT_EQ(L.st.bmp.BMP9.width(), 391);
    EXPECT_EQ(L.st.bmp.BMP9.height(), 365);
    EXPECT_EQ(ui.form3.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
    EXPECT_EQ(ui.form1.caption, ui.form3.caption);
}

TEST_F(Overlay, WidthAlwaysFollowsTheHeight) {
    openOverlay(L);
    struct Case {
        int width, height, midpos;
    };
    for (const Case c :
         {Case{800, 200, 100}, Case{10, 301, 150}, Case{391, 1, 0}, Case{50, 0, 0}}) {
        L.ui.form3.width = c.width;
        L.ui.form3.height = c.height;
        Form3Resize(L);
        EXPECT_EQ(L.ui.form3.width, c.height + 26);
        EXPECT_EQ(L.st.form.IMAGE8W, c.height + 26);
        EXPECT_EQ(L.st.form.IMAGE8H, c.height);
        EXPECT_EQ(L.ui.Image8.width, c.height + 26);
        EXPECT_EQ(L.ui.Image8.height, c.height);
        EXPECT_EQ(L.st.form.VSCOPEMIDPOS, c.midpos);
        EXPECT_DOUBLE_EQ(L.st.form.RESIZEF2, c.height / 300.0);
        // A second resize notification for the width changes nothing further.
        Form3Resize(L);
        EXPECT_EQ(L.ui.form3.width, c.height + 26);
    }
}

TEST_F(Overlay, CloseClearsTheOpenFlagAndTheMiddleButtonReopens) {
    openOverlay(L);
    Form3Close(L);
    EXPECT_FALSE(L.st.form.BOOLFORM3ACTIVE);
    EXPECT_FALSE(L.ui.form3.visible);
    EXPECT_TRUE(L.ui.scopeInOverlay);
    Label2MouseDown(L, {.middle = true});
    EXPECT_TRUE(L.st.form.BOOLFORM3ACTIVE);
    EXPECT_TRUE(L.ui.form3.visible);
}

TEST_F(Overlay, CaptionFollowsModeSwitchesExceptTheDoubleClickIntoLineMode) {
    openOverlay(L);
    const std::string multi = "hueLOUPE: multi patch mode / YCbCr / YCH, REC709";
    Image2DblClick(L);
    EXPECT_EQ(L.ui.form1.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");
    EXPECT_EQ(L.ui.form3.caption, multi);
    Label2MouseDown(L, {.right = true});
    EXPECT_EQ(L.ui.form3.caption, "hueLOUPE: line mode / CIE-L*a*b* / CIE-L*C*H*, D65, 2deg");
    Image3DblClick(L);
    EXPECT_EQ(L.ui.form3.caption,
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
        L.ui.form1.left = left;
        L.ui.form1.top = top;
        L.ui.form1.width = width;
        L.ui.form1.height = height;
    }
    std::pair<int, int> overlayAt() const { return {L.ui.form3.left, L.ui.form3.top}; }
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
        EXPECT_EQ(L.ui.form3.height, c.height);
        EXPECT_EQ(L.ui.form3.width, c.height + 26);
        EXPECT_EQ(overlayAt(), c.overlayAt);
        EXPECT_EQ(monitorOf(L.ui.desktop, L.ui.form3), monitorOf(L.ui.desktop, L.ui.form1));
        Form3Close(L);
    }
}

TEST_F(OverlayPlacement, LaterOpeningsKeepWhereTheUserLeftIt) {
    placeMain(880, 300, 285, 365);
    openOverlay(L);
    ASSERT_EQ(overlayAt(), std::pair(827, 300));
    // Moving the overlay ends its centring.
    L.ui.form3.left = 2500;
    L.ui.form3.top = 200;
    Form3WMMove(L);
    Form3Close(L);
    placeMain(100, 500, 285, 365);
    Label2MouseDown(L, {.middle = true});
    EXPECT_EQ(overlayAt(), std::pair(2500, 200));
    // Closed and reopened without a move: where it was.
    Form3Close(L);
    placeMain(1500, 100, 285, 365);
    openOverlay(L);
    EXPECT_EQ(overlayAt(), std::pair(2500, 200));
}

TEST_F(OverlayPlacement, OpenedOnceThenNotCentredAgainEvenUnmoved) {
    placeMain(880, 300, 285, 365);
    openOverlay(L);
    Form3Close(L);
    placeMain(2600, 300, 285, 365);
    openOverlay(L);
    EXPECT_EQ(overlayAt(), std::pair(827, 300));
}

TEST_F(OverlayPlacement, FoldAndUnfoldBringTheOverlayBackWhereItWas) {
    placeMain(880, 300, 285, 365);
    openOverlay(L);
    L.ui.form3.left = 1300;
    L.ui.form3.top = 100;
    Form3WMMove(L);
    ASSERT_FALSE(FormCloseQuery(L));  // fold
    L.ui.form1.left = 200;            // the bar moved while folded
    Form1WMMove(L);
    Panel_MinimizeClick(L);
    EXPECT_TRUE(L.ui.form3.visible);
    EXPECT_EQ(overlayAt(), std::pair(1300, 100));
}

TEST_F(OverlayPlacement, AFoldBeforeTheFirstOpeningLeavesItCentred) {
    ASSERT_FALSE(FormCloseQuery(L));
    Panel_MinimizeClick(L);
    placeMain(2600, 300, 285, 365);
    openOverlay(L);
    EXPECT_EQ(overlayAt(), std::pair(2600 - 53, 300));
}

TEST_F(Overlay, ActivationShowsTheScopeAtTheCorner) {
    L.ui.Image8.left = 576;
    L.ui.Image8.top = 416;
    Form3Activate(L);
    EXPECT_EQ(L.ui.Image8.left, 0);
    EXPECT_EQ(L.ui.Image8.top, 0);
    EXPECT_TRUE(L.ui.Image8.visible);
}

}  // namespace
}  // namespace hueloupe
