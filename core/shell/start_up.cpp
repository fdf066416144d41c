// Start-up of the main window (its stored definition, then startUp), the timers'
// handlers and the close behaviour.
#include "core/shell/start_up.h"

#include <algorithm>
#include <string>

#include "core/colour/color_space.h"
#include "core/model/loupe.h"
#include "core/plot/noise_channels.h"
#include "core/raster/level_scale.h"
#include "core/scope/graticule.h"
#include "core/scope/strips.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"

namespace hueloupe {

namespace {

constexpr std::uint32_t kHelpBlue = 0x00FF9640u;  // 64, 150, 255 as 0x00BBGGRR

void place(Control& c, int left, int top, int width, int height) {
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
}

void checkBox(Control& c, int left, int top, bool checked) {
    place(c, left, top, 13, 19);
    c.checked = checked;
}

void button(Control& c, int left, int top, int width, int height, const char* caption,
            bool enabled) {
    place(c, left, top, width, height);
    c.caption = caption;
    c.enabled = enabled;
}

void trackBar(Control& c, int left, int min, int max, int position) {
    place(c, left, 32, 100, 18);
    c.visible = false;
    c.minPosition = min;
    c.maxPosition = max;
    c.position = position;
}

// The noise labels have no stored size; they size themselves to their text.
void noiseLabel(Control& c, int left, int top) {
    place(c, left, top, 40, 14);
}

void defineForms(WindowModel& ui) {
    ui.mainWindow = TopLevelWindow{};
    ui.mainWindow.left = 642;
    ui.mainWindow.top = 179;
    ui.mainWindow.width = 1052;
    ui.mainWindow.height = 692;
    ui.mainWindow.caption = "hueLOUPE: line mode";
    ui.mainWindow.visible = true;
    ui.mainWindow.alphaBlend = true;
    ui.mainWindow.alphaBlendValue = 255;

    ui.overlayWindow = TopLevelWindow{};
    ui.overlayWindow.left = 279;
    ui.overlayWindow.top = 207;
    ui.overlayWindow.width = 300;
    ui.overlayWindow.height = 289;
    ui.overlayWindow.visible = false;
    ui.overlayWindow.alphaBlend = true;
    ui.overlayWindow.alphaBlendValue = 180;
}

// Controls placed directly on the main window.
void defineFormControls(WindowModel& ui) {
    place(ui.sampleView, 0, 0, 285, 288);
    place(ui.plotView, 0, 362, 200, 280);
    place(ui.splashView, 0, -12, 300, 300);
    place(ui.hueStripView, 440, 368, 8, 280);
    ui.hueStripView.visible = false;
    place(ui.scaledHueStripView, 440, 368, 8, 280);
    ui.scaledHueStripView.visible = false;
    place(ui.saturationStripView, 464, 368, 16, 280);
    ui.saturationStripView.visible = false;
    place(ui.zoneStripView, 492, 368, 8, 280);
    ui.zoneStripView.visible = false;
    place(ui.scopeView, 576, 416, 300, 300);
    ui.scopeView.visible = false;
    place(ui.fitChart, 288, 144, 129, 112);

    place(ui.scopeRotationControl, 848, 424, 17, 36);
    ui.scopeRotationControl.visible = false;
    ui.scopeRotationControl.minPosition = 0;
    ui.scopeRotationControl.maxPosition = 360;
    ui.scopeRotationControl.position = 0;

    place(ui.foldedBar, 624, 40, 200, 72);
    ui.foldedBar.visible = false;
}

// magnifierPanel: the magnifier and its labels.
void defineMagnifierPanel(WindowModel& ui) {
    place(ui.magnifierPanel, 201, 281, 265, 84);
    place(ui.xCoordinatesLabel, 85, 4, 50, 14);
    place(ui.yCoordinatesLabel, 85, 18, 50, 14);
    place(ui.segmentLabel, 85, 33, 50, 14);
    place(ui.selectionLabel, 85, 56, 81, 15);
    ui.selectionLabel.caption = "pixel no.";
    place(ui.magnifierView, 0, 2, 80, 80);
}

// readoutPanel: the main readouts, the averaging and log buttons and the layer check boxes.
void defineReadoutPanel(WindowModel& ui) {
    place(ui.readoutPanel, 0, 281, 200, 84);
    place(ui.colourReadoutLabel, 4, 5, 50, 14);
    place(ui.rgbReadoutLabel, 128, 5, 50, 14);
    button(ui.averageAddButton, 76, 50, 24, 23, "+", true);
    button(ui.averageDeleteButton, 98, 50, 24, 23, "X", true);
    button(ui.logAppendButton, 128, 49, 35, 24, "Add", false);
    button(ui.logSaveButton, 161, 49, 35, 24, "Save", false);
    checkBox(ui.luminanceBox, 78, 2, false);
    checkBox(ui.hueBox, 79, 24, false);
    checkBox(ui.fitCurveBox, 92, 2, false);
    checkBox(ui.rgbBox, 178, 2, true);
    place(ui.helpLabel, 136, 47, 25, 17);
    ui.helpLabel.caption = "Help";
    ui.helpLabel.fontColor = kHelpBlue;
}

// noisePanel: the noise view, its two parameters and the noise labels.
void defineNoisePanel(WindowModel& ui) {
    place(ui.noisePanel, 464, 281, 555, 84);
    place(ui.noiseView, 101, 3, 400, 69);
    trackBar(ui.noiseAveragingBar, 302, 1, 10, 5);
    trackBar(ui.noiseScaleBar, 190, 1, 25, 10);
    for (const plot::NoiseChannel& ch : plot::kNoiseChannels) {
        noiseLabel(ui.*ch.label, ch.labelLeft, ch.labelTop);
    }
}

// The stored window definition: what the main window and the overlay look like before
// startUp runs.
void defineWindows(WindowModel& ui) {
    ui = WindowModel{};
    defineForms(ui);
    defineFormControls(ui);
    defineMagnifierPanel(ui);
    defineReadoutPanel(ui);
    defineNoisePanel(ui);
    ui.samplingTimerOn = true;
    ui.splashTimerOn = true;
    ui.fadeTimerOn = false;
}

// The view settings a fresh start shows: scope, overlay, sample bars and magnifier.
void setDefaults(ScopeView& scope, SampleBarView& bars, MagnifierView& magnifier) {
    scope.backgroundGrey = 0;
    scope.overlayOpacity = 180;
    bars.style = SampleBarStyle::Samples;
    magnifier.shows = MagnifierShows::Pixels;
    magnifier.zoom = 1;
    scope.width = 1200;
    scope.height = 1200;
    scope.scale = scope.width / 300.0;
    scope.centreRow = 150;
    scope.zoom = 1;
}

// The window keeps its start position unless that would put part of it off a smaller
// screen; then it moves left and up just enough (never past the top-left corner).
void setStartGeometry(Loupe& L, int screenWidth, int screenHeight) {
    auto& f = L.ui.mainWindow;
    f.maxWidth = kMainMaxWidth;
    f.minWidth = kMainMinWidth;
    setFormWidth(f, kMainStartWidth);
    setFormHeight(f, kMainStartHeight);
    f.minHeight = 0;
    L.ui.plotView.width = kMainMaxWidth;
    f.left = std::max(0, std::min(kMainStartLeft, screenWidth - f.width));
    f.top = std::max(0, std::min(kMainStartTop, screenHeight - f.height));
}

void resetNoiseFigures(NoiseStats& n) {
    for (const plot::NoiseChannel& ch : plot::kNoiseChannels) {
        n.*ch.figure = 0;
    }
}

void clearLabels(WindowModel& ui) {
    ui.rgbReadoutLabel.caption.clear();
    ui.xCoordinatesLabel.caption.clear();
    ui.yCoordinatesLabel.caption.clear();
    ui.segmentLabel.caption.clear();
}

// No points, no pending log row; the next "Add" starts the file with a header.
void resetLogState(Loupe& L) {
    auto& s = L.st;
    clearLabels(L.ui);
    s.points.count = 0;
    L.log.rowPending = false;
    L.log.writeHeader = true;
    L.ui.logSaveButton.enabled = false;
    s.points.pickKeyReleased = true;
}

}  // namespace

void startUp(Loupe& L, int screenWidth, int screenHeight) {
    auto& s = L.st;
    auto& ui = L.ui;
    defineWindows(ui);

    setDefaults(L.scope, L.sampleBars, L.magnifier);
    L.averaging.mainSnapshot = BgraBitmap{};
    L.averaging.overlaySnapshot = BgraBitmap{};
    s.views.colourModel = ColourModel::Ych;
    s.colours.sampleRecord.reset();
    // The static pictures: colour strips and vectorscope background.
    drawHueStrips(L.strips, ui, s.views.colourModel, 255);
    drawGraticule(L.scope, scopeAxes(L));
    drawZoneStrip(L.strips, ui.zoneStripView, kLevelSpan);
    clearLabels(ui);
    s.views.lowerPanel = LowerPanel::Magnifier;
    // We capture the whole screen at its native size (not scaled into the work area). The
    // capture buffer itself belongs to the screen source, which allocates it once.
    setStartGeometry(L, screenWidth, screenHeight);
    s.points.lineEnd = 2;
    s.points.lineStart = 1;
    resetLogState(L);
    ui.luminanceBox.visible = true;
    ui.rgbBox.visible = true;
    ui.hueBox.visible = true;
    L.plot.cursors.firstCursorPlaced = false;
    L.plot.cursors.followPointer = true;
    switchToLineMode(L);
    ui.logSaveButton.visible = false;
    L.averaging.takingSnapshot = false;
    L.averaging.showingSnapshot = false;
    L.plot.fit.referenceFrozen = false;
    s.trace = TraceColours{};
    resetNoiseFigures(L.plot.noise);
    L.plot.noise.noiseLimit = 2 * ui.noiseScaleBar.position;
    L.plot.noise.noiseWindow = 10 * ui.noiseAveragingBar.position;
    L.magnifier.zoom = 10;
    ui.overlayOpen = false;
    // The toolkit lays a window out when it is first shown; the model does it here, so the
    // panels and images match the start height before the first pass.
    onMainWindowResize(L);
}

void pollKeys(Loupe& L, KeyState q, KeyState w) {
    if (keyIsDown(q)) {
        runKeyCommand(L, KeyCommand::Pick);
    }
    if (keyIsUp(q)) {
        L.st.points.pickKeyReleased = true;
    }
    if (keyIsDown(w)) {
        clearPicksOrToggleDots(L);
    }
}

void endSplash(Loupe& L) {
    L.ui.splashTimerOn = false;
    L.ui.splashView.visible = false;
    switchToMultiPatchMode(L);
    if (L.magnifier.zoomAfterSplash) {
        L.magnifier.zoom = *L.magnifier.zoomAfterSplash;
        L.magnifier.zoomAfterSplash.reset();
    }
}

void endOverlayFade(WindowModel& ui, const ScopeView& scope) {
    ui.overlayWindow.alphaBlendValue = scope.overlayOpacity & 255;
    ui.fadeTimerOn = false;
}

bool onCloseRequest(WindowModel& ui) {
    if (ui.splashTimerOn) {
        return false;
    }
    if (ui.mainWindow.height <= kFoldedHeight) {
        return true;
    }
    // Fold instead of closing. The overlay's placement needs no reset here: it is placed beside
    // the main window only when first opened and keeps its place from then on, so unfolding
    // shows it where it was (and one never opened is still placed beside it when it first
    // opens).
    ui.unfoldedHeight = ui.mainWindow.height;
    ui.unfoldedWidth = ui.mainWindow.width;
    setFormHeight(ui.mainWindow, kFoldedHeight);
    ui.overlayWindow.visible = false;
    place(ui.foldedBar, 0, 0, ui.mainWindow.width, 40);
    ui.foldedBar.visible = true;
    return false;
}

void onMainWindowClose(WindowModel& ui) {
    ui.samplingTimerOn = false;
}

}  // namespace hueloupe
