// Start-up state, the timers' handlers, the key poll and the close behaviour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/layout/main_window_layout.h"
#include "core/sampling/loupe.h"
#include "core/shell/keyboard.h"
#include "core/shell/mouse.h"
#include "core/shell/overlay.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

constexpr KeyState kDown = KeyState::Down;
constexpr KeyState kUp = KeyState::Up;

struct Started : ::testing::Test {
    Loupe L;
    void SetUp() override { Shell(L).startUp(1920, 1080); }
};

// A control with its name, for the messages of the checks over many controls.
using Named = std::pair<const char*, const Control*>;
#define NAMED(control) Named(#control, &ui.control)

// At start the window shows the splash picture over line mode's views and the readout and
// magnifier panels; what other modes, gestures and the fold bring stays hidden until then.
TEST_F(Started, ShowsTheSplashTheReadoutsAndTheMagnifierOnly) {
    const auto& ui = L.ui;
    for (const auto& [name, shown] : std::initializer_list<Named>{
             NAMED(splashView), NAMED(readoutPanel), NAMED(magnifierPanel), NAMED(magnifierView),
             NAMED(colourReadoutLabel), NAMED(rgbReadoutLabel), NAMED(averageAddButton),
             NAMED(averageDeleteButton), NAMED(helpLabel), NAMED(luminanceBox), NAMED(hueBox),
             NAMED(fitCurveBox), NAMED(rgbBox), NAMED(xCoordinatesLabel), NAMED(selectionLabel)}) {
        EXPECT_TRUE(shown->visible) << name;
    }
    for (const auto& [name, hidden] : std::initializer_list<Named>{
             NAMED(noisePanel), NAMED(noiseAveragingBar), NAMED(noiseScaleBar),
             NAMED(logAppendButton), NAMED(logSaveButton), NAMED(scopeView),
             NAMED(saturationStripView), NAMED(scopeRotationControl), NAMED(foldedBar)}) {
        EXPECT_FALSE(hidden->visible) << name;
    }
}

// The panels stand side by side, the readouts in the bottom-left corner, and each control lies
// inside its panel.
TEST_F(Started, PanelsSitSideBySideAndHoldTheirControls) {
    const MainWindowLayout ui = layoutMainWindow(L.ui, L.placement);
    EXPECT_EQ(ui.readoutPanel.left, 0);
    EXPECT_LE(ui.readoutPanel.left + ui.readoutPanel.width, ui.magnifierPanel.left);
    using Named = std::pair<const char*, const ControlRect*>;
    const auto inside = [](const ControlRect& c, const ControlRect& panel) {
        return c.left >= 0 && c.top >= 0 && c.left + c.width <= panel.width &&
               c.top + c.height <= panel.height;
    };
    for (const auto& [name, c] : std::initializer_list<Named>{
             NAMED(colourReadoutLabel), NAMED(rgbReadoutLabel), NAMED(averageAddButton),
             NAMED(averageDeleteButton), NAMED(logAppendButton), NAMED(logSaveButton),
             NAMED(luminanceBox), NAMED(hueBox), NAMED(fitCurveBox), NAMED(rgbBox),
             NAMED(helpLabel)}) {
        EXPECT_TRUE(inside(*c, ui.readoutPanel)) << name;
    }
    for (const auto& [name, c] : std::initializer_list<Named>{
             NAMED(xCoordinatesLabel), NAMED(yCoordinatesLabel), NAMED(segmentLabel),
             NAMED(selectionLabel), NAMED(magnifierView)}) {
        EXPECT_TRUE(inside(*c, ui.magnifierPanel)) << name;
    }
    for (const auto& [name, c] : std::initializer_list<Named>{
             NAMED(noiseView), NAMED(noiseAveragingBar), NAMED(noiseScaleBar)}) {
        EXPECT_TRUE(inside(*c, ui.noisePanel)) << name;
    }
}

