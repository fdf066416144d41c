// A Loupe set up like the program's windows, for the tests of the sampling pass and its views,
// on the shared synthetic screen.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model/screen_image.h"
#include "core/sampling/loupe.h"
#include "core/sampling/sampling_pass.h"
#include "support/synthetic_screen.h"

namespace hueloupe::testsupport {

// sampleView is 72 columns wide and 283 rows high, so levelScale = 1 and a level v sits on row 258
// - v; the overlay is 258 rows high, so the level strip has one row per level as well. Multi-patch
// mode, no check box checked.
inline void setUpWindows(Loupe& L) {
    L.ui.sampleView.width = 72;
    L.ui.sampleView.height = 283;
    L.ui.magnifierView.width = 80;
    L.ui.magnifierView.height = 80;
    L.ui.overlayWindow.height = 258;
    L.ui.overlayWindow.visible = true;  // the scope window open, so passes draw the scope
    L.ui.scopeView.visible = true;
    L.ui.mode = MeasuringMode::MultiPatch;
    L.ui.luminanceBox.checked = false;
    L.ui.rgbBox.checked = false;
    L.ui.hueBox.checked = false;
    L.ui.fitCurveBox.checked = false;
    // A small scope at the right of a 100-pixel bitmap, clear of the level strip (x 0..29).
    L.scope.centreRow = 60;
    L.scope.scale = 0.1;
    L.scope.width = 100;
    L.scope.height = 258;
    L.scope.graticulePicture.recreate(100, 258, BGRA(0, 0, 0));
    L.st.colours.sampleRecord.reset();
    L.st.colours.neighbourRecord.reset();
}

// Places point n (1 up) at (x, y), like the point key.
inline void placePoint(Loupe& L, int n, int x, int y) {
    L.st.points.x[n] = x;
    L.st.points.y[n] = y;
    if (L.st.points.count < n) {
        L.st.points.count = n;
    }
}

inline BgraPixel px(const BgraBitmap& b, int x, int y) {
    return b.getPixel(x, y);
}

}  // namespace hueloupe::testsupport
