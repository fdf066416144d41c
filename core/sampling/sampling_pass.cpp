// The sampling pass: the frame is measured once, then every view is drawn from the measurement
// and the shared state, in the order below.
#include "core/sampling/sampling_pass.h"

#include <algorithm>
#include <string>

#include "core/model/colour_difference.h"
#include "core/model/loupe.h"
#include "core/plot/line_plot.h"
#include "core/raster/level_scale.h"
#include "core/sampling/averaging_set.h"
#include "core/sampling/magnifier.h"
#include "core/sampling/measure.h"
#include "core/sampling/readouts.h"
#include "core/sampling/sample_bars.h"
#include "core/scope/graticule.h"
#include "core/scope/traces.h"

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
             .geometry = patchGeometry(L.magnifier.zoom),
             .colourModel = s.views.colourModel,
             .display = L.display},
            s.colours, s.measurement);
}

bool selectedIsMeasured(const Measurement& m) {
    return m.selected >= 0 && m.selected <= m.lastPatch;
}

void computeScales(Loupe& L) {
    auto& bars = L.sampleBars;
    bars.stripPixelsPerLevel = static_cast<double>(L.ui.overlayWindow.height) / kLevelSpan;
    bars.levelScale = (static_cast<double>(L.ui.sampleView.height) - 25.0) / kLevelSpan;
}

// The bitmap keeps its memory from pass to pass, but it is refilled here, so nothing of the last
// pass's picture carries over.
void startSampleBarPicture(Loupe& L) {
    L.sampleBars.picture.recreate(L.ui.sampleView.width, L.ui.sampleView.height, BGRA(0, 0, 0));
    drawSampleBarFrame(L.sampleBars, L.st.points.count, L.st.points.selected);
}

// What the sample bars of this pass draw from besides the measurement.
SampleBarInputs sampleBarInputs(const Loupe& L) {
    const auto& ui = L.ui;
    return {.averaging = L.averaging,
            .shown = {.y = ui.luminanceBox.checked,
                      .rgb = ui.rgbBox.checked,
                      .hue = ui.hueBox.checked,
                      .deviations = ui.fitCurveBox.checked},
            .zoom = patchGeometry(L.magnifier.zoom).zoom,
            .selected = L.st.points.selected};
}

void drawSampleBarPatches(Loupe& L) {
    drawSampleBars(L.sampleBars, sampleBarInputs(L), L.st.measurement);
}

// In swatch mode the magnifier shows the selected patch's mean colour instead.
void drawMagnifierPixelGrid(Loupe& L) {
    const auto& points = L.st.points;
    const int i = points.selected;
    if (L.magnifier.shows == MagnifierShows::Pixels && i >= 0 && i <= kMaxPointIndex) {
        drawMagnifierGrid(L.magnifier, L.ui.magnifierView, L.st.capture.screenPicture, points.x[i],
                          points.y[i], lineMode(L.ui));
    }
}

void drawMagnifierSwatch(Loupe& L) {
    const Measurement& m = L.st.measurement;
    const int i = m.selected;
    if (L.magnifier.shows == MagnifierShows::Swatches && i > 0 && selectedIsMeasured(m)) {
        drawMagnifierSwatch(L.magnifier, L.ui.magnifierView, m.patches[i], L.averaging, i);
    }
}

// The readouts and the position labels of the selected patch; a selection past the points
// leaves them as they are.
void showSelectedPatch(Loupe& L) {
    auto& s = L.st;
    const Measurement& m = s.measurement;
    const int i = m.selected;
    if (!selectedIsMeasured(m)) {
        return;
    }
    const Readouts readouts{L.ui.rgbReadoutLabel, L.ui.colourReadoutLabel};
    const ColourModel model = s.views.colourModel;
    if (L.plot.cursors.firstCursorPlaced || L.plot.cursors.secondCursorPlaced) {
        // A plot cursor stands in the colour strip of the line plot: show its colour.
        // The cursor stands on the line, which starts at point 1.
        showReadouts(readouts, model, L.display.profileAt(s.points.x[1], s.points.y[1]),
                     s.sample.cursorRed, s.sample.cursorGreen, s.sample.cursorBlue);
        L.readout.colour = Rgb8{s.sample.cursorRed, s.sample.cursorGreen, s.sample.cursorBlue};
        L.readout.showsSelectedPatch = false;
    } else {
        const Rgb8 c = patchColour(m.patches[i]);
        showReadouts(readouts, model, L.display.profileAt(s.points.x[i], s.points.y[i]), c.r, c.g,
                     c.b);
        L.readout.colour = c;
        L.readout.showsSelectedPatch = true;
    }
    if (!lineMode(L.ui)) {
        const std::string sel = std::to_string(s.points.selected);
        L.ui.xCoordinatesLabel.caption = "x" + sel + ":" + std::to_string(s.points.x[i]) +
                                         " x:" + std::to_string(s.sample.pointerX);
        L.ui.yCoordinatesLabel.caption = "y" + sel + ":" + std::to_string(s.points.y[i]) +
                                         " y:" + std::to_string(s.sample.pointerY);
        L.ui.segmentLabel.caption.clear();
    }
}

void drawPatchTraces(Loupe& L) {
    drawPatchTraces(L.scope, scopeAxes(L), L.st.measurement, L.averaging, lineMode(L.ui));
}

