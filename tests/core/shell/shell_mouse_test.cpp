// Mouse handlers of the main window and the check-box change path.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/layout/main_window_layout.h"
#include "core/plot/noise_channels.h"
#include "core/sampling/loupe.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

// Feeds hand-built MouseInput values straight into the press, move and click handlers, then reads
// back the state of one Loupe. The small builders set just the buttons, keys and coordinates a
// test needs and leave the other members at their defaults. The Mouse fixture runs startUp first,
// so a test begins in line mode, and the Plot fixture adds a plot width that turns x into a cursor
// fraction. Many case tables sit on both sides of a threshold. The check-box tests use
// setCheckBox, read left edges from layoutMainWindow and take L.log.writeHeader as the sign that a
// handler ran.
MouseInput left(int x = 0, int y = 0) {
    return {.left = true, .x = x, .y = y};
}
MouseInput right(int x = 0, int y = 0) {
    return {.right = true, .x = x, .y = y};
}
MouseInput middle() {
    return {.middle = true};
}
// No button is set, so a height change after this press comes from Shift alone.
MouseInput shiftOnly() {
    return {.shift = true};
}
// The fade needs Ctrl and the left button together; x stays 0 because only the pointer's height
// sets the opacity.
MouseInput ctrlDrag(int y) {
    return {.left = true, .ctrl = true, .y = y};
}

// GoogleTest builds a new fixture for each test, so state changed in one test does not reach the
// next. L must be declared before shell, which is constructed from it.
struct Mouse : ::testing::Test {
    Loupe L;
    Shell shell{L};
    void SetUp() override { shell.startUp(1920, 1080); }
};

// ---- Colour model and overlay (readouts) ----

TEST_F(Mouse, RightClickOnTheReadoutsCyclesTheColourModel) {
    struct Case {
        int from, to;
        const char* name;
    };
    // The name in a row belongs to the model after the click, not the one before it. The three
    // rows form a closed cycle: 0, 1, 2 and back to 0.
    const std::vector<Case> cases = {
        {0, 1, "CIE-L*a*b* / CIE-L*C*H*, D65, 2deg"},
        {1, 2, "CIE-L*a*b* / L*S*H*, D65, 2deg"},
        {2, 0, "YCbCr / YCH, REC709"},
    };
    for (const auto& c : cases) {
        // Setting the start model directly keeps a row independent of what the row before it left
        // behind.
        L.st.views.colourModel = static_cast<ColourModel>(c.from);
        shell.onReadoutPress(right());
        EXPECT_EQ(L.st.views.colourModel, static_cast<ColourModel>(c.to));
        EXPECT_EQ(L.ui.mainWindow.caption, std::string("hueLOUPE: line mode / ") + c.name);
        EXPECT_EQ(L.ui.overlayWindow.caption, L.ui.mainWindow.caption);
    }
}

TEST_F(Mouse, ModelCycleRedrawsTheGraticuleAndTheHueStrip) {
    // Sizes unlike each other, so the picture sizes checked below show that the click redrew both
    // pictures from these values and did not mix up the sides.
    L.scope.width = 60;
    L.scope.height = 40;
    L.ui.scaledHueStripView.height = 123;
    shell.onReadoutPress(right());
    EXPECT_EQ(L.scope.graticulePicture.width(), 60);
    EXPECT_EQ(L.scope.graticulePicture.height(), 40);
    EXPECT_EQ(L.strips.sideHueStripPicture.height(), 123);
}

TEST_F(Mouse, MiddleClickOnTheReadoutsOpensTheOverlay) {
    shell.onReadoutPress(middle());
    EXPECT_TRUE(L.ui.overlayOpen);
    EXPECT_TRUE(L.ui.overlayWindow.visible);
    // The middle button must not advance the model, which is still the one set at start-up.
    EXPECT_EQ(L.st.views.colourModel, ColourModel::Ych);
}

