// The sampling pass: the frame is measured once, then every view is drawn from the measurement
// and the shared state, in the order below.
#include "core/sampling/sampling_pass.h"

#include "core/plot/line_plot.h"
#include "core/raster/level_scale.h"
#include "core/sampling/averaging_set.h"
#include "core/sampling/loupe.h"
#include "core/sampling/measure.h"

namespace hueloupe {

namespace {

// The picture is the caller's capture buffer: it is valid for this pass only.
void holdScreenPicture(Loupe& L, const ScreenImage& screen) {
    L.st.capture.screenPicture = screen;
}

void releaseScreenPicture(Loupe& L) {
    L.st.capture.screenPicture = ScreenImage{};
}

// Index 0 of the points follows the pointer.
void readPointer(Loupe& L, int x, int y) {
    auto& s = L.st;
    takePointerSample(s.sample, s.points, x, y, s.capture.screenPicture.width,
                      s.capture.screenPicture.height);
}

// Every patch, the pointer's first, and the selected patch's samples.
void measurePatches(Loupe& L) {
    auto& s = L.st;
    measure({.screen = s.capture.screenPicture,
             .points = s.points,
             .geometry = patchGeometry(L.magnifier.zoom()),
             .colourModel = s.views.colourModel,
             .display = L.display},
            s.colours, s.measurement);
}

// What the sample bars of this pass draw from besides the measurement.
SampleBarInputs sampleBarInputs(const Loupe& L) {
    const auto& ui = L.ui;
    return {.averaging = L.averaging,
            .shown = {.y = ui.luminanceBox.checked,
                      .rgb = ui.rgbBox.checked,
                      .hue = ui.hueBox.checked,
                      .deviations = ui.fitCurveBox.checked},
            .zoom = patchGeometry(L.magnifier.zoom()).zoom,
            .selected = L.st.points.selected,
            .pointCount = L.st.points.count,
            .width = ui.sampleView.width,
            .height = ui.sampleView.height};
}

MagnifierInputs magnifierInputs(Loupe& L) {
    return {.screen = L.st.capture.screenPicture,
            .points = L.st.points,
            .averaging = L.averaging,
            .lineMode = lineMode(L.ui),
            .image = L.ui.magnifierView};
}

ReadoutInputs readoutInputs(Loupe& L) {
    auto& ui = L.ui;
    return {
        .labels = {.rgb = ui.rgbReadoutLabel,
                   .colour = ui.colourReadoutLabel,
                   .xCoordinates = ui.xCoordinatesLabel,
                   .yCoordinates = ui.yCoordinatesLabel,
                   .segment = ui.segmentLabel},
        .points = L.st.points,
        .sample = L.st.sample,
        .averaging = L.averaging,
        .display = L.display,
        .colourModel = L.st.views.colourModel,
        .plotCursorPlaced = L.plot.cursors.firstCursorPlaced || L.plot.cursors.secondCursorPlaced,
        .lineMode = lineMode(ui)};
}

ScopeInputs scopeInputs(Loupe& L) {
    const SampleBarInputs bars = sampleBarInputs(L);
    return {.axes = scopeAxes(L.st.views.colourModel, L.ui),
            .averaging = L.averaging,
            .image = L.ui.scopeView,
            .shown = scopeShown(L.ui),
            .lineMode = lineMode(L.ui),
            .selected = L.st.points.selected,
            .labelColour = L.st.trace.lumaTrace,
            .levels = bars.shown,
            .zoom = bars.zoom,
            .stripRowsPerLevel = static_cast<double>(L.ui.overlayWindow.height) / kLevelSpan};
}

// The "+" button only asks; the addition uses the statistics of the pass that follows.
void addPendingAveragingEntry(Loupe& L) {
    if (L.averaging.addPending) {
        addToAveragingSet(L.averaging, L.st.measurement, L.st.points.count, L.st.views.colourModel);
    }
}

void writeRequestedLogRow(Loupe& L) {
    answerLogRequest(L.log, logInputs(L.ui, L.st, L.averaging));
}

// The line plot samples the picture itself, along the segment between its two end points.
void drawLinePlot(Loupe& L) {
    const auto& points = L.st.points;
    if (points.lineStart != points.lineEnd && points.count > 0 && lineMode(L.ui)) {
        drawPlotFrame(L.plot, plotInputs(L));
    }
}

}  // namespace

PlotInputs plotInputs(Loupe& L) {
    auto& s = L.st;
    return {.ui = L.ui,
            .screen = s.capture.screenPicture,
            .points = s.points,
            .sample = s.sample,
            .sampleRecord = s.colours.sampleRecord,
            .trace = s.trace,
            .scope = L.scope,
            .axes = scopeAxes(L.st.views.colourModel, L.ui),
            .colourModel = s.views.colourModel,
            .display = L.display,
            .noisePanel = s.views.lowerPanel == LowerPanel::Noise,
            .takingSnapshot = L.averaging.takingSnapshot};
}

bool runSamplingPass(Loupe& L, const ScreenImage& screen, int pointerX, int pointerY) {
    // A failed capture skips the pass; the views keep what they show and the next tick retries.
    if (!screen.valid()) {
        return false;
    }
    holdScreenPicture(L, screen);
    readPointer(L, pointerX, pointerY);
    measurePatches(L);

    // Each view draws from the measurement, in its own order within its picture.
    const Measurement& m = L.st.measurement;
    L.sampleBars.draw(m, sampleBarInputs(L));
    L.magnifier.draw(m, magnifierInputs(L));
    L.readout.draw(m, readoutInputs(L));
    L.scope.draw(m, scopeInputs(L));

    // The averaging set and the log take this pass's means; the line plot samples on its own.
    addPendingAveragingEntry(L);
    writeRequestedLogRow(L);
    drawLinePlot(L);
    releaseScreenPicture(L);
    L.sampleBars.show(L.ui.sampleView);
    return true;
}

}  // namespace hueloupe