// Once every patch is measured: the selected patch's difference from its reference. The
// readouts keep what they showed, and so does this, while the selection is past the points.
void measureSelectedDifference(Loupe& L) {
    const auto& points = L.st.points;
    if (points.selected < 0 || points.selected > std::min(points.count, kMaxPointIndex)) {
        return;
    }
    L.readout.difference =
        L.readout.showsSelectedPatch
            ? selectedDifference(L.st.measurement, L.averaging, points.selected, points.count)
            : std::nullopt;
}

// The skin-tone lines help judge faces among placed patches; a line's trace has no use for them.
void drawSkinToneLines(Loupe& L) {
    if (!lineMode(L.ui)) {
        drawTraceSkinLines(L.scope, scopeAxes(L));
    }
}

// The selected patch on the scope once more, also when the selection lies past the points: its
// samples as kind-1 points, and its level strip at the left edge of the scope picture.
void drawSelectedPatchSamples(Loupe& L) {
    const Measurement& m = L.st.measurement;
    const int i = m.selected;
    if (i < 0 || i > kMaxPointIndex) {
        return;
    }
    const SampleBarInputs bars = sampleBarInputs(L);
    const PatchStats& patch = m.patches[i];
    const PatchSample* sample = m.selectedSamples().data();
    drawLevelStripBackground(L.scope.picture, L.sampleBars, bars, i);
    for (int j = 0; j < m.side; ++j) {
        for (int k = 0; k < m.side; ++k) {
            const PatchSample& v = *sample++;
            drawTracePoint(L.scope, scopeAxes(L), v.chromaCb, v.chromaCr, 1,
                           {v.red, v.green, v.blue});
            if (j == m.side - 1 && k == m.side - 1) {
                drawLevelStripSample(L.scope.picture, L.sampleBars, bars, patch, v, i, j);
            } else {
                drawLevelStripMarks(L.scope.picture, L.sampleBars, bars, patch, v, i, j);
            }
        }
    }
}

// The two highlighted points of the scope: the selected patch against its averaging-set mean.
// Line mode marks its own cursors on the scope instead.
void drawHighlightedPoints(Loupe& L) {
    if (lineMode(L.ui)) {
        return;
    }
    const auto& s = L.st;
    const int i = s.points.selected;
    if (i < 0 || i > kMaxPointIndex) {
        return;
    }
    const PatchQuantities& mean = s.measurement.patches[i].mean;
    const TraceCursor selectedMean{mean.chromaCb, mean.chromaCr, mean.chroma};
    const auto& set = L.averaging;
    if (set.additions > 0 && i > 0) {
        const double n = set.additions;
        // The averaging-set mean is drawn at whole units.
        auto whole = [](double v) { return static_cast<double>(static_cast<int>(v)); };
        drawTraceCursors(
            L.scope, scopeAxes(L), s.trace.lumaTrace, selectedMean,
            {whole(set.sumCb[i] / n), whole(set.sumCr[i] / n), whole(set.averageChroma[i])});
    } else {
        drawTraceCursors(L.scope, scopeAxes(L), s.trace.lumaTrace, selectedMean, selectedMean);
    }
}

// The "+" button only asks; the addition uses the statistics of the pass that follows.
void addPendingAveragingEntry(Loupe& L) {
    if (L.averaging.addPending) {
        addToAveragingSet(L.averaging, L.st.measurement, L.st.points.count, L.st.views.colourModel);
    }
}

// While the scope window is closed or folded away nothing shows the picture, so it is not
// copied; the first pass after the window opens draws it. In line mode the line plot shows it.
void showScopePicture(Loupe& L) {
    if (!lineMode(L.ui) && scopeShown(L.ui)) {
        drawOnImage(L.ui.scopeView, L.scope.picture);
    }
}

void writeRequestedLogRow(Loupe& L) {
    answerLogRequest(L.log, logInputs(L));
}

// The line plot samples the picture itself, along the segment between its two end points.
void drawLinePlot(Loupe& L) {
    const auto& points = L.st.points;
    if (points.lineStart != points.lineEnd && points.count > 0 && lineMode(L.ui)) {
        drawPlotFrame(L.plot, plotInputs(L));
    }
}

void showSampleBarPicture(Loupe& L) {
    drawOnImage(L.ui.sampleView, L.sampleBars.picture);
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
            .axes = scopeAxes(L),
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
    computeScales(L);
    readPointer(L, pointerX, pointerY);
    measurePatches(L);

    // Each view draws from the measurement, in its own order within its picture.
    startSampleBarPicture(L);
    drawSampleBarPatches(L);
    drawMagnifierPixelGrid(L);
    drawMagnifierSwatch(L);
    showSelectedPatch(L);
    measureSelectedDifference(L);
    startScopePicture(L.scope, scopeShown(L.ui), L.ui.scopeView);
    drawPatchTraces(L);
    drawSkinToneLines(L);
    drawSelectedPatchSamples(L);
    drawHighlightedPoints(L);
    showScopePicture(L);

    // The averaging set and the log take this pass's means; the line plot samples on its own.
    addPendingAveragingEntry(L);
    writeRequestedLogRow(L);
    drawLinePlot(L);
    releaseScreenPicture(L);
    showSampleBarPicture(L);
    return true;
}

}  // namespace hueloupe