TEST_F(Mouse, RightAndMiddleTogetherDoBoth) {
    // The flags are tested one by one, not as alternatives: a single press advances Ych to Lch and
    // also opens the overlay.
    shell.onReadoutPress({.right = true, .middle = true});
    EXPECT_EQ(L.st.views.colourModel, ColourModel::Lch);
    EXPECT_TRUE(L.ui.overlayOpen);
}

// ---- Sample bar view ----

TEST_F(Mouse, LeftClickSelectsThePatchUnderThePointer) {
    // The count is the upper bound of the selection as well as the number after "of" in the label.
    L.st.points.count = 3;
    struct Case {
        int x, selected;
    };
    // Selection 1 covers x from 22 to 45, a span of 24 pixels, and 46 begins selection 2. Far to
    // the right the result stops at the count, so x = 2000 gives 3.
    for (const Case c : {Case{0, 0}, Case{21, 0}, Case{22, 1}, Case{45, 1}, Case{46, 2},
                         Case{70, 3}, Case{2000, 3}}) {
        onSampleViewPress(L.sampleBars, L.st.points, L.ui, left(c.x));
        EXPECT_EQ(L.st.points.selected, c.selected) << "x = " << c.x;
        EXPECT_EQ(L.ui.selectionLabel.caption, std::to_string(c.selected) + " of 3");
    }
}

TEST_F(Mouse, RightClickCyclesTheSampleViewAndLeavesOtherValues) {
    using S = SampleBarStyle;
    struct Case {
        S from, to;
    };
    // Each row sets its own start style, and the last one proves that the cycle closes.
    for (const Case c : {Case{S::Samples, S::Means}, Case{S::Means, S::MeansEveryMarker},
                         Case{S::MeansEveryMarker, S::Samples}}) {
        L.sampleBars.setStyle(c.from);
        onSampleViewPress(L.sampleBars, L.st.points, L.ui, right());
        EXPECT_EQ(L.sampleBars.style(), c.to);
    }
}

TEST_F(Mouse, MiddleClickOnTheSampleViewSetsTheStartWidth) {
    // A width other than 285, so that the check can only pass if the click set it.
    L.ui.mainWindow.width = 900;
    onSampleViewPress(L.sampleBars, L.st.points, L.ui, middle());
    EXPECT_EQ(L.ui.mainWindow.width, 285);
}

TEST_F(Mouse, ShiftClickOnTheSampleViewCyclesTheHeight) {
    struct Case {
        int from, to;
    };
    // The rows mark the edges of four bands: below 300 goes to 365, 300 to 359 to 106, 360 to 420
    // to 645, and 421 upwards to 106. Repeated clicks from 365 therefore run 645, 106, 365.
    for (const Case c : {Case{23, 365}, Case{106, 365}, Case{299, 365}, Case{300, 106},
                         Case{330, 106}, Case{359, 106}, Case{360, 645}, Case{365, 645},
                         Case{420, 645}, Case{421, 106}, Case{645, 106}}) {
        L.ui.mainWindow.height = c.from;
        onSampleViewPress(L.sampleBars, L.st.points, L.ui, shiftOnly());
        EXPECT_EQ(L.ui.mainWindow.height, c.to) << "from " << c.from;
    }
}

TEST_F(Mouse, FlagsOfOnePressActIndependently) {
    L.ui.mainWindow.height = 330;
    L.ui.mainWindow.width = 900;
    L.st.points.count = 2;
    // All four actions must come out of one call: x = 30 lies in the span of selection 1, the
    // style moves on from Samples, the width becomes 285, and height 330 falls in the band that
    // leads to 106.
    onSampleViewPress(L.sampleBars, L.st.points, L.ui,
                      {.left = true, .right = true, .middle = true, .shift = true, .x = 30});
    EXPECT_EQ(L.st.points.selected, 1);
    EXPECT_EQ(L.sampleBars.style(), SampleBarStyle::Means);
    EXPECT_EQ(L.ui.mainWindow.width, 285);
    EXPECT_EQ(L.ui.mainWindow.height, 106);
}

