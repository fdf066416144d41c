// Start-up state, the timers' handlers, the key poll and the close behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loupe.h"
#include "core/shell/keyboard.h"
#include "core/shell/overlay.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

constexpr KeyState kDown = -128;
constexpr KeyState kDownToggled = -127;
constexpr KeyState kUp = 0;
constexpr KeyState kUpToggled = 1;

struct Started : ::testing::Test {
    Loupe L;
    void SetUp() override { startUp(L, 1920, 1080); }
};

struct ControlCase {
    const char* name;
    const Control* control;
    int left, top, width, height;
    bool visible;
};

TEST_F(Started, ControlsStandWhereTheWindowDefinitionPutsThem) {
    const std::vector<ControlCase> cases = {
        {"splashView", &L.ui.splashView, 0, -12, 300, 300, true},
        {"saturationStripView", &L.ui.saturationStripView, 464, 368, 16, 255, false},
        {"scopeView", &L.ui.scopeView, 576, 416, 300, 300, false},
        {"fitChart", &L.ui.fitChart, 288, 144, 1, 1, true},
        {"noiseLuminanceBox", &L.ui.noiseLuminanceBox, 352, 408, 13, 19, false},
        {"noiseRedBox", &L.ui.noiseRedBox, 352, 420, 13, 19, false},
        {"noiseGreenBox", &L.ui.noiseGreenBox, 352, 437, 13, 19, false},
        {"noiseBlueBox", &L.ui.noiseBlueBox, 352, 452, 13, 19, false},
        {"noiseSaturationBox", &L.ui.noiseSaturationBox, 384, 423, 13, 19, false},
        {"noiseHueBox", &L.ui.noiseHueBox, 384, 437, 13, 19, false},
        {"noiseCbBox", &L.ui.noiseCbBox, 368, 437, 13, 19, false},
        {"noiseCrBox", &L.ui.noiseCrBox, 368, 452, 13, 19, false},
        {"magnifierPanel", &L.ui.magnifierPanel, 201, 281, 265, 84, true},
        {"xCoordinatesLabel", &L.ui.xCoordinatesLabel, 85, 4, 50, 14, true},
        {"yCoordinatesLabel", &L.ui.yCoordinatesLabel, 85, 18, 50, 14, true},
        {"segmentLabel", &L.ui.segmentLabel, 85, 33, 50, 14, true},
        {"selectionLabel", &L.ui.selectionLabel, 85, 56, 81, 15, true},
        {"magnifierView", &L.ui.magnifierView, 0, 2, 80, 80, true},
        {"readoutPanel", &L.ui.readoutPanel, 0, 281, 200, 84, true},
        {"colourReadoutLabel", &L.ui.colourReadoutLabel, 4, 5, 50, 14, true},
        {"rgbReadoutLabel", &L.ui.rgbReadoutLabel, 128, 5, 50, 14, true},
        {"averageAddButton", &L.ui.averageAddButton, 76, 50, 24, 23, true},
        {"averageDeleteButton", &L.ui.averageDeleteButton, 98, 50, 24, 23, true},
        {"logAppendButton", &L.ui.logAppendButton, 128, 49, 35, 24, false},
        {"logSaveButton", &L.ui.logSaveButton, 161, 49, 35, 24, false},
        {"luminanceBox", &L.ui.luminanceBox, 78, 2, 13, 19, true},
        {"hueBox", &L.ui.hueBox, 79, 24, 13, 19, true},
        {"fitCurveBox", &L.ui.fitCurveBox, 92, 2, 13, 19, true},
        {"rgbBox", &L.ui.rgbBox, 178, 2, 13, 19, true},
        {"helpLabel", &L.ui.helpLabel, 136, 47, 25, 17, true},
        {"noisePanel", &L.ui.noisePanel, 464, 281, 555, 84, false},
        {"noiseView", &L.ui.noiseView, 101, 3, 400, 69, true},
        {"noiseAveragingBar", &L.ui.noiseAveragingBar, 302, 32, 100, 18, false},
        {"noiseScaleBar", &L.ui.noiseScaleBar, 190, 32, 100, 18, false},
        {"scopeRotationControl", &L.ui.scopeRotationControl, 848, 424, 17, 36, false},
        {"keyStateLabel", &L.ui.keyStateLabel, 504, 176, 43, 16, false},
        {"foldedBar", &L.ui.foldedBar, 624, 40, 200, 72, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Control& ctl = *c.control;
        EXPECT_EQ(ctl.left, c.left);
        EXPECT_EQ(ctl.top, c.top);
        EXPECT_EQ(ctl.width, c.width);
        EXPECT_EQ(ctl.height, c.height);
        EXPECT_EQ(ctl.visible, c.visible);
    }
}

TEST_F(Started, NoiseLabelsStandInTwoColumnsOfTheNoisePanel) {
    const auto& ui = L.ui;
    const std::vector<std::pair<const Control*, std::pair<int, int>>> cases = {
        {&ui.noiseLuminanceLabel, {6, 4}},    {&ui.noiseRedLabel, {6, 18}},
        {&ui.noiseGreenLabel, {5, 32}},       {&ui.noiseBlueLabel, {6, 47}},
        {&ui.noiseCbLabel, {47, 4}},          {&ui.noiseCrLabel, {46, 18}},
        {&ui.noiseSaturationLabel, {46, 32}}, {&ui.noiseHueLabel, {46, 47}},
    };
    for (const auto& [label, pos] : cases) {
        EXPECT_EQ(label->left, pos.first);
        EXPECT_EQ(label->top, pos.second);
        EXPECT_EQ(label->fontColor, kOrange);
    }
}

TEST_F(Started, ControlsStartWithTheirCaptionsStatesAndRanges) {
    const auto& ui = L.ui;
    EXPECT_EQ(ui.averageAddButton.caption, "+");
    EXPECT_EQ(ui.averageDeleteButton.caption, "X");
    EXPECT_EQ(ui.logAppendButton.caption, "Add");
    EXPECT_FALSE(ui.logAppendButton.enabled);
    EXPECT_EQ(ui.logSaveButton.caption, "Save");
    EXPECT_FALSE(ui.logSaveButton.enabled);
    EXPECT_EQ(ui.helpLabel.caption, "Help");
    EXPECT_EQ(ui.helpLabel.fontColor, 0x00FF9640u);  // 64, 150, 255
    EXPECT_EQ(ui.luminanceBox.fontColor, kOrange);
    // The start-up's switch to line mode writes the (empty) pick count over "pixel no.".
    EXPECT_EQ(ui.selectionLabel.caption, "0 of 0");
    EXPECT_TRUE(ui.rgbReadoutLabel.caption.empty());
    EXPECT_TRUE(ui.xCoordinatesLabel.caption.empty());

    EXPECT_FALSE(ui.luminanceBox.checked);
    EXPECT_FALSE(ui.hueBox.checked);
    EXPECT_FALSE(ui.fitCurveBox.checked);
    EXPECT_TRUE(ui.rgbBox.checked);
    for (const Control* box :
         {&ui.noiseLuminanceBox, &ui.noiseRedBox, &ui.noiseGreenBox, &ui.noiseBlueBox,
          &ui.noiseSaturationBox, &ui.noiseHueBox, &ui.noiseCbBox, &ui.noiseCrBox}) {
        EXPECT_FALSE(box->checked);
    }

    EXPECT_EQ(ui.noiseAveragingBar.minPosition, 1);
    EXPECT_EQ(ui.noiseAveragingBar.maxPosition, 10);
    EXPECT_EQ(ui.noiseAveragingBar.position, 5);
    EXPECT_EQ(ui.noiseScaleBar.minPosition, 1);
    EXPECT_EQ(ui.noiseScaleBar.maxPosition, 25);
    EXPECT_EQ(ui.noiseScaleBar.position, 10);
    EXPECT_EQ(ui.scopeRotationControl.minPosition, 0);
    EXPECT_EQ(ui.scopeRotationControl.maxPosition, 360);
    EXPECT_EQ(ui.scopeRotationControl.position, 0);

    EXPECT_TRUE(ui.samplingTimerOn);
    EXPECT_TRUE(ui.splashTimerOn);
    EXPECT_FALSE(ui.fadeTimerOn);
    EXPECT_FALSE(ui.scopeInOverlay);
}

TEST_F(Started, StateStartsWithItsDefaults) {
    const auto& s = L.st;
    EXPECT_EQ(L.scope.backgroundGrey, 0);
    EXPECT_EQ(L.scope.overlayOpacity, 180);
    EXPECT_EQ(s.views.sampleViewMode, 1);
    EXPECT_EQ(s.views.magnifierMode, 1);
    EXPECT_EQ(s.views.magnifierZoom, 10);
    EXPECT_EQ(L.scope.width, 1200);
    EXPECT_EQ(L.scope.height, 1200);
    EXPECT_DOUBLE_EQ(L.scope.scale, 4.0);
    EXPECT_EQ(L.scope.centreRow, 150);
    EXPECT_EQ(L.scope.zoom, 1);
    EXPECT_EQ(s.views.colourModel, 0);
    EXPECT_EQ(s.views.lowerPanel, 0);
    EXPECT_EQ(s.points.lineStart, 1);
    EXPECT_EQ(s.points.lineEnd, 2);
    EXPECT_EQ(s.points.count, 0);
    EXPECT_TRUE(s.points.pickKeyReleased);
    EXPECT_FALSE(s.log.rowPending);
    EXPECT_FALSE(L.log.fileStarted());
    EXPECT_TRUE(s.log.writeHeader);
    EXPECT_FALSE(s.line.firstCursorPlaced);
    EXPECT_TRUE(s.line.followPointer);
    EXPECT_FALSE(s.log.takingSnapshot);
    EXPECT_FALSE(s.log.showingSnapshot);
    EXPECT_FALSE(s.fit.referenceFrozen);
    EXPECT_EQ(s.noise.noiseLimit, 20);
    EXPECT_EQ(s.noise.noiseWindow, 50);
    EXPECT_FALSE(s.form.overlayOpen);
    EXPECT_EQ(s.trace.blueTrace, BGRA(80, 80, 255, 200));
    EXPECT_EQ(s.trace.crTrace, BGRA(255, 128, 255, 200));
    // The graticule is drawn at the start size of the scope bitmap.
    EXPECT_EQ(L.scope.graticulePicture.width(), 1200);
    EXPECT_EQ(L.scope.graticulePicture.height(), 1200);
}

TEST_F(Started, WindowsHaveTheirStartGeometry) {
    const auto& f = L.ui.mainWindow;
    EXPECT_EQ(f.width, 285);
    EXPECT_EQ(f.height, 365);
    EXPECT_EQ(f.left, 880);
    EXPECT_EQ(f.top, 300);
    EXPECT_EQ(f.maxWidth, 1920);
    EXPECT_EQ(f.minWidth, 200);
    EXPECT_EQ(f.minHeight, 0);
    EXPECT_TRUE(f.visible);
    EXPECT_TRUE(f.alphaBlend);

    const auto& o = L.ui.overlayWindow;
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 289);
    EXPECT_EQ(o.left, 279);
    EXPECT_EQ(o.top, 207);
    EXPECT_FALSE(o.visible);
    EXPECT_TRUE(o.alphaBlend);
    EXPECT_EQ(o.alphaBlendValue, 180);
}

