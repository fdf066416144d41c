// The sampling pass: every view is rebuilt here from the shared state, in the order below.
#include "core/sampling/sampling_pass.h"

#include <algorithm>

#include "core/model/colour_difference.h"
#include "core/model/loupe.h"
#include "core/raster/level_scale.h"
#include "core/sampling/averaging_set.h"
#include "core/sampling/magnifier.h"
#include "core/sampling/patch_sampling.h"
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

// In swatch mode the patch loop paints the magnifier instead.
void drawMagnifierPixelGrid(Loupe& L) {
    const auto& points = L.st.points;
    const int i = points.selected;
    if (L.magnifier.shows == MagnifierShows::Pixels && i >= 0 && i <= kMaxPointIndex) {
        drawMagnifierGrid(L.magnifier, L.ui.magnifierView, L.st.capture.screenPicture, points.x[i],
                          points.y[i], lineMode(L.ui));
    }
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
            ? selectedDifference(L.st.stats, L.averaging, points.selected, points.count)
            : std::nullopt;
}

// The skin-tone lines help judge faces among placed patches; a line's trace has no use for them.
void drawSkinToneLines(Loupe& L) {
    if (!lineMode(L.ui)) {
        drawTraceSkinLines(L.scope, scopeAxes(L));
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
    const auto& st = s.stats;
    const TraceCursor selectedMean{st.meanCb[i], st.meanCr[i], st.meanChroma[i]};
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
        addToAveragingSet(L.averaging, L.st.stats, L.st.points.count, L.st.views.colourModel);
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
    startSampleBarPicture(L);
    startScopePicture(L.scope, scopeShown(L.ui), L.ui.scopeView);
    clearPatchStatistics(L.st.stats, L.st.points.count);
    drawMagnifierPixelGrid(L);
    runPatchLoop(L);
    measureSelectedDifference(L);
    drawSkinToneLines(L);
    sampleSelectedPatchAgain(L);
    drawHighlightedPoints(L);
    addPendingAveragingEntry(L);
    showScopePicture(L);
    writeRequestedLogRow(L);
    drawLinePlot(L);
    releaseScreenPicture(L);
    showSampleBarPicture(L);
    return true;
}

}  // namespace hueloupe
