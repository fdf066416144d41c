// The sampling pass, step by step. Everything visible is rebuilt here from the shared state.
#include "core/sampling/sampling_pass.h"

#include <algorithm>
#include <cstring>

#include "core/loupe.h"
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
    const bool inside =
        x > 0 && x < s.capture.screenPicture.width && y > 0 && y < s.capture.screenPicture.height;
    s.sample.pointerX = inside ? x : -100;
    s.sample.pointerY = inside ? y : -100;
    s.points.x[0] = s.sample.pointerX;
    s.points.y[0] = s.sample.pointerY;
}

void computeScales(Loupe& L) {
    auto& sc = L.st.scales;
    sc.stripPixelsPerLevel = static_cast<double>(L.ui.overlayWindow.height) / 258.0;
    sc.levelScale = (static_cast<double>(L.ui.sampleView.height) - 25.0) / 258.0;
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
    const TraceCursor selectedMean{st.meanCb[i], st.meanCr[i], st.meanChroma[i]};
    if (s.avg.additions > 0 && i > 0) {
        const double n = s.avg.additions;
        // The averaging-set mean is drawn at whole units.
        auto whole = [](double v) { return static_cast<double>(static_cast<int>(v)); };
        drawTraceCursors(
            L.scope, scopeAxes(L), s.trace.lumaTrace, selectedMean,
            {whole(s.avg.sumCb[i] / n), whole(s.avg.sumCr[i] / n), whole(s.avg.averageChroma[i])});
    } else {
        drawTraceCursors(L.scope, scopeAxes(L), s.trace.lumaTrace, selectedMean, selectedMean);
    }
}

bool allOpaque(const BgraPixel* p, int n) {
    std::uint8_t all = 255;
    for (int i = 0; i < n; ++i) {
        all &= p[i].alpha;
    }
    return all == 255;
}

}  // namespace

void drawOnImage(ImageControl& image, const BgraBitmap& bmp) {
    bool changed = false;
    if (image.canvas.width() != image.width || image.canvas.height() != image.height) {
        image.canvas.recreate(image.width, image.height, BGRA(0, 0, 0));
        changed = true;
    }
    const int w = std::min(image.canvas.width(), bmp.width());
    const int h = std::min(image.canvas.height(), bmp.height());
    if (w <= 0 || h <= 0) {
        ++image.generation;
        return;
    }
    for (int y = 0; y < h; ++y) {
        const BgraPixel* src = bmp.scanline(y);
        BgraPixel* dst = image.canvas.scanline(y);
        // Views are drawn over opaque black, so their rows are nearly always opaque: copy
        // runs of opaque pixels and blend only the rest. A pass often draws what is shown
        // already (the pointer at rest): pixels are written only where they differ.
        int x = 0;
        while (x < w) {
            int run = x;
            // Whole blocks first (a branch-free test the compiler vectorises), then pixels.
            constexpr int kBlock = 32;
            while (run + kBlock <= w && allOpaque(src + run, kBlock)) {
                run += kBlock;
            }
            while (run < w && src[run].alpha == 255) {
                ++run;
            }
            if (run > x) {
                const auto bytes = static_cast<std::size_t>(run - x) * sizeof(BgraPixel);
                if (std::memcmp(dst + x, src + x, bytes) != 0) {
                    std::memcpy(dst + x, src + x, bytes);
                    changed = true;
                }
                x = run;
                continue;
            }
            const BgraPixel c = src[x];
            if (c.alpha != 0) {
                const int a = c.alpha;
                auto mix = [a](int s, int d) {
                    return static_cast<std::uint8_t>((s * a + d * (255 - a) + 127) / 255);
                };
                const BgraPixel mixed{mix(c.blue, dst[x].blue), mix(c.green, dst[x].green),
                                      mix(c.red, dst[x].red), 255};
                if (!(mixed == dst[x])) {
                    dst[x] = mixed;
                    changed = true;
                }
            }
            ++x;
        }
    }
    if (changed) {
        ++image.generation;
    }
}

bool runSamplingPass(Loupe& L, const ScreenImage& screen, int pointerX, int pointerY) {
    auto& s = L.st;
    // 1. Capture: the caller captured the screen; the picture is valid for this pass only.
    if (!screen.valid()) {
        return false;
    }
    s.capture.screenPicture = screen;
    // 2. Scales of the sample bar view and of the level strip.
    computeScales(L);
    // 3. Pointer, and index 0 of the measuring points.
    readPointer(L, pointerX, pointerY);
    // 4. The sample bar view's bitmap and frame.
    s.bmp.sampleViewPicture.recreate(L.ui.sampleView.width, L.ui.sampleView.height, BGRA(0, 0, 0));
    drawSampleBarFrame(L);
    // 5. The vectorscope bitmap, a fresh copy of the graticule.
    startScopePicture(L.scope, scopeShown(L.ui), L.ui.scopeView);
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
        drawTraceSkinLines(L.scope, scopeAxes(L), s.colours.averagedRecord);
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
        drawOnImage(L.ui.scopeView, L.scope.picture);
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
