// What a long run of random use checks: the invariants of the state after every tick and those
// of the views after every pass. Each check returns the text of the first condition that does
// not hold, empty when all hold, so a failure names the condition and the run can report the
// tick and the actions that led there.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/sampling/loupe.h"

namespace hueloupe::soak {

// The height of the panels below the sample view.
inline constexpr int kPanelHeight = 84;

// What a pass was given: the picture's size and the pointer.
struct PassInput {
    int screenWidth = 0;
    int screenHeight = 0;
    int pointerX = 0;
    int pointerY = 0;
};

inline bool finiteIn(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

inline bool sameSize(const BgraBitmap& b, const ImageControl& c) {
    return b.width() == c.width && b.height() == c.height;
}

#define SOAK_REQUIRE(condition) \
    do {                        \
        if (!(condition)) {     \
            return #condition;  \
        }                       \
    } while (false)

// Every placed point is where a pass saw the pointer: strictly inside a screen no larger than
// the largest one used, or the off-screen mark (-100, -100).
inline std::string brokenPoints(const Loupe& L, int largestWidth, int largestHeight) {
    const auto& p = L.st.points;
    SOAK_REQUIRE(p.count >= 0 && p.count <= kMaxPoints);
    SOAK_REQUIRE(p.selected >= 0 && p.selected <= p.count);
    SOAK_REQUIRE(!lineMode(L.ui) || p.count <= 2);
    SOAK_REQUIRE(p.lineStart == 1 && (p.lineEnd == 0 || p.lineEnd == 2));
    for (int i = 1; i <= p.count; ++i) {
        const bool offMark = p.x[i] == -100 && p.y[i] == -100;
        const bool onScreen =
            p.x[i] > 0 && p.x[i] < largestWidth && p.y[i] > 0 && p.y[i] < largestHeight;
        SOAK_REQUIRE(offMark || onScreen);
    }
    return {};
}

inline std::string brokenViewModes(const Loupe& L) {
    const auto& s = L.st;
    const auto& ui = L.ui;
    const auto& v = s.views;
    const auto& m = L.magnifier;
    SOAK_REQUIRE(m.zoom() == 1 || m.zoom() == 2 || m.zoom() == 4 || m.zoom() == 10 ||
                 m.zoom() == kOnePixelZoom);
    SOAK_REQUIRE(!lineMode(ui) || m.zoom() == 10);
    SOAK_REQUIRE(v.lowerPanel == LowerPanel::Magnifier || lineMode(ui));
    SOAK_REQUIRE(ui.plotView.visible == lineMode(ui));
    SOAK_REQUIRE(ui.magnifierPanel.visible == (v.lowerPanel == LowerPanel::Magnifier) &&
                 ui.noisePanel.visible == (v.lowerPanel == LowerPanel::Noise));
    SOAK_REQUIRE(L.scope.zoom >= 1 && L.scope.zoom <= 4);
    SOAK_REQUIRE(L.plot.noise.noiseWindow == 10 * ui.noiseAveragingBar.position &&
                 L.plot.noise.noiseWindow >= 10 && L.plot.noise.noiseWindow <= 100);
    SOAK_REQUIRE(L.plot.noise.noiseLimit == 2 * ui.noiseScaleBar.position &&
                 L.plot.noise.noiseLimit >= 2 && L.plot.noise.noiseLimit <= 50);
    SOAK_REQUIRE(ui.mainWindow.alphaBlendValue > 50 && ui.mainWindow.alphaBlendValue <= 255);
    SOAK_REQUIRE(L.scope.overlayOpacity > 50 && L.scope.overlayOpacity <= 255);
    SOAK_REQUIRE(ui.overlayWindow.alphaBlendValue >= 0 && ui.overlayWindow.alphaBlendValue <= 255);
    SOAK_REQUIRE(L.scope.backgroundGrey >= 0 && L.scope.backgroundGrey <= 255);
    SOAK_REQUIRE(L.averaging.additions >= 0);
    return {};
}

// The pictures follow the main window's size; the scope's background follows the scope's size.
inline std::string brokenLayout(const Loupe& L) {
    const auto& ui = L.ui;
    const auto& f = ui.mainWindow;
    SOAK_REQUIRE(f.width >= f.minWidth && f.width <= f.maxWidth && f.height >= 0);
    SOAK_REQUIRE(ui.sampleView.height == std::max(0, f.height - kPanelHeight) &&
                 ui.plotView.height == ui.sampleView.height);
    SOAK_REQUIRE(sameSize(ui.sampleView.canvas, ui.sampleView) &&
                 sameSize(ui.plotView.canvas, ui.plotView));
    SOAK_REQUIRE(ui.scaledHueStripView.height >= 0 && ui.saturationStripView.height >= 0 &&
                 ui.zoneStripView.height >= 0);
    SOAK_REQUIRE(L.scope.graticulePicture.width() == L.scope.width &&
                 L.scope.graticulePicture.height() == L.scope.height);
    if (ui.scopeInOverlay) {
        SOAK_REQUIRE(L.scope.height == ui.overlayWindow.height &&
                     L.scope.width == ui.overlayWindow.height + 26 &&
                     L.scope.centreRow == ui.overlayWindow.height / 2);
    }
    return {};
}

// The state between ticks.
inline std::string brokenState(const Loupe& L, int largestWidth, int largestHeight) {
    for (const std::string& broken :
         {brokenPoints(L, largestWidth, largestHeight), brokenViewModes(L), brokenLayout(L)}) {
        if (!broken.empty()) {
            return broken;
        }
    }
    // The log keeps nothing back while its directory is writable.
    SOAK_REQUIRE(L.log.pendingBytes() == 0 && L.log.lastError().empty());
    return {};
}

// The line plot of a pass that drew one.
inline std::string brokenPlot(const Loupe& L) {
    const auto& ui = L.ui;
    const auto& P = L.plot.frame;
    const auto& line = L.plot.line;
    SOAK_REQUIRE(L.plot.picture.width() == ui.mainWindow.width &&
                 L.plot.picture.height() == ui.plotView.height);
    SOAK_REQUIRE(sameSize(ui.plotView.canvas, ui.plotView));
    SOAK_REQUIRE(sameSize(L.plot.noisePicture, ui.noiseView) &&
                 sameSize(ui.noiseView.canvas, ui.noiseView));
    if (scopeShown(ui)) {
        SOAK_REQUIRE(sameSize(ui.scopeView.canvas, ui.scopeView));
    }
    SOAK_REQUIRE(line.plotPixelWidth ==
                 ui.mainWindow.width -
                     (ui.saturationStripView.visible ? ui.saturationStripView.width : 0));
    // The segment runs between the two end points the frame took.
    const double dx = static_cast<double>(P.endX) - P.startX;
    const double dy = static_cast<double>(P.endY) - P.startY;
    SOAK_REQUIRE(std::isfinite(P.segmentLength) &&
                 std::fabs(P.segmentLength - std::hypot(dx, dy)) < 1e-6);
    for (std::size_t i = 0; i < line.redSamples.size(); ++i) {
        SOAK_REQUIRE(line.redSamples[i] >= 0 && line.redSamples[i] <= 255 &&
                     line.greenSamples[i] >= 0 && line.greenSamples[i] <= 255 &&
                     line.blueSamples[i] >= 0 && line.blueSamples[i] <= 255);
    }
    const auto& n = L.plot.noise;
    SOAK_REQUIRE(std::isfinite(n.noiseRed) && std::isfinite(n.noiseGreen) &&
                 std::isfinite(n.noiseBlue) && std::isfinite(n.noiseLuma) &&
                 std::isfinite(n.noiseSaturation) && std::isfinite(n.noiseCb) &&
                 std::isfinite(n.noiseCr) && std::isfinite(n.noiseColourDistance));
    return {};
}

inline bool drewPlot(const Loupe& L) {
    const auto& p = L.st.points;
    return lineMode(L.ui) && p.count > 0 && p.lineStart != p.lineEnd;
}

// The views right after a pass over a valid picture.
inline std::string brokenAfterPass(const Loupe& L, const PassInput& in) {
    const auto& s = L.st;
    const auto& ui = L.ui;
    const auto& p = s.points;
    // The pointer counts only strictly inside the picture (row and column 0 are outside).
    const bool inside = in.pointerX > 0 && in.pointerX < in.screenWidth && in.pointerY > 0 &&
                        in.pointerY < in.screenHeight;
    SOAK_REQUIRE(p.x[0] == (inside ? in.pointerX : -100));
    SOAK_REQUIRE(p.y[0] == (inside ? in.pointerY : -100));
    SOAK_REQUIRE(!s.capture.screenPicture.valid());  // released with the pass
    SOAK_REQUIRE(sameSize(L.sampleBars.picture(), ui.sampleView) &&
                 sameSize(ui.sampleView.canvas, ui.sampleView));
    if (scopeShown(ui)) {
        SOAK_REQUIRE(L.scope.picture.width() == L.scope.width &&
                     L.scope.picture.height() == L.scope.height);
    } else {
        SOAK_REQUIRE(L.scope.picture.empty());
    }
    SOAK_REQUIRE(ui.scopeView.width == L.scope.width && ui.scopeView.height == L.scope.height);
    if (!lineMode(ui) && scopeShown(ui)) {
        SOAK_REQUIRE(sameSize(ui.scopeView.canvas, ui.scopeView));
    }
    if (L.magnifier.shows() == MagnifierShows::Pixels) {
        SOAK_REQUIRE(sameSize(L.magnifier.picture(), ui.magnifierView) &&
                     sameSize(ui.magnifierView.canvas, ui.magnifierView));
    }
    // One-shot requests are served by the pass.
    SOAK_REQUIRE(!L.log.rowPending);
    SOAK_REQUIRE(!L.averaging.addPending);
    for (int i = 0; i <= p.count; ++i) {
        const PatchQuantities& mean = s.measurement.patches[i].mean;
        const PatchQuantities& deviation = s.measurement.patches[i].deviation;
        SOAK_REQUIRE(finiteIn(mean.red, 0, 255) && finiteIn(mean.green, 0, 255) &&
                     finiteIn(mean.blue, 0, 255));
        SOAK_REQUIRE(finiteIn(deviation.red, 0, 256) && finiteIn(deviation.green, 0, 256) &&
                     finiteIn(deviation.blue, 0, 256));
        SOAK_REQUIRE(std::isfinite(mean.luma) && std::isfinite(mean.chromaCb) &&
                     std::isfinite(mean.chromaCr) && std::isfinite(mean.chroma) &&
                     std::isfinite(mean.hue));
    }
    return drewPlot(L) ? brokenPlot(L) : std::string();
}

#undef SOAK_REQUIRE

}  // namespace hueloupe::soak