TEST_F(Started, NoiseLabelsStandInTwoColumnsOfTheNoisePanel) {
    const MainWindowLayout ui = layoutMainWindow(L.ui, L.placement);
    const std::vector<std::vector<const ControlRect*>> columns = {
        {&ui.noiseLuminanceLabel, &ui.noiseRedLabel, &ui.noiseGreenLabel, &ui.noiseBlueLabel},
        {&ui.noiseCbLabel, &ui.noiseCrLabel, &ui.noiseSaturationLabel, &ui.noiseHueLabel},
    };
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::vector<const ControlRect*>& column = columns[c];
        const int left = column.front()->left;
        if (c > 0) {
            // Room for a reading such as "R:12.3" in the column before.
            EXPECT_GT(left, columns[c - 1].front()->left + 30);
        }
        EXPECT_LT(left + 30, ui.noiseView.left);  // every column left of the noise view
        for (std::size_t r = 0; r < column.size(); ++r) {
            SCOPED_TRACE("column " + std::to_string(c) + ", row " + std::to_string(r));
            EXPECT_LE(std::abs(column[r]->left - left), 1);
            if (r > 0) {
                EXPECT_GT(column[r]->top, column[r - 1]->top + 10);  // one text line apart
            }
        }
    }
    for (const Control* label :
         {&L.ui.noiseLuminanceLabel, &L.ui.noiseRedLabel, &L.ui.noiseGreenLabel,
          &L.ui.noiseBlueLabel, &L.ui.noiseCbLabel, &L.ui.noiseCrLabel, &L.ui.noiseSaturationLabel,
          &L.ui.noiseHueLabel}) {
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
    EXPECT_TRUE(L.plot.noiseCurves.none());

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

// What a fresh start shows: the Rec. 709 model, the magnifier's pixel grid at its finest zoom
// under the readouts, the scope at its first trace zoom, a line from point 1 to point 2 that
// follows the pointer, and no points, cursors or frozen fit yet.
TEST_F(Started, ViewsStartAsTheUserFirstSeesThem) {
    const auto& s = L.st;
    EXPECT_EQ(s.views.colourModel, ColourModel::Ych);
    EXPECT_EQ(s.views.lowerPanel, LowerPanel::Magnifier);
    EXPECT_EQ(L.sampleBars.style(), SampleBarStyle::Samples);
    EXPECT_EQ(L.magnifier.shows(), MagnifierShows::Pixels);
    EXPECT_EQ(L.magnifier.zoom(), 10);
    EXPECT_EQ(L.scope.zoom, 1);
    EXPECT_EQ(L.scope.width, 1200);  // the scope's resolution, whatever its window size
    EXPECT_EQ(L.scope.height, 1200);
    EXPECT_EQ(L.scope.backgroundGrey, 0);
    EXPECT_EQ(s.points.lineStart, 1);
    EXPECT_EQ(s.points.lineEnd, 2);
    EXPECT_EQ(s.points.count, 0);
    EXPECT_TRUE(L.plot.cursors.followPointer);
    EXPECT_FALSE(L.plot.cursors.firstCursorPlaced);
    EXPECT_FALSE(L.plot.fit.referenceFrozen);
    EXPECT_FALSE(L.ui.overlayOpen);
}

// Settings that have a control start as their control shows them, so the first move of the
// control changes nothing it does not show.
TEST_F(Started, SettingsMatchTheControlsThatShowThem) {
    const auto& ui = L.ui;
    EXPECT_EQ(L.plot.noise.noiseLimit, 2 * ui.noiseScaleBar.position);
    EXPECT_EQ(L.plot.noise.noiseWindow, 10 * ui.noiseAveragingBar.position);
    EXPECT_EQ(ui.overlayWindow.alphaBlendValue, L.scope.overlayOpacity);
    // The scope is laid out for its own size, and its graticule drawn at that size.
    EXPECT_DOUBLE_EQ(L.scope.scale, L.scope.width / 300.0);
    EXPECT_EQ(L.scope.graticulePicture.width(), L.scope.width);
    EXPECT_EQ(L.scope.graticulePicture.height(), L.scope.height);
}

// Nothing is pending at start: no log row, no snapshot; the first "Add" starts a new file with
// a header, and the Q key is ready for its first press.
TEST_F(Started, NothingIsPendingAndTheLogStartsAFile) {
    const auto& s = L.st;
    EXPECT_FALSE(L.log.rowPending);
    EXPECT_FALSE(L.log.fileStarted());
    EXPECT_TRUE(L.log.writeHeader);
    EXPECT_FALSE(L.averaging.takingSnapshot);
    EXPECT_FALSE(L.averaging.showingSnapshot);
    EXPECT_FALSE(L.averaging.addPending);
    EXPECT_TRUE(s.points.pickKeyReleased);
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
        Shell(L).startUp(c.screenW, c.screenH);
        EXPECT_EQ(L.ui.mainWindow.left, c.left);
        EXPECT_EQ(L.ui.mainWindow.top, c.top);
    }
}

