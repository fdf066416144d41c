// Shared set-up of the scope tests: a 300-pixel overlay (one pixel per design unit), the
// documented blend of the drawing surface and small pixel predicates.
#pragma once

#include <memory>

#include "core/raster/bgra_bitmap.h"
#include "core/sampling/loupe.h"

namespace hueloupe::scope_test {

// The scope of a 300-pixel overlay: width 326, height 300, centre (176, 150), scale 1, model 0,
// no rotation, zoom 1, black background. A Loupe is large, so it lives on the heap.
inline std::unique_ptr<Loupe> makeScope300() {
    auto L = std::make_unique<Loupe>();
    L->scope.width = 326;
    L->scope.height = 300;
    L->scope.centreRow = 150;
    L->scope.scale = 1.0;
    L->ui.overlayWindow.width = 326;
    L->ui.overlayWindow.height = 300;
    L->ui.overlayWindow.visible = true;  // the scope window open, so passes draw the scope
    L->ui.scopeView.visible = true;
    L->ui.scopeRotationControl.position = 0;
    L->st.views.colourModel = ColourModel::Ych;
    L->scope.zoom = 1;
    L->scope.backgroundGrey = 0;
    return L;
}

// The scope's picture as a pass starts it, but plain black so every trace stands out.
inline void clearTraceBitmap(Loupe& L) {
    L.scope.picture.recreate(L.scope.width, L.scope.height, BGRA(0, 0, 0, 255));
}

// dmLinearBlend of c over an opaque destination d, as the drawing surface documents it.
inline BgraPixel blendOver(BgraPixel c, BgraPixel d) {
    const int a = c.alpha;
    auto mix = [a](int s, int t) { return (s * a + t * (255 - a) + 127) / 255; };
    return BGRA(mix(c.red, d.red), mix(c.green, d.green), mix(c.blue, d.blue), 255);
}

inline bool sameRgb(BgraPixel p, BgraPixel q) {
    return p.red == q.red && p.green == q.green && p.blue == q.blue;
}

inline bool isBlack(BgraPixel p) {
    return p.red == 0 && p.green == 0 && p.blue == 0;
}

// A colour on an edge of the gamut hexagon: one component 255 and another 0.
inline bool isCubeEdgeColour(BgraPixel p) {
    const bool has255 = p.red == 255 || p.green == 255 || p.blue == 255;
    const bool has0 = p.red == 0 || p.green == 0 || p.blue == 0;
    return has255 && has0;
}

// Near pure red: the corner of the outline where the red-magenta and red-yellow edges meet.
inline bool isNearRed(BgraPixel p) {
    return p.red == 255 && p.green <= 8 && p.blue <= 8;
}

}  // namespace hueloupe::scope_test