// ---- Plot and strips ----

struct Plot : Mouse {
    void SetUp() override {
        // The override replaces the base SetUp, so without this call startUp would not run for the
        // plot tests.
        Mouse::SetUp();
        // With 400 pixels the test positions give exact fractions: x = 100 is 0.25 and x = 300 is
        // 0.75.
        L.plot.line.plotPixelWidth = 400;
    }
};

TEST_F(Plot, LeftClickInTheColourAreaPlacesTheFirstCursor) {
    auto& line = L.plot.cursors;
    line.secondCursorFraction = 0.75;
    line.secondCursorPlaced = true;
    // Row 263 is the first one of the colour area; the same click at 262 counts as above it.
    onPlotPress(L.plot, L.ui.mainWindow, left(100, 263));
    EXPECT_TRUE(line.plotLeftPressed);
    EXPECT_FALSE(line.followPointer);
    EXPECT_TRUE(line.firstCursorPlaced);
    EXPECT_DOUBLE_EQ(line.firstCursorFraction, 0.25);
    // The second cursor stays.
    EXPECT_TRUE(line.secondCursorPlaced);
    EXPECT_DOUBLE_EQ(line.secondCursorFraction, 0.75);
}

TEST_F(Plot, ClickAboveTheColourAreaRemovesBothCursors) {
    // Both buttons are tried on the last row above the area, and the left one also at the very
    // top.
    for (const MouseInput m : {left(100, 262), right(100, 262), left(100, 0)}) {
        auto& line = L.plot.cursors;
        line.firstCursorFraction = 0.5;
        line.secondCursorFraction = 0.75;
        line.firstCursorPlaced = true;
        line.secondCursorPlaced = true;
        // Starts off, so that a true value afterwards can only come from the press.
        line.followPointer = false;
        onPlotPress(L.plot, L.ui.mainWindow, m);
        EXPECT_DOUBLE_EQ(line.firstCursorFraction, 0);
        EXPECT_DOUBLE_EQ(line.secondCursorFraction, 0);
        EXPECT_FALSE(line.firstCursorPlaced);
        EXPECT_FALSE(line.secondCursorPlaced);
        // Only the right button turns the pointer mark back on.
        EXPECT_EQ(line.followPointer, m.right);
    }
}

TEST_F(Plot, RightClickInTheColourAreaPlacesTheSecondCursor) {
    auto& line = L.plot.cursors;
    // Set beforehand to show that a right press clears the left-drag state.
    line.plotLeftPressed = true;
    onPlotPress(L.plot, L.ui.mainWindow, right(300, 400));
    EXPECT_FALSE(line.plotLeftPressed);
    EXPECT_FALSE(line.followPointer);
    EXPECT_TRUE(line.secondCursorPlaced);
    EXPECT_FALSE(line.firstCursorPlaced);
    EXPECT_DOUBLE_EQ(line.secondCursorFraction, 0.75);
}

TEST_F(Plot, WithoutAPlotWidthAClickMarksTheAreaButKeepsTheFraction) {
    auto& line = L.plot.cursors;
    // The fraction is x divided by this width, so with zero there is nothing to compute. The
    // cursors still count as placed, and their old fractions must survive.
    L.plot.line.plotPixelWidth = 0;
    line.firstCursorFraction = 0.6;
    line.secondCursorFraction = 0.3;
    onPlotPress(L.plot, L.ui.mainWindow, left(100, 300));
    onPlotPress(L.plot, L.ui.mainWindow, right(100, 300));
    EXPECT_TRUE(line.firstCursorPlaced);
    EXPECT_TRUE(line.secondCursorPlaced);
    EXPECT_DOUBLE_EQ(line.firstCursorFraction, 0.6);
    EXPECT_DOUBLE_EQ(line.secondCursorFraction, 0.3);
}

