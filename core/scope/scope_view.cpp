// The scope's part of a sampling pass, in drawing order: the picture's start, the traces of the
// measured patches, the skin-tone lines, the selected patch's samples with the level strip, the
// highlighted points, and the copy onto the scope image.
#include "core/scope/scope_view.h"

#include "core/model/averaging_set.h"
#include "core/model/measurement.h"
#include "core/model/window_model.h"
#include "core/scope/graticule.h"
#include "core/scope/level_strip.h"
#include "core/scope/traces.h"

namespace hueloupe {

namespace {

// The selected patch on the scope once more, also when the selection lies past the points: its
// samples as kind-1 points, and its level strip at the left edge of the scope picture.
void drawSelectedPatchSamples(ScopeView& scope, const Measurement& m, const ScopeInputs& in) {
    const int i = m.selected;
    if (i < 0 || i > kMaxPointIndex) {
        return;
    }
    const LevelStripInputs strip{.averaging = in.averaging,
                                 .shown = in.levels,
                                 .zoom = in.zoom,
                                 .rowsPerLevel = in.stripRowsPerLevel};
    const PatchStats& patch = m.patches[i];
    const PatchSample* sample = m.selectedSamples().data();
    drawLevelStripBackground(scope.picture, strip, i);
    for (int j = 0; j < m.side; ++j) {
        for (int k = 0; k < m.side; ++k) {
            const PatchSample& v = *sample++;
            drawTracePoint(scope, in.axes, v.chromaCb, v.chromaCr, 1, {v.red, v.green, v.blue});
            if (j == m.side - 1 && k == m.side - 1) {
                drawLevelStripSample(scope.picture, strip, patch, v, i, j);
            } else {
                drawLevelStripMarks(scope.picture, strip, patch, v, i, j);
            }
        }
    }
}

// The two highlighted points of the scope: the selected patch against its averaging-set mean.
// Line mode marks its own cursors on the scope instead.
void drawHighlightedPoints(ScopeView& scope, const Measurement& m, const ScopeInputs& in) {
    const int i = in.selected;
    if (in.lineMode || i < 0 || i > kMaxPointIndex) {
        return;
    }
    const PatchQuantities& mean = m.patches[i].mean;
    const TraceCursor selectedMean{mean.chromaCb, mean.chromaCr, mean.chroma};
    const AveragingSet& set = in.averaging;
    if (set.additions > 0 && i > 0) {
        const double n = set.additions;
        // The averaging-set mean is drawn at whole units.
        auto whole = [](double v) { return static_cast<double>(static_cast<int>(v)); };
        drawTraceCursors(
            scope, in.axes, in.labelColour, selectedMean,
            {whole(set.sumCb[i] / n), whole(set.sumCr[i] / n), whole(set.averageChroma[i])});
    } else {
        drawTraceCursors(scope, in.axes, in.labelColour, selectedMean, selectedMean);
    }
}

}  // namespace

void ScopeView::draw(const Measurement& m, const ScopeInputs& in) {
    startScopePicture(*this, in.shown, in.image);
    drawPatchTraces(*this, in.axes, m, in.averaging, in.lineMode);
    // The skin-tone lines help judge faces among placed patches; a line's trace has no use for
    // them.
    if (!in.lineMode) {
        drawTraceSkinLines(*this, in.axes);
    }
    drawSelectedPatchSamples(*this, m, in);
    drawHighlightedPoints(*this, m, in);
    // While the scope window is closed or folded away nothing shows the picture, so it is not
    // copied; the first pass after the window opens draws it. In line mode the line plot shows
    // it.
    if (!in.lineMode && in.shown) {
        drawOnImage(in.image, picture);
    }
}

void ScopeView::onDoubleClick() {
    zoom = (zoom >= 1 && zoom < 4) ? zoom + 1 : 1;
}

}  // namespace hueloupe
