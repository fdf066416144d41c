// Where the layout puts the controls: the panels on the window's bottom edge, the pictures at
// their pictures' sizes and the placement rules' places, the scope's controls in the scope
// window once it opened, the folded bar across the folded window, and the sizes of the pictures
// that follow the window.
#include <gtest/gtest.h>

#include <string>

#include "core/layout/main_window_layout.h"
#include "core/sampling/loupe.h"
#include "core/shell/layout.h"
#include "core/shell/overlay.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

struct Layout : ::testing::Test {
    Loupe L;
    void SetUp() override { Shell(L).startUp(1920, 1080); }
};

TEST_F(Layout, PanelsStandOnTheBottomEdgeOfAnyHeight) {
    for (const int h : {365, 645, 106, kFoldedHeight, 0}) {
        SCOPED_TRACE("height " + std::to_string(h));
        L.ui.mainWindow.height = h;
        const MainWindowLayout l = layoutMainWindow(L.ui, L.placement);
        for (const ControlRect* panel : {&l.readoutPanel, &l.magnifierPanel, &l.noisePanel}) {
            EXPECT_EQ(panel->top, h - kMainPanelHeight);
            EXPECT_EQ(panel->height, kMainPanelHeight);
        }
        EXPECT_EQ(l.readoutPanel.left, 0);
        EXPECT_EQ(l.magnifierPanel.left, l.readoutPanel.left + l.readoutPanel.width + 1);
    }
}

TEST_F(Layout, PicturesAreShownAtTheirPicturesSizes) {
    L.ui.sampleView.width = 731;
    L.ui.sampleView.height = 222;
    L.ui.scopeView.width = 391;
    L.ui.scopeView.height = 365;
    L.ui.zoneStripView.height = 17;
    const MainWindowLayout l = layoutMainWindow(L.ui, L.placement);
    EXPECT_EQ(l.sampleView, (ControlRect{0, 0, 731, 222}));
    EXPECT_EQ(l.scopeView.width, 391);
    EXPECT_EQ(l.scopeView.height, 365);
    EXPECT_EQ(l.zoneStripView, (ControlRect{0, 2, 8, 17}));
    EXPECT_EQ(l.magnifierView, (ControlRect{0, 2, 80, 80}));
    EXPECT_EQ(l.noiseView, (ControlRect{101, 3, 400, 69}));
}

// The places the handlers' rules decided are where the pictures stand.
TEST_F(Layout, PicturesStandWhereThePlacementRulesLeftThem) {
    ControlPlacement& p = L.placement;
    p.sampleViewLeft = 4;
    p.plotViewLeft = 16;
    p.hueStripLeft = 8;
    p.scaledHueStripLeft = 9;
    p.saturationStripLeft = 684;
    const MainWindowLayout l = layoutMainWindow(L.ui, L.placement);
    EXPECT_EQ(l.sampleView.left, 4);
    EXPECT_EQ(l.plotView.left, 16);
    EXPECT_EQ(l.plotView.top, 0);
    EXPECT_EQ(l.hueStripView.left, 8);
    EXPECT_EQ(l.scaledHueStripView.left, 9);
    EXPECT_EQ(l.scaledHueStripView.top, 2);
    EXPECT_EQ(l.saturationStripView.left, 684);
}

TEST_F(Layout, NoisePanelTakesTheMagnifierPanelsPlaceOnceMoved) {
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).noisePanel.left, 464);
    L.placement.noisePanelMoved = true;
    const MainWindowLayout l = layoutMainWindow(L.ui, L.placement);
    EXPECT_EQ(l.noisePanel.left, l.magnifierPanel.left);
}

TEST_F(Layout, ScopeAndItsRotationControlFillTheScopeWindowOnceItOpened) {
    MainWindowLayout l = layoutMainWindow(L.ui, L.placement);
    EXPECT_EQ(l.scopeView.left, 576);
    EXPECT_EQ(l.scopeView.top, 416);
    EXPECT_EQ(l.scopeRotationControl, (ControlRect{848, 424, 17, 36}));
    Shell(L).openOverlay();
    l = layoutMainWindow(L.ui, L.placement);
    EXPECT_EQ(l.scopeView,
              (ControlRect{0, 0, L.ui.overlayWindow.width, L.ui.overlayWindow.height}));
    EXPECT_EQ(l.scopeRotationControl, (ControlRect{20, 20, 17, 36}));
}

// The folded bar spans the window as wide as it was when it folded, also after the bar was
// narrowed (the window narrows, the bar keeps its width); before any folding, its stored place.
TEST_F(Layout, FoldedBarSpansTheWindowAsItWasWhenFolded) {
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).foldedBar, (ControlRect{624, 40, 200, 72}));
    Shell(L).endSplash();
    L.ui.mainWindow.width = 517;
    ASSERT_FALSE(onCloseRequest(L.ui));
    ASSERT_TRUE(L.ui.foldedBar.visible);
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).foldedBar, (ControlRect{0, 0, 517, 40}));
    narrowFoldedBar(L.ui);
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).foldedBar, (ControlRect{0, 0, 517, 40}));
}

// The pictures that follow the window: in line mode the strips at the plot's vertical scale
// (561 rows are 2.0036 times the plot's 280), in multi-patch mode 23 rows shorter than the
// sample view; nothing negative in a folded window.
TEST(WindowPictureSizes, FollowTheWindowAndTheMode) {
    struct Case {
        int width, height;
        MeasuringMode mode;
        WindowPictureSizes want;
    };
    const Case cases[] = {
        {700, 645, MeasuringMode::Line, {700, 561, 510, 514, 514}},
        {700, 645, MeasuringMode::MultiPatch, {700, 561, 538, 538, 514}},
        {285, 365, MeasuringMode::Line, {285, 281, 255, 257, 257}},
        {285, kFoldedHeight, MeasuringMode::MultiPatch, {285, 0, 0, 0, 0}},
        {-3, 10, MeasuringMode::Line, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const WindowPictureSizes s = windowPictureSizes(c.width, c.height, c.mode);
        EXPECT_EQ(s.sampleWidth, c.want.sampleWidth);
        EXPECT_EQ(s.pictureHeight, c.want.pictureHeight);
        EXPECT_EQ(s.sideStripHeight, c.want.sideStripHeight);
        EXPECT_EQ(s.zoneStripHeight, c.want.zoneStripHeight);
        EXPECT_EQ(s.zoneScaleHeight, c.want.zoneScaleHeight);
    }
}

}  // namespace
}  // namespace hueloupe
