// The two working modes, the lower-panel switch and the captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/layout/main_window_layout.h"
#include "core/plot/noise_channels.h"
#include "core/sampling/loupe.h"
#include "core/shell/keyboard.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

// Drives the switches between line mode and multi patch mode, and between the magnifier and noise
// panels, then checks what each leaves in the shared Loupe state. The fixture's shell works on
// that same Loupe, so a test plants values in L, calls the shell and reads the result back from L.
// Strip and panel positions are not stored in the controls; layoutMainWindow works them out from
// the ui and the placement on each call. startUp must run first, and it leaves the program in line
// mode with the magnifier panel showing. pickPoints releases the key after each press, so n calls
// count as n separate picks and not as one held key.
struct Modes : ::testing::Test {
    Loupe L;
    Shell shell{L};
    void SetUp() override { shell.startUp(1920, 1080); }
    void pickPoints(int n) {
        for (int i = 1; i <= n; ++i) {
            L.st.sample.pointerX = 10 * i;
            shell.onMainKeyPress("q");
            onMainKeyRelease(L.st.points);
        }
    }
};

TEST_F(Modes, LineModeEmptiesThePickListAndHidesTheLogButtons) {
    shell.switchToMultiPatchMode();
    pickPoints(3);
    // Zoom, strip offset, overlay caption and plot picture all get values that differ from the
    // expected ones, so the checks below pass only if the switch itself resets them.
    L.magnifier.setZoom(4);
    L.placement.sampleViewLeft = 8;
    L.ui.overlayWindow.caption = "overlay";
    L.ui.plotView.canvas.recreate(10, 10, BGRA(255, 255, 255));

    shell.switchToLineMode();
    const auto& ui = L.ui;
    EXPECT_TRUE(lineMode(ui));
    EXPECT_EQ(layoutMainWindow(ui, L.placement).plotView.left, 0);
    EXPECT_EQ(layoutMainWindow(ui, L.placement).plotView.top, 0);
    EXPECT_EQ(L.st.points.count, 0);
    EXPECT_EQ(L.st.points.selected, 0);
    EXPECT_TRUE(L.st.points.pickKeyReleased);
    // The label has to be refreshed along with the list, or it would still count the three picked
    // points.
    EXPECT_EQ(ui.selectionLabel.caption, "0 of 0");
    EXPECT_EQ(layoutMainWindow(ui, L.placement).sampleView.left, 0);
    EXPECT_EQ(L.magnifier.zoom(), 10);
    EXPECT_FALSE(ui.logAppendButton.visible);
    EXPECT_FALSE(ui.logAppendButton.enabled);
    EXPECT_FALSE(ui.logSaveButton.visible);
    EXPECT_FALSE(ui.logSaveButton.enabled);
    for (const Control* c : {&ui.luminanceBox, &ui.rgbBox, &ui.hueBox, &ui.fitCurveBox}) {
        EXPECT_TRUE(c->visible);
    }
    EXPECT_EQ(ui.mainWindow.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");
    EXPECT_EQ(ui.overlayWindow.caption, ui.mainWindow.caption);
    // The plot's picture is cleared to black at the plot's size.
    ASSERT_EQ(ui.plotView.canvas.width(), ui.plotView.width);
    ASSERT_EQ(ui.plotView.canvas.height(), ui.plotView.height);
    // Pixel (5, 5) lies inside the white 10 x 10 picture planted above. Resizing alone keeps old
    // content, so black here shows that the picture was really cleared.
    EXPECT_EQ(ui.plotView.canvas.getPixel(5, 5), BGRA(0, 0, 0));
    EXPECT_EQ(ui.magnifierPanel.visible, true);
    EXPECT_EQ(L.st.views.lowerPanel, LowerPanel::Magnifier);
}

TEST_F(Modes, LineModeLimitsTheWindowWidth) {
    shell.switchToMultiPatchMode();
    // Under a limit of 4000 a width of 2500 is allowed. The switch must bring the limit down to
    // the 1920 given to startUp and also cut the present width to it.
    L.ui.mainWindow.maxWidth = 4000;
    L.ui.mainWindow.width = 2500;
    shell.switchToLineMode();
    EXPECT_EQ(L.ui.mainWindow.maxWidth, 1920);
    EXPECT_EQ(L.ui.mainWindow.width, 1920);
}

TEST_F(Modes, LineModeShowsTheStripsTheCheckBoxesAskFor) {
    struct Case {
        bool y, hue, huePlotStrip;  // luminanceBox, hueBox, hueStripView shown by the plot
        bool zone, hueStrips;
        int hueStripViewLeft, plotViewLeft;
    };
    // Each strip shown left of the plot takes 8 pixels. With the zone strip and hueStripView both
    // shown, hueStripView stands at 8 and the plot at 16; without the zone strip they stand at 0
    // and 8. A checked hueBox alone does not move the plot, as the second case shows.
    const std::vector<Case> cases = {
        {false, false, false, false, false, 0, 0}, {true, false, false, true, false, 8, 8},
        {false, true, false, false, true, 0, 0},   {false, true, true, false, true, 0, 8},
        {true, true, true, true, true, 8, 16},
    };
    for (const auto& c : cases) {
        // The trace prints the three inputs as digits, so the fourth case reads "011".
        SCOPED_TRACE(std::to_string(c.y) + std::to_string(c.hue) + std::to_string(c.huePlotStrip));
        // Going back to multi patch mode makes every round a real change of mode. It must come
        // before the inputs are set, because this switch hides hueStripView.
        shell.switchToMultiPatchMode();
        L.ui.luminanceBox.checked = c.y;
        L.ui.hueBox.checked = c.hue;
        L.ui.hueStripView.visible = c.huePlotStrip;
        L.ui.mainWindow.width = 700;
        shell.switchToLineMode();
        EXPECT_EQ(L.ui.zoneStripView.visible, c.zone);
        EXPECT_EQ(L.ui.scaledHueStripView.visible, c.hueStrips);
        EXPECT_EQ(L.ui.saturationStripView.visible, c.hueStrips);
        EXPECT_EQ(layoutMainWindow(L.ui, L.placement).hueStripView.left, c.hueStripViewLeft);
        EXPECT_EQ(layoutMainWindow(L.ui, L.placement).plotView.left, c.plotViewLeft);
        if (c.hueStrips) {
            // The saturation strip is placed from the window's right edge: 700 - 16 = 684.
            EXPECT_EQ(layoutMainWindow(L.ui, L.placement).saturationStripView.left, 700 - 16);
        }
    }
}

TEST_F(Modes, MultiPatchModeKeepsThePointsAndShowsTheLogButtons) {
    // Picked while still in line mode, at x = 10 and 20. Points are numbered from 1, so x[2] below
    // is the second one, 20.
    pickPoints(2);
    // All the strips are shown beforehand, so finding them hidden proves the switch did it. The
    // zone strip must go even though luminanceBox was checked.
    L.ui.luminanceBox.checked = true;
    L.ui.zoneStripView.visible = true;
    L.ui.hueStripView.visible = true;
    L.ui.scaledHueStripView.visible = true;
    L.ui.saturationStripView.visible = true;
    shell.switchToMultiPatchMode();
    const auto& ui = L.ui;
    EXPECT_FALSE(lineMode(ui));
    EXPECT_EQ(L.st.points.count, 2);
    EXPECT_EQ(L.st.points.x[2], 20);
    for (const Control* c :
         {&ui.hueStripView, &ui.scaledHueStripView, &ui.saturationStripView, &ui.zoneStripView}) {
        EXPECT_FALSE(c->visible);
    }
    EXPECT_TRUE(ui.averageAddButton.visible);
    EXPECT_TRUE(ui.averageDeleteButton.visible);
    EXPECT_TRUE(ui.logAppendButton.visible);
    EXPECT_FALSE(ui.logAppendButton.enabled);  // until the next key command
    EXPECT_TRUE(ui.logSaveButton.visible);
    EXPECT_FALSE(ui.logSaveButton.enabled);
    EXPECT_EQ(ui.mainWindow.caption, "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
    EXPECT_EQ(ui.overlayWindow.caption, ui.mainWindow.caption);

    shell.onMainKeyPress("b");
    EXPECT_TRUE(L.ui.logAppendButton.enabled);
}

TEST_F(Modes, NoisePanelCannotBeShownInMultiPatchMode) {
    shell.switchToMultiPatchMode();
    // Two calls, because a switch that flipped some state while refusing the first time would show
    // the noise panel on the second.
    for (int i = 0; i < 2; ++i) {
        shell.switchLowerPanel();
        EXPECT_EQ(L.st.views.lowerPanel, LowerPanel::Magnifier);
        EXPECT_TRUE(L.ui.magnifierPanel.visible);
        EXPECT_FALSE(L.ui.noisePanel.visible);
        EXPECT_TRUE(L.plot.noise.showHistogram);
        EXPECT_FALSE(L.ui.noiseAveragingBar.visible);
    }
}

TEST_F(Modes, PanelSwitchAlternatesInLineModeAndClearsAllNoiseBoxesButHue) {
    // With every curve on, the switch has something to clear, and the exact comparison below shows
    // that hue alone survives.
    L.plot.noiseCurves.set();
    shell.switchLowerPanel();
    const auto& ui = L.ui;
    EXPECT_EQ(L.st.views.lowerPanel, LowerPanel::Noise);
    EXPECT_TRUE(ui.noisePanel.visible);
    EXPECT_FALSE(ui.magnifierPanel.visible);
    EXPECT_EQ(layoutMainWindow(ui, L.placement).noisePanel.left,
              layoutMainWindow(ui, L.placement).magnifierPanel.left);
    EXPECT_TRUE(ui.noiseAveragingBar.visible);
    EXPECT_TRUE(ui.noiseScaleBar.visible);
    EXPECT_FALSE(L.plot.noise.showHistogram);
    EXPECT_EQ(L.plot.noiseCurves, NoiseCurves().set(plot::kNoiseHue));

    // Red is turned on again to show that the way back to the magnifier clears the boxes too, not
    // just the way in.
    L.plot.noiseCurves.set(plot::kNoiseRed);
    shell.switchLowerPanel();
    EXPECT_EQ(L.st.views.lowerPanel, LowerPanel::Magnifier);
    EXPECT_TRUE(ui.magnifierPanel.visible);
    EXPECT_FALSE(ui.noisePanel.visible);
    EXPECT_TRUE(L.plot.noise.showHistogram);
    EXPECT_FALSE(ui.noiseAveragingBar.visible);
    EXPECT_FALSE(L.plot.noiseCurves[plot::kNoiseRed]);
    EXPECT_TRUE(L.plot.noiseCurves[plot::kNoiseHue]);
}

TEST_F(Modes, NoiseLabelsWearTheirTraceColoursWhenTheNoisePanelShows) {
    const auto& ui = L.ui;
    // The starting colour is checked first, so the later 0x00FF5050 is known to come from the
    // panel switch.
    EXPECT_EQ(ui.noiseBlueLabel.fontColor, kOrange);
    shell.switchLowerPanel();
    struct Case {
        const Control* label;
        std::uint32_t colour;
    };
    const std::vector<Case> cases = {
        {&ui.noiseLuminanceLabel, 0x00FFFFFFu},  {&ui.noiseRedLabel, 0x000000FFu},
        {&ui.noiseGreenLabel, 0x0000FF00u},      {&ui.noiseBlueLabel, 0x00FF5050u},
        {&ui.noiseCbLabel, 0x00FFFF00u},         {&ui.noiseCrLabel, 0x00FF80FFu},
        {&ui.noiseSaturationLabel, 0x0000FFFFu}, {&ui.noiseHueLabel, 0x00FF00FFu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.label->fontColor, c.colour);
    }
}

TEST_F(Modes, UncheckingANoiseBoxReportsTheChange) {
    // No box changes: the log header request stays as it was.
    L.log.writeHeader = false;
    shell.switchLowerPanel();
    EXPECT_FALSE(L.log.writeHeader);
    // A box that changes reports to the strip layout, which asks for a new header.
    L.plot.noiseCurves.set(plot::kNoiseBlue);
    // This second switch leads back to the magnifier panel, so clearing blue is reported in that
    // direction as well.
    shell.switchLowerPanel();
    EXPECT_TRUE(L.log.writeHeader);
}

TEST_F(Modes, CaptionsNameTheModeInBothWindows) {
    // Emptied so that the match with the main window's caption can only come from setCaptions.
    L.ui.overlayWindow.caption.clear();
    setCaptions(L.ui, "YCbCr / YCH, REC709", false);
    EXPECT_EQ(L.ui.mainWindow.caption, "hueLOUPE: line mode / YCbCr / YCH, REC709");
    EXPECT_EQ(L.ui.overlayWindow.caption, L.ui.mainWindow.caption);
    // Setting the field is enough here, since setCaptions takes the mode words from ui.mode. The
    // last argument, when true, adds " / display" to both captions.
    L.ui.mode = MeasuringMode::MultiPatch;
    setCaptions(L.ui, "model", true);
    EXPECT_EQ(L.ui.mainWindow.caption, "hueLOUPE: multi patch mode / model / display");
    EXPECT_EQ(L.ui.overlayWindow.caption, "hueLOUPE: multi patch mode / model / display");
}

}  // namespace
}  // namespace hueloupe