TEST_F(Plot, MiddleClickFitsTheWindowToALongLine) {
    struct Case {
        double length;
        int width;
    };
    // A line of exactly 200 leaves the width alone; longer ones set it to a whole number of
    // pixels, 200.5 giving 201. A length of 5000 stops at 1920, the screen width passed to
    // startUp.
    for (const Case c :
         {Case{150, 700}, Case{200, 700}, Case{200.5, 201}, Case{640.7, 641}, Case{5000, 1920}}) {
        // Restored for each row, since a fitting click overwrites it and the short lines must be
        // seen to keep 700.
        L.ui.mainWindow.width = 700;
        L.plot.frame.segmentLength = c.length;
        onPlotPress(L.plot, L.ui.mainWindow, middle());
        EXPECT_EQ(L.ui.mainWindow.width, c.width) << "line " << c.length;
    }
}

TEST_F(Plot, ShiftClickTogglesBetweenTheTwoPlotHeights) {
    struct Case {
        int from, to;
    };
    // Unlike the sample view there is no step to 106: below 365 goes to 365, 365 to 644 goes to
    // 645, and from 645 upwards it returns to 365.
    for (const Case c : {Case{23, 365}, Case{106, 365}, Case{364, 365}, Case{365, 645},
                         Case{644, 645}, Case{645, 365}, Case{800, 365}}) {
        L.ui.mainWindow.height = c.from;
        onPlotPress(L.plot, L.ui.mainWindow, shiftOnly());
        EXPECT_EQ(L.ui.mainWindow.height, c.to) << "from " << c.from;
    }
}

TEST_F(Plot, RightClickWithShiftPlacesTheCursorAndChangesTheHeight) {
    L.ui.mainWindow.height = 365;
    // Height 365 lies on the threshold that leads to 645, and x = 100 of 400 gives 0.25, so both
    // effects of the press can be told apart.
    onPlotPress(L.plot, L.ui.mainWindow, {.right = true, .shift = true, .x = 100, .y = 300});
    EXPECT_DOUBLE_EQ(L.plot.cursors.secondCursorFraction, 0.25);
    EXPECT_EQ(L.ui.mainWindow.height, 645);
}

TEST_F(Plot, DraggingMovesTheCursorOnlyInTheColourArea) {
    auto& line = L.plot.cursors;
    line.firstCursorFraction = 0.5;
    line.followPointer = true;
    // One row above the colour area the drag still records the pressed button and turns the
    // pointer mark off, but the cursor neither moves nor becomes placed.
    onPlotMove(L.plot, L.ui.mainWindow, left(100, 262));
    EXPECT_DOUBLE_EQ(line.firstCursorFraction, 0.5);
    EXPECT_FALSE(line.firstCursorPlaced);
    EXPECT_TRUE(line.plotLeftPressed);
    EXPECT_FALSE(line.followPointer);
    // The drag takes hold as soon as the pointer enters the area, without a new press.
    onPlotMove(L.plot, L.ui.mainWindow, left(300, 263));
    EXPECT_DOUBLE_EQ(line.firstCursorFraction, 0.75);
    EXPECT_TRUE(line.firstCursorPlaced);
}

TEST_F(Plot, RightDragMovesTheSecondCursorAndKeepsThePointerMark) {
    auto& line = L.plot.cursors;
    // Both start values are tried, because a handler that forced the mark on or off would pass
    // with one of them. The left drag, by contrast, turns it off.
    for (const bool cur : {true, false}) {
        line.followPointer = cur;
        onPlotMove(L.plot, L.ui.mainWindow, right(40, 300));
        EXPECT_EQ(line.followPointer, cur);
        EXPECT_TRUE(line.secondCursorPlaced);
        EXPECT_DOUBLE_EQ(line.secondCursorFraction, 0.1);
    }
}

