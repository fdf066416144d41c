// The sampling pass, step by step. Everything visible is rebuilt here from the shared state.
#include "core/sampling/sampling_pass.h"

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

// Index 0 of the points follows the pointer; only strictly inside counts (column 0 and row 0
// are outside), otherwise the position is (-100, -100).
void readPointer(Loupe& L, int x, int y) {
    auto& s = L.st;
    const bool inside = x > 0 && x < s.capture.screenWidth && y > 0 && y < s.capture.screenHeight;
    s.sample.pointerX = inside ? x : -100;
    s.sample.pointerY = inside ? y : -100;
    s.points.x[0] = s.sample.pointerX;
    s.points.y[0] = s.sample.pointerY;
}

void computeScales(Loupe& L) {
    auto& sc = L.st.scales;
    sc.stripPixelsPerLevel = static_cast<double>(L.ui.overlayWindow.height) / kLevelSpan;
    sc.levelScale = (static_cast<double>(L.ui.sampleView.height) - 25.0) / kLevelSpan;
    sc.imageHeight = L.ui.sampleView.height;
}

// The two highlighted points of the scope: the selected patch against its averaging-set mean.
void drawHighlightedPoints(Loupe& L) {
    const auto& s = L.st;
    const int i = s.points.selected;
    if (i < 0 || i > kMaxPointIndex) {
        return;
    }
    const auto& st = s.stats;
    if (s.avg.additions > 0 && i > 0) {
        const double n = s.avg.additions;
        drawTraceCursors(L, st.meanCb[i], st.meanCr[i], st.meanChroma[i],
                         static_cast<int>(s.avg.sumCb[i] / n), static_cast<int>(s.avg.sumCr[i] / n),
                         static_cast<int>(s.avg.averageChroma[i]));
    } else {
        drawTraceCursors(L, st.meanCb[i], st.meanCr[i], st.meanChroma[i], st.meanCb[i],
                         st.meanCr[i], st.meanChroma[i]);
    }
}

}  // namespace

bool runSamplingPass(Loupe& L, const ScreenImage& screen, int pointerX, int pointerY) {
    auto& s = L.st;
    // 1. Capture: the caller captured the screen; the picture is valid for this pass only.
    if (!screen.valid()) {
        return false;
    }
    s.capture.screenPicture = screen;
    s.capture.screenWidth = screen.width;
    s.capture.screenHeight = screen.height;
    // 2. Scales of the sample bar view and of the level strip.
    computeScales(L);
    // 3. Pointer, and index 0 of the measuring points.
    readPointer(L, pointerX, pointerY);
    // 4. The sample bar view's bitmap and frame.
    s.bmp.sampleViewPicture.recreate(L.ui.sampleView.width, L.ui.sampleView.height, BGRA(0, 0, 0));
    drawSampleBarFrame(L);
    // 5. The vectorscope bitmap, a fresh copy of the graticule.
    startScopePicture(L);
    // 6. Clear the patch statistics.
    clearPatchStatistics(L);
    // 7. Magnifier grid.
    if (s.views.magnifierMode == 1) {
        drawMagnifierGrid(L);
    }
    // 8. Patch loop: sample, convert, accumulate and draw every patch.
    runPatchLoop(L);
    // 9. Skin-tone lines of the scope in multi-patch mode.
    if (!lineMode(L.ui)) {
        drawTraceSkinLines(L, s.colours.averagedRecord);
    }
    // 10. Level strip of the selected patch, with its second sampling.
    sampleSelectedPatchAgain(L);
    // 11. The two highlighted points of the scope in multi-patch mode.
    if (!lineMode(L.ui)) {
        drawHighlightedPoints(L);
    }
    // 12. A pending averaging-set addition.
    if (s.avg.addPending) {
        addToAveragingSet(L);
    }
    // 13. Show the vectorscope in multi-patch mode. While its window is closed or folded away
    //     nothing shows the picture, so it is not copied; the first pass after the window
    //     opens draws it.
    if (!lineMode(L.ui) && scopeShown(L.ui)) {
        drawOnImage(L.ui.scopeView, s.bmp.scopePicture);
    }
    // 14. A pending log row.
    if (s.log.rowPending) {
        writeLogRow(L);
    }
    // 15. The line plot, which samples the picture itself.
    if (s.points.lineStart != s.points.lineEnd && s.points.count > 0 && lineMode(L.ui)) {
        L.linePlot.drawFrame(L);
    }
    // 16. Release the picture.
    s.capture.screenPicture = ScreenImage{};
    // 17. One row per log request.
    s.log.rowPending = false;
    // 18. Show the sample bar view. (Its bitmap keeps its memory for the next pass, which
    //     refills it; nothing of this pass's picture carries over.)
    drawOnImage(L.ui.sampleView, s.bmp.sampleViewPicture);
    return true;
}

}  // namespace hueloupe