TEST_F(Started, LayoutFitsTheStartHeight) {
    const auto& ui = L.ui;
    EXPECT_EQ(ui.sampleView.width, ui.mainWindow.width);
    EXPECT_EQ(ui.sampleView.height, 281);
    EXPECT_EQ(ui.plotView.width, 1920);
    EXPECT_EQ(ui.plotView.height, 281);
    const MainWindowLayout l = layoutMainWindow(ui, L.placement);
    EXPECT_EQ(l.magnifierPanel.top, 281);
    EXPECT_EQ(l.readoutPanel.top, 281);
    EXPECT_EQ(l.noisePanel.top, 281);
    // s = 281 / 280: hue strips Trunc(255 s) = 255, zone strip Trunc(281 - 23 s) = 257.
    EXPECT_EQ(ui.scaledHueStripView.height, 255);
    EXPECT_EQ(ui.zoneStripView.height, 257);
}

// A start lays the controls the handlers' rules move out at the stored design's places again,
// wherever a pick, the noise panel and the strip boxes had moved them.
TEST_F(Started, StartingAgainPutsMovedControlsBackAtTheirStoredPlaces) {
    const MainWindowLayout fresh = layoutMainWindow(L.ui, L.placement);
    Shell shell(L);
    shell.runKeyCommand(KeyCommand::Pick);
    shell.switchLowerPanel();  // the noise panel takes the magnifier panel's place
    setCheckBox(L.ui, L.placement, L.log, L.ui.hueBox, !L.ui.hueBox.checked);
    const MainWindowLayout moved = layoutMainWindow(L.ui, L.placement);
    ASSERT_NE(moved.sampleView.left, fresh.sampleView.left);
    ASSERT_NE(moved.noisePanel.left, fresh.noisePanel.left);
    shell.startUp(1920, 1080);
    const MainWindowLayout again = layoutMainWindow(L.ui, L.placement);
    EXPECT_EQ(again.sampleView.left, fresh.sampleView.left);
    EXPECT_EQ(again.noisePanel.left, fresh.noisePanel.left);
    EXPECT_TRUE(again == fresh);
}

TEST_F(Started, OpensInLineModeAndTurnsIntoMultiPatchModeAfterTheSplash) {
    EXPECT_TRUE(lineMode(L.ui));
    EXPECT_TRUE(L.ui.magnifierPanel.visible);
    EXPECT_EQ(L.ui.mainWindow.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");

    Shell(L).endSplash();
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
        endOverlayFade(L.ui, L.scope);
        EXPECT_EQ(L.ui.overlayWindow.alphaBlendValue, c.expected);
        EXPECT_FALSE(L.ui.fadeTimerOn);
    }
}

