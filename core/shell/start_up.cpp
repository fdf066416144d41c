// Start-up of the main window (its stored definition, then startUp), the timers'
// handlers and the close behaviour.
#include "core/shell/start_up.h"

#include <algorithm>
#include <string>

#include "core/colour/color_space.h"
#include "core/layout/main_window_layout.h"
#include "core/plot/noise_channels.h"
#include "core/raster/level_scale.h"
#include "core/sampling/loupe.h"
#include "core/scope/graticule.h"
#include "core/scope/strips.h"
#include "core/shell/keyboard.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/shell.h"

namespace hueloupe {

namespace {

constexpr std::uint32_t kHelpBlue = 0x00FF9640u;  // 64, 150, 255 as 0x00BBGGRR

void button(Control& c, const char* caption, bool enabled) {
    c.caption = caption;
    c.enabled = enabled;
}

void trackBar(Control& c, int min, int max, int position) {
    c.visible = false;
    c.minPosition = min;
    c.maxPosition = max;
    c.position = position;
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

// The controls' states; their sizes and places are the layout's.
void defineFormControls(WindowModel& ui) {
    setDesignPictureSizes(ui);
    ui.hueStripView.visible = false;
    ui.scaledHueStripView.visible = false;
    ui.saturationStripView.visible = false;
    ui.zoneStripView.visible = false;
    ui.scopeView.visible = false;

    ui.scopeRotationControl.visible = false;
    ui.scopeRotationControl.minPosition = 0;
    ui.scopeRotationControl.maxPosition = 360;
    ui.scopeRotationControl.position = 0;

    ui.foldedBar.visible = false;
}

// magnifierPanel: the magnifier and its labels.
void defineMagnifierPanel(WindowModel& ui) {
    ui.selectionLabel.caption = "pixel no.";
}

// readoutPanel: the main readouts, the averaging and log buttons and the layer check boxes.
void defineReadoutPanel(WindowModel& ui) {
    button(ui.averageAddButton, "+", true);
    button(ui.averageDeleteButton, "X", true);
    button(ui.logAppendButton, "Add", false);
    button(ui.logSaveButton, "Save", false);
    ui.rgbBox.checked = true;
    ui.helpLabel.caption = "Help";
    ui.helpLabel.fontColor = kHelpBlue;
}

// noisePanel: the noise view and its two parameters.
void defineNoisePanel(WindowModel& ui) {
    trackBar(ui.noiseAveragingBar, 1, 10, 5);
    trackBar(ui.noiseScaleBar, 1, 25, 10);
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
    bars.setStyle(SampleBarStyle::Samples);
    magnifier.setShows(MagnifierShows::Pixels);
    magnifier.setZoom(1);
    scope.width = 1200;
    scope.height = 1200;
    scope.scale = scope.width / 300.0;
    scope.centreRow = 150;
    scope.zoom = 1;
}

// The window keeps its start position unless that would put part of it off a smaller
// screen; then it moves left and up just enough (never past the top-left corner).
void setStartGeometry(WindowModel& ui, int screenWidth, int screenHeight) {
    auto& f = ui.mainWindow;
    f.maxWidth = kMainMaxWidth;
    f.minWidth = kMainMinWidth;
    setFormWidth(f, kMainStartWidth);
    setFormHeight(f, kMainStartHeight);
    f.minHeight = 0;
    ui.plotView.width = kMainMaxWidth;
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
void resetLogState(Points& points, WindowModel& ui, MeasurementLog& log) {
    clearLabels(ui);
    points.count = 0;
    log.rowPending = false;
    log.writeHeader = true;
    ui.logSaveButton.enabled = false;
    points.pickKeyReleased = true;
}

}  // namespace

void Shell::startUp(int screenWidth, int screenHeight) {
    auto& s = L_.st;
    auto& ui = L_.ui;
    defineWindows(ui);
    L_.placement = ControlPlacement{};  // the stored design's places

    setDefaults(L_.scope, L_.sampleBars, L_.magnifier);
    L_.averaging.mainSnapshot = BgraBitmap{};
    L_.averaging.overlaySnapshot = BgraBitmap{};
    s.views.colourModel = ColourModel::Ych;
    s.colours.sampleRecord.reset();
    // The static pictures: colour strips and vectorscope background.
    redrawHueStrips(L_.strips, L_.ui, L_.placement, L_.st.views.colourModel, 255);
    drawGraticule(L_.scope, scopeAxes(L_.st.views.colourModel, L_.ui));
    drawZoneStrip(L_.strips, ui.zoneStripView, kLevelSpan);
    clearLabels(ui);
    s.views.lowerPanel = LowerPanel::Magnifier;
    // We capture the whole screen at its native size (not scaled into the work area). The
    // capture buffer itself belongs to the screen source, which allocates it once.
    setStartGeometry(ui, screenWidth, screenHeight);
    s.points.lineEnd = 2;
    s.points.lineStart = 1;
    resetLogState(s.points, ui, L_.log);
    ui.luminanceBox.visible = true;
    ui.rgbBox.visible = true;
    ui.hueBox.visible = true;
    L_.plot.cursors.firstCursorPlaced = false;
    L_.plot.cursors.followPointer = true;
    switchToLineMode();
    ui.logSaveButton.visible = false;
    L_.averaging.takingSnapshot = false;
    L_.averaging.showingSnapshot = false;
    L_.plot.fit.referenceFrozen = false;
    s.trace = TraceColours{};
    resetNoiseFigures(L_.plot.noise);
    L_.plot.noise.noiseLimit = 2 * ui.noiseScaleBar.position;
    L_.plot.noise.noiseWindow = 10 * ui.noiseAveragingBar.position;
    L_.magnifier.setZoom(10);
    ui.overlayOpen = false;
    // The toolkit lays a window out when it is first shown; the model does it here, so the
    // panels and images match the start height before the first pass.
    onMainWindowResize(L_.ui, L_.placement, L_.strips, L_.st.views.colourModel);
}

void Shell::pollKeys(KeyState q, KeyState w) {
    if (keyIsDown(q)) {
        runKeyCommand(KeyCommand::Pick);
    }
    if (keyIsUp(q)) {
        L_.st.points.pickKeyReleased = true;
    }
    if (keyIsDown(w)) {
        clearPicksOrToggleDots(L_.ui, L_.placement, L_.plot, L_.st.points, L_.log);
    }
}

void Shell::endSplash() {
    L_.ui.splashTimerOn = false;
    L_.ui.splashView.visible = false;
    switchToMultiPatchMode();
    L_.magnifier.takeZoomAfterSplash();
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
    ui.foldedBar.visible = true;
    return false;
}

void onMainWindowClose(WindowModel& ui) {
    ui.samplingTimerOn = false;
}

}  // namespace hueloupe