TEST_F(Plot, MoveWithoutButtonsChangesNothing) {
    auto& line = L.plot.cursors;
    line.followPointer = true;
    // Ctrl without the left button must start neither a cursor drag nor a fade, though the pointer
    // is inside the colour area.
    onPlotMove(L.plot, L.ui.mainWindow, {.ctrl = true, .x = 100, .y = 300});
    EXPECT_TRUE(line.followPointer);
    EXPECT_FALSE(line.firstCursorPlaced);
    EXPECT_FALSE(line.plotLeftPressed);
    EXPECT_EQ(L.ui.mainWindow.alphaBlendValue, 255);
}

// ---- Fading ----

TEST_F(Mouse, CtrlDragFadesTheWindowByThePointersHeight) {
    struct Case {
        int y;
        int opacity;  // -1: unchanged
    };
    // Height 360: v = y.
    const std::vector<Case> cases = {{0, -1},    {50, -1},  {51, 51},  {200, 200},
                                     {255, 255}, {256, -1}, {360, -1}, {-10, -1}};
    // The sample view and the plot must fade the same window by the same rule, so both handlers
    // run through one table.
    const std::function<void(const MouseInput&)> handlers[] = {
        [&](const MouseInput& m) { onSampleViewMove(L.ui.mainWindow, m); },
        [&](const MouseInput& m) { onPlotMove(L.plot, L.ui.mainWindow, m); }};
    for (const auto& handler : handlers) {
        for (const auto& c : cases) {
            L.ui.mainWindow.height = 360;
            L.ui.mainWindow.alphaBlend = false;
            // 99 is none of the opacities the table expects to be set, so an unchanged value can
            // be recognised.
            L.ui.mainWindow.alphaBlendValue = 99;
            handler(ctrlDrag(c.y));
            const int expected = c.opacity < 0 ? 99 : c.opacity;
            // Blending is switched on even when the pointer's height gives no usable opacity.
            EXPECT_TRUE(L.ui.mainWindow.alphaBlend);
            EXPECT_EQ(L.ui.mainWindow.alphaBlendValue, expected) << "y = " << c.y;
        }
    }
}

TEST_F(Mouse, FadeTruncatesTheOpacity) {
    // A height other than 360 makes the scaled value fractional; rounding would give 99 instead of
    // 98.
    L.ui.mainWindow.height = 365;
    onSampleViewMove(L.ui.mainWindow, ctrlDrag(100));  // 100 / 365 * 360 = 98.63
    EXPECT_EQ(L.ui.mainWindow.alphaBlendValue, 98);
}

TEST_F(Mouse, DragWithoutCtrlOrLeftDoesNotFade) {
    L.ui.mainWindow.height = 360;
    // At height 360, y = 100 would be a valid opacity, so only the missing key or button can keep
    // the value at 255.
    onSampleViewMove(L.ui.mainWindow, left(0, 100));
    onSampleViewMove(L.ui.mainWindow, {.right = true, .ctrl = true, .y = 100});
    EXPECT_EQ(L.ui.mainWindow.alphaBlendValue, 255);
}

TEST_F(Mouse, FadeOnAWindowWithoutHeightIsHarmless) {
    // The pointer position is divided by the window height, so zero must leave the opacity
    // untouched.
    L.ui.mainWindow.height = 0;
    onSampleViewMove(L.ui.mainWindow, ctrlDrag(100));
    EXPECT_EQ(L.ui.mainWindow.alphaBlendValue, 255);
}

// ---- Noise view, track bars, check boxes ----

