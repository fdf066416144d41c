// The magnifier: pixel grid with the patch frame or the cross hair, and the mean-colour swatch.
#include "core/sampling/magnifier.h"

#include "core/model/loupe.h"
#include "core/model/window_model.h"

namespace hueloupe {

namespace {

constexpr int kCell = 4;    // magnifier pixels per screen pixel
constexpr int kCells = 20;  // screen pixels per side

bool validIndex(int i) {
    return i >= 0 && i <= kMaxPointIndex;
}

}  // namespace

void drawMagnifierGrid(Loupe& L) {
    auto& s = L.st;
    const int sel = s.points.selected;
    if (!validIndex(sel)) {
        return;
    }
    const int px = s.points.x[sel];
    const int py = s.points.y[sel];
    BgraBitmap& bmp = s.bmp.magnifierPicture;
    bmp.recreate(L.ui.magnifierView.width, L.ui.magnifierView.height, BGRA(127, 127, 127));
    const auto& c = s.capture;
    // The measuring point itself is cell (10, 10); cells beyond the capture stay grey.
    for (int j = 0; j < kCells; ++j) {
        for (int k = 0; k < kCells; ++k) {
            const int x = px - 10 + j;
            const int y = py - 10 + k;
            if (x < 0 || x >= c.screenPicture.width || y < 0 || y >= c.screenPicture.height ||
                !c.screenPicture.contains(x, y)) {
                continue;
            }
            auto& v = s.sample;
            v.pixelColour = c.screenPicture.colorAt(x, y);
            v.red = colorRed(v.pixelColour);
            v.green = colorGreen(v.pixelColour);
            v.blue = colorBlue(v.pixelColour);
            bmp.FillRect(j * kCell, k * kCell, j * kCell + kCell, k * kCell + kCell,
                         BGRA(v.red, v.green, v.blue));
        }
    }
    if (lineMode(L.ui)) {
        // Cross hair of translucent double lines.
        bmp.FillRect(29, 38, 49, 39, BGRA(255, 255, 255, 127));
        bmp.FillRect(29, 39, 49, 40, BGRA(0, 0, 0, 127));
        bmp.FillRect(38, 29, 39, 49, BGRA(255, 255, 255, 127));
        bmp.FillRect(39, 29, 40, 49, BGRA(0, 0, 0, 127));
    } else {
        // Double frame around the patch; at magnifierZoom = 1 it lies outside and is clipped away.
        const double f = 40.0 / (s.views.magnifierZoom < 1 ? 1 : s.views.magnifierZoom);
        const int inner0 = static_cast<int>(39 - f);
        const int inner1 = static_cast<int>(f + 41);
        const int outer0 = static_cast<int>(38 - f);
        const int outer1 = static_cast<int>(f + 42);
        bmp.Rectangle(inner0, inner0, inner1, inner1, BGRA(255, 255, 255, 127));
        bmp.Rectangle(outer0, outer0, outer1, outer1, BGRA(0, 0, 0, 127));
    }
    drawOnImage(L.ui.magnifierView, bmp);
}

void drawMagnifierSwatch(Loupe& L, int patchIndex) {
    auto& s = L.st;
    if (!validIndex(patchIndex)) {
        return;
    }
    const auto& st = s.stats;
    const BgraPixel mean =
        BGRA(static_cast<int>(st.meanRed[patchIndex]), static_cast<int>(st.meanGreen[patchIndex]),
             static_cast<int>(st.meanBlue[patchIndex]));
    const int w = L.ui.magnifierView.width;
    const int h = L.ui.magnifierView.height;
    BgraBitmap& bmp = s.bmp.magnifierPicture;
    bmp.recreate(w, h, mean);
    const auto& a = L.averaging;
    if (a.additions > 0) {
        const double n = a.additions;
        bmp.Fill(BGRA(static_cast<int>(a.sumRed[patchIndex] / n),
                      static_cast<int>(a.sumGreen[patchIndex] / n),
                      static_cast<int>(a.sumBlue[patchIndex] / n)));
    }
    // The inner square in the patch colour; the band around it shows the averaging set.
    const int bx = static_cast<int>(w / 6.0);
    const int by = static_cast<int>(h / 6.0);
    bmp.FillRect(bx, by, w - bx, h - by, mean);
    drawOnImage(L.ui.magnifierView, bmp);
}

void onMagnifierDoubleClick(Loupe& L) {
    int& zoom = L.st.views.magnifierZoom;
    switch (zoom) {
        case 1:
            zoom = 2;
            break;
        case 2:
            zoom = 4;
            break;
        case 4:
            zoom = 10;
            break;
        case 10:
            zoom = 1;
            break;
        default:
            break;
    }
    if (lineMode(L.ui)) {
        zoom = 10;
    }
}

void onMagnifierPress(Loupe& L, const MouseInput& m) {
    if (!m.right) {
        return;
    }
    int& view = L.st.views.magnifierMode;
    view = view == 1 ? 2 : 1;
}

}  // namespace hueloupe