TEST(StartUp, WindowStaysOnAScreenSmallerThanItsStartPosition) {
    struct Case {
        int screenW, screenH, left, top;
    };
    const std::vector<Case> cases = {
        {1920, 1080, 880, 300},  // room enough: the start position
        {1165, 665, 880, 300},   // exactly enough
        {1024, 600, 739, 235},   // moved left and up to the edges
        {250, 300, 0, 0},        // smaller than the window: its top-left corner stays visible
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        Loupe L;
        startUp(L, c.screenW, c.screenH);
        EXPECT_EQ(L.ui.mainWindow.left, c.left);
        EXPECT_EQ(L.ui.mainWindow.top, c.top);
    }
}

TEST_F(Started, LayoutFitsTheStartHeight) {
    const auto& ui = L.ui;
    EXPECT_EQ(ui.sampleView.width, 1920);
    EXPECT_EQ(ui.sampleView.height, 281);
    EXPECT_EQ(ui.plotView.width, 1920);
    EXPECT_EQ(ui.plotView.height, 281);
    EXPECT_EQ(ui.magnifierPanel.top, 281);
    EXPECT_EQ(ui.readoutPanel.top, 281);
    EXPECT_EQ(ui.noisePanel.top, 281);
    // s = 281 / 280: hue strips Trunc(255 s) = 255, zone strip Trunc(281 - 23 s) = 257.
    EXPECT_EQ(ui.scaledHueStripView.height, 255);
    EXPECT_EQ(ui.zoneStripView.height, 257);
}