TEST_F(Started, CloseIsRefusedDuringTheSplashThenFoldsThenCloses) {
    EXPECT_FALSE(onCloseRequest(L.ui));
    EXPECT_EQ(L.ui.mainWindow.height, 365);
    EXPECT_FALSE(L.ui.foldedBar.visible);

    Shell(L).endSplash();
    L.ui.mainWindow.width = 500;
    L.ui.overlayWindow.visible = true;
    EXPECT_FALSE(onCloseRequest(L.ui));
    EXPECT_EQ(L.ui.mainWindow.height, 23);
    EXPECT_EQ(L.ui.mainWindow.width, 500);
    EXPECT_EQ(L.ui.unfoldedHeight, 365);
    EXPECT_EQ(L.ui.unfoldedWidth, 500);
    EXPECT_FALSE(L.ui.overlayWindow.visible);
    EXPECT_TRUE(L.ui.foldedBar.visible);
    const ControlRect bar = layoutMainWindow(L.ui, L.placement).foldedBar;
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.width, 500);
    EXPECT_EQ(bar.height, 40);

    EXPECT_TRUE(onCloseRequest(L.ui));
    EXPECT_EQ(L.ui.unfoldedHeight, 365);  // the second request does not fold again
}

TEST_F(Started, WindowOfTwentyFourPixelsStillFolds) {
    Shell(L).endSplash();
    L.ui.mainWindow.height = 24;
    EXPECT_FALSE(onCloseRequest(L.ui));
    EXPECT_EQ(L.ui.mainWindow.height, 23);
    L.ui.mainWindow.height = 10;
    EXPECT_TRUE(onCloseRequest(L.ui));
}

TEST_F(Started, CloseStopsTheSamplingTimer) {
    onMainWindowClose(L.ui);
    EXPECT_FALSE(L.ui.samplingTimerOn);
}

TEST_F(Started, HeldQPlacesOnePointPerPress) {
    Shell(L).endSplash();
    struct Poll {
        KeyState q;
        int mouseX;
        int expectedPoints;
    };
    const std::vector<Poll> polls = {
        {kDown, 10, 1}, {kDown, 20, 1}, {kDown, 30, 1}, {kUp, 40, 1},
        {kDown, 50, 2}, {kDown, 60, 2}, {kUp, 70, 2},   {kDown, 80, 3},
    };
    for (const auto& p : polls) {
        L.st.sample.pointerX = p.mouseX;
        Shell(L).pollKeys(p.q, kUp);
        EXPECT_EQ(L.st.points.count, p.expectedPoints) << "pointer at " << p.mouseX;
    }
    EXPECT_EQ(L.st.points.x[1], 10);
    EXPECT_EQ(L.st.points.x[2], 50);
    EXPECT_EQ(L.st.points.x[3], 80);
}

TEST_F(Started, KeyStatesOtherThanUpDoNotRearmTheLatch) {
    Shell(L).endSplash();
    Shell(L).pollKeys(kDown, kUp);
    Shell(L).pollKeys(KeyState::Unknown, kUp);
    Shell(L).pollKeys(kDown, kUp);
    EXPECT_EQ(L.st.points.count, 1);
}

TEST_F(Started, HeldWRepeatsItsCommandOnEveryPoll) {
    // Line mode: every poll with W down flips the dot mode, a poll with W up does not.
    const std::vector<std::pair<KeyState, bool>> polls = {
        {kDown, true}, {kDown, false}, {kDown, true}, {kUp, true}, {kUp, true}, {kDown, false}};
    for (const auto& [w, dots] : polls) {
        Shell(L).pollKeys(kUp, w);
        EXPECT_EQ(L.plot.plotDots, dots);
    }
}

TEST_F(Started, WInMultiPatchModeClearsThePoints) {
    Shell(L).endSplash();
    for (int i = 0; i < 3; ++i) {
        Shell(L).pollKeys(kDown, kUp);
        Shell(L).pollKeys(kUp, kUp);
    }
    ASSERT_EQ(L.st.points.count, 3);
    Shell(L).pollKeys(kUp, kDown);
    EXPECT_EQ(L.st.points.count, 0);
    EXPECT_EQ(L.ui.selectionLabel.caption, "0 of 0");
}

TEST_F(Started, PollReadsQBeforeW) {
    // Q and W held together in multi-patch mode: the new point is placed and then cleared.
    Shell(L).endSplash();
    Shell(L).pollKeys(kDown, kDown);
    EXPECT_EQ(L.st.points.count, 0);
    EXPECT_FALSE(L.ui.logAppendButton.enabled);
}

#undef NAMED

}  // namespace
}  // namespace hueloupe