TEST_F(Mouse, NoiseViewClickTogglesTheHistogramAndTheTrackBars) {
    L.plot.noise.showHistogram = false;
    // The track bars are shown exactly when the histogram is not; the second click proves the way
    // back.
    onNoiseViewClick(L.plot, L.ui);
    EXPECT_TRUE(L.plot.noise.showHistogram);
    EXPECT_FALSE(L.ui.noiseAveragingBar.visible);
    EXPECT_FALSE(L.ui.noiseScaleBar.visible);
    onNoiseViewClick(L.plot, L.ui);
    EXPECT_FALSE(L.plot.noise.showHistogram);
    EXPECT_TRUE(L.ui.noiseAveragingBar.visible);
    EXPECT_TRUE(L.ui.noiseScaleBar.visible);
}

TEST_F(Mouse, TrackBarsSetAveragingLengthAndNoiseScale) {
    // The position has to be set before the handler call, which reads it from the bar. Position 7
    // becomes a window of 70, and 25 on the other bar becomes a limit of 50.
    L.ui.noiseAveragingBar.position = 7;
    onNoiseAveragingChange(L.plot, L.ui.noiseAveragingBar);
    L.ui.noiseScaleBar.position = 25;
    onNoiseScaleChange(L.plot, L.ui.noiseScaleBar);
    EXPECT_EQ(L.plot.noise.noiseWindow, 70);
    EXPECT_EQ(L.plot.noise.noiseLimit, 50);
}

TEST_F(Mouse, RightButtonOnTheFitBoxFreezesTheMaximum) {
    onFitCurveBoxPress(L.plot, left());
    EXPECT_FALSE(L.plot.fit.referenceFrozen);
    onFitCurveBoxPress(L.plot, right());
    EXPECT_TRUE(L.plot.fit.referenceFrozen);
    onFitCurveBoxPress(L.plot, right());
    EXPECT_FALSE(L.plot.fit.referenceFrozen);
    // The right button toggles the freeze only and must not tick the box.
    EXPECT_FALSE(L.ui.fitCurveBox.checked);
}

TEST_F(Mouse, HueBoxLaysTheStripsBesideThePlotAndTheSampleView) {
    struct Case {
        bool zone, hue;
        int hueLeft, plotLeft, sampleLeft;
    };
    // Each strip takes 8 pixels, the zone strip first. With both shown the hue strip starts at 8
    // and the plot at 16; with neither, the plot goes to 0 but the sample view stays at 5.
    const std::vector<Case> cases = {
        {false, true, 0, 8, 8},
        {true, true, 8, 16, 16},
        {true, false, 8, 8, 8},
        {false, false, 0, 0, 5},  // no strip: the sample view keeps its place
    };
    for (const auto& c : cases) {
        L.ui.zoneStripView.visible = c.zone;
        // The box starts in the opposite state, because setCheckBox runs the handler only on a
        // change.
        L.ui.hueBox.checked = !c.hue;
        // 5 is no edge that the strips can produce, so it shows whether a view was moved or left
        // alone.
        L.placement.sampleViewLeft = 5;
        L.placement.plotViewLeft = 5;
        L.log.writeHeader = false;
        setCheckBox(L.ui, L.placement, L.log, L.ui.hueBox, c.hue);
        EXPECT_TRUE(L.log.writeHeader);
        EXPECT_EQ(L.ui.scaledHueStripView.visible, c.hue);
        EXPECT_EQ(L.ui.saturationStripView.visible, c.hue);
        EXPECT_EQ(layoutMainWindow(L.ui, L.placement).scaledHueStripView.left, c.hueLeft);
        EXPECT_EQ(layoutMainWindow(L.ui, L.placement).plotView.left, c.plotLeft);
        EXPECT_EQ(layoutMainWindow(L.ui, L.placement).sampleView.left, c.sampleLeft);
    }
}