TEST_F(Started, OpensInLineModeAndTurnsIntoMultiPatchModeAfterTheSplash) {
    EXPECT_TRUE(lineMode(L.ui));
    EXPECT_TRUE(L.ui.magnifierPanel.visible);
    EXPECT_EQ(L.ui.mainWindow.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");

    endSplash(L);
    EXPECT_FALSE(L.ui.splashTimerOn);
    EXPECT_FALSE(L.ui.splashView.visible);
    EXPECT_FALSE(lineMode(L.ui));
    EXPECT_EQ(L.ui.mainWindow.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
    EXPECT_EQ(L.ui.overlayWindow.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
}

TEST_F(Started, FadeTickRestoresTheOverlaysRestingOpacityAsAByte) {
    struct Case {
        int resting, expected;
    };
    for (const Case c : {Case{180, 180}, Case{255, 255}, Case{300, 44}}) {
        L.scope.overlayOpacity = c.resting;
        L.ui.overlayWindow.alphaBlendValue = 0;
        L.ui.fadeTimerOn = true;
        endOverlayFade(L);
        EXPECT_EQ(L.ui.overlayWindow.alphaBlendValue, c.expected);
        EXPECT_FALSE(L.ui.fadeTimerOn);
    }
}

TEST_F(Started, CloseIsRefusedDuringTheSplashThenFoldsThenCloses) {
    EXPECT_FALSE(onCloseRequest(L));
    EXPECT_EQ(L.ui.mainWindow.height, 365);
    EXPECT_FALSE(L.ui.foldedBar.visible);

    endSplash(L);
    L.ui.mainWindow.width = 500;
    L.ui.overlayWindow.visible = true;
    EXPECT_FALSE(onCloseRequest(L));
    EXPECT_EQ(L.ui.mainWindow.height, 23);
    EXPECT_EQ(L.ui.mainWindow.width, 500);
    EXPECT_EQ(L.st.views.unfoldedHeight, 365);
    EXPECT_EQ(L.st.views.unfoldedWidth, 500);
    EXPECT_FALSE(L.ui.overlayWindow.visible);
    const Control& bar = L.ui.foldedBar;
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.width, 500);
    EXPECT_EQ(bar.height, 40);

    EXPECT_TRUE(onCloseRequest(L));
    EXPECT_EQ(L.st.views.unfoldedHeight, 365);  // the second request does not fold again
}

TEST_F(Started, WindowOfTwentyFourPixelsStillFolds) {
    endSplash(L);
    L.ui.mainWindow.height = 24;
    EXPECT_FALSE(onCloseRequest(L));
    EXPECT_EQ(L.ui.mainWindow.height, 23);
    L.ui.mainWindow.height = 10;
    EXPECT_TRUE(onCloseRequest(L));
}

TEST_F(Started, CloseStopsTheSamplingTimer) {
    onMainWindowClose(L);
    EXPECT_FALSE(L.ui.samplingTimerOn);
}

TEST_F(Started, HeldQPlacesOnePointPerPress) {
    endSplash(L);
    struct Poll {
        KeyState q;
        int mouseX;
        int expectedPoints;
    };
    const std::vector<Poll> polls = {
        {kDown, 10, 1},        {kDown, 20, 1}, {kDownToggled, 30, 1}, {kUp, 40, 1},
        {kDownToggled, 50, 2}, {kDown, 60, 2}, {kUpToggled, 70, 2},   {kDown, 80, 3},
    };
    for (const auto& p : polls) {
        L.st.sample.pointerX = p.mouseX;
        pollKeys(L, p.q, kUp);
        EXPECT_EQ(L.st.points.count, p.expectedPoints) << "pointer at " << p.mouseX;
    }
    EXPECT_EQ(L.st.points.x[1], 10);
    EXPECT_EQ(L.st.points.x[2], 50);
    EXPECT_EQ(L.st.points.x[3], 80);
}

TEST_F(Started, KeyStatesOtherThanUpDoNotRearmTheLatch) {
    endSplash(L);
    pollKeys(L, kDown, kUp);
    pollKeys(L, 2, kUp);
    pollKeys(L, kDown, kUp);
    EXPECT_EQ(L.st.points.count, 1);
}

TEST_F(Started, HeldWRepeatsItsCommandOnEveryPoll) {
    // Line mode: every poll with W down flips the dot mode, a poll with W up does not.
    const std::vector<std::pair<KeyState, bool>> polls = {{kDown, true},        {kDown, false},
                                                          {kDownToggled, true}, {kUp, true},
                                                          {kUpToggled, true},   {kDown, false}};
    for (const auto& [w, dots] : polls) {
        pollKeys(L, kUp, w);
        EXPECT_EQ(L.st.line.plotDots, dots);
        EXPECT_EQ(L.ui.keyStateLabel.caption, std::to_string(w));
    }
}

TEST_F(Started, WInMultiPatchModeClearsThePoints) {
    endSplash(L);
    for (int i = 0; i < 3; ++i) {
        pollKeys(L, kDown, kUp);
        pollKeys(L, kUp, kUp);
    }
    ASSERT_EQ(L.st.points.count, 3);
    pollKeys(L, kUp, kDownToggled);
    EXPECT_EQ(L.st.points.count, 0);
    EXPECT_EQ(L.ui.selectionLabel.caption, "0 of 0");
}

TEST_F(Started, PollReadsQBeforeW) {
    // Q and W held together in multi-patch mode: the new point is placed and then cleared.
    endSplash(L);
    pollKeys(L, kDown, kDown);
    EXPECT_EQ(L.st.points.count, 0);
    EXPECT_FALSE(L.ui.logAppendButton.enabled);
}

}  // namespace
}  // namespace hueloupe