TEST_F(Mouse, ZoneBoxShowsTheZoneStripOnlyInLineMode) {
    L.placement.plotViewLeft = 5;
    setCheckBox(L.ui, L.placement, L.log, L.ui.luminanceBox, true);
    EXPECT_TRUE(L.ui.zoneStripView.visible);
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).scaledHueStripView.left, 8);
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).plotView.left, 8);
    setCheckBox(L.ui, L.placement, L.log, L.ui.hueBox, true);
    // With the zone strip gone the hue strip moves from 8 to 0, and the plot sits at 8, right
    // after the one strip that remains.
    setCheckBox(L.ui, L.placement, L.log, L.ui.luminanceBox, false);
    EXPECT_FALSE(L.ui.zoneStripView.visible);
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).scaledHueStripView.left, 0);
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).plotView.left, 8);

    shell.endSplash();  // multi-patch mode
    L.log.writeHeader = false;
    // In this mode the box still runs its handler: the plot moves from 5 to 0 and the header flag
    // is set, though no zone strip appears.
    L.placement.plotViewLeft = 5;
    setCheckBox(L.ui, L.placement, L.log, L.ui.luminanceBox, true);
    EXPECT_FALSE(L.ui.zoneStripView.visible);
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).plotView.left, 0);
    EXPECT_TRUE(L.log.writeHeader);
}

TEST_F(Mouse, CheckBoxRunsItsHandlerOnlyWhenItsStateChanges) {
    L.log.writeHeader = false;
    setCheckBox(L.ui, L.placement, L.log, L.ui.rgbBox, true);  // already checked
    EXPECT_FALSE(L.log.writeHeader);
    setCheckBox(L.ui, L.placement, L.log, L.ui.rgbBox, false);
    EXPECT_FALSE(L.ui.rgbBox.checked);
    EXPECT_TRUE(L.log.writeHeader);
}

TEST_F(Mouse, EachCheckBoxReportsToItsOwnHandler) {
    // onHueBoxChange is the only handler that moves the plot to the strips' edge.
    L.ui.zoneStripView.visible = true;
    // The visible zone strip ends at 8, so a plot still at 3 means that the handler did not move
    // it.
    L.placement.plotViewLeft = 3;
    setCheckBox(L.ui, L.placement, L.log, L.ui.fitCurveBox, true);
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).plotView.left, 8);
    for (const int slot : {plot::kNoiseCb, plot::kNoiseHue}) {
        // Put back before each call, since the previous one has already moved the plot to 8.
        L.placement.plotViewLeft = 3;
        setNoiseCurve(L.plot, L.ui, L.placement, L.log, slot, true);
        EXPECT_EQ(layoutMainWindow(L.ui, L.placement).plotView.left, 8);
    }
    L.placement.plotViewLeft = 3;
    setCheckBox(L.ui, L.placement, L.log, L.ui.rgbBox, false);
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).plotView.left, 3);
}

TEST_F(Mouse, NoiseLabelSwitchesItsCurve) {
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        L.log.writeHeader = false;
        noiseLabelClick(L.plot, L.ui, L.placement, L.log, i);
        // Comparing the whole set shows that bit i is on and the other curves are off; for i = 3
        // the value is 8. This relies on the second click clearing the curve before the next
        // index.
        EXPECT_EQ(L.plot.noiseCurves.to_ulong(), 1UL << i);
        EXPECT_TRUE(L.log.writeHeader);
        // Cleared between the clicks, so that switching off must request a new header by itself.
        L.log.writeHeader = false;
        noiseLabelClick(L.plot, L.ui, L.placement, L.log, i);
        EXPECT_TRUE(L.plot.noiseCurves.none());
        EXPECT_TRUE(L.log.writeHeader);
    }
}

TEST_F(Mouse, NoiseLabelIndexOutsideTheEightIsIgnored) {
    L.log.writeHeader = false;
    // -1 and 8 are the nearest indices outside 0 to 7. They must change no curve and request no
    // header.
    noiseLabelClick(L.plot, L.ui, L.placement, L.log, -1);
    noiseLabelClick(L.plot, L.ui, L.placement, L.log, 8);
    EXPECT_FALSE(L.log.writeHeader);
    EXPECT_TRUE(L.plot.noiseCurves.none());
}

}  // namespace
}  // namespace hueloupe
