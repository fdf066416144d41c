// The magnifier: pixel grid with the patch frame or the cross hair, and the mean-colour swatch.
#include "core/sampling/magnifier_view.h"

#include <cstdint>

#include "core/model/averaging_set.h"
#include "core/model/input.h"
#include "core/model/measurement.h"
#include "core/model/measuring_state.h"
#include "core/model/screen_image.h"
#include "core/model/window_model.h"

namespace hueloupe {

namespace {

constexpr int kCell = 4;    // magnifier pixels per screen pixel
constexpr int kCells = 20;  // screen pixels per side

bool validIndex(int i) {
    return i >= 0 && i <= kMaxPointIndex;
}

}  // namespace

void MagnifierView::draw(const Measurement& m, const MagnifierInputs& in) {
    if (shows_ == MagnifierShows::Pixels) {
        const int i = in.points.selected;
        if (validIndex(i)) {
            drawGrid(in.image, in.screen, in.points.x[i], in.points.y[i], in.lineMode);
        }
        return;
    }
    // The swatch of a placed point the pass measured.
    const int i = m.selected;
    if (i > 0 && i <= m.lastPatch) {
        drawSwatch(in.image, m.patches[i], in.averaging, i);
    }
}

void MagnifierView::drawGrid(ImageControl& image, const ScreenImage& screen, int px, int py,
                             bool lineMode) {
    BgraBitmap& bmp = picture_;
    bmp.recreate(image.width, image.height, BGRA(127, 127, 127));
    // The measuring point itself is cell (10, 10); cells beyond the capture stay grey.
    for (int j = 0; j < kCells; ++j) {
        for (int k = 0; k < kCells; ++k) {
            const int x = px - 10 + j;
            const int y = py - 10 + k;
            if (x < 0 || x >= screen.width || y < 0 || y >= screen.height ||
                !screen.contains(x, y)) {
                continue;
            }
            const std::uint32_t colour = screen.colorAt(x, y);
            bmp.FillRect(j * kCell, k * kCell, j * kCell + kCell, k * kCell + kCell,
                         BGRA(colorRed(colour), colorGreen(colour), colorBlue(colour)));
        }
    }
    if (lineMode) {
        // Cross hair of translucent double lines.
        bmp.FillRect(29, 38, 49, 39, BGRA(255, 255, 255, 127));
        bmp.FillRect(29, 39, 49, 40, BGRA(0, 0, 0, 127));
        bmp.FillRect(38, 29, 39, 49, BGRA(255, 255, 255, 127));
        bmp.FillRect(39, 29, 40, 49, BGRA(0, 0, 0, 127));
    } else if (zoom_ == kOnePixelZoom) {
        // The one-pixel patch is cell (10, 10) itself, pixels 40 to 43: the white outline runs
        // along 39 and 44, the black one around it.
        bmp.Rectangle(39, 39, 45, 45, BGRA(255, 255, 255, 127));
        bmp.Rectangle(38, 38, 46, 46, BGRA(0, 0, 0, 127));
    } else {
        // Double frame around the patch; at zoom 1 it lies outside and is clipped away.
        const double f = 40.0 / (zoom_ < 1 ? 1 : zoom_);
        const int inner0 = static_cast<int>(39 - f);
        const int inner1 = static_cast<int>(f + 41);
        const int outer0 = static_cast<int>(38 - f);
        const int outer1 = static_cast<int>(f + 42);
        bmp.Rectangle(inner0, inner0, inner1, inner1, BGRA(255, 255, 255, 127));
        bmp.Rectangle(outer0, outer0, outer1, outer1, BGRA(0, 0, 0, 127));
    }
    drawOnImage(image, bmp);
}

void MagnifierView::drawSwatch(ImageControl& image, const PatchStats& patch, const AveragingSet& a,
                               int patchIndex) {
    if (!validIndex(patchIndex)) {
        return;
    }
    const BgraPixel mean =
        BGRA(static_cast<int>(patch.mean.red), static_cast<int>(patch.mean.green),
             static_cast<int>(patch.mean.blue));
    const int w = image.width;
    const int h = image.height;
    BgraBitmap& bmp = picture_;
    bmp.recreate(w, h, mean);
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
    drawOnImage(image, bmp);
}

void MagnifierView::onDoubleClick(bool lineMode) {
    int& zoom = zoom_;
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
            zoom = kOnePixelZoom;
            break;
        case kOnePixelZoom:
            zoom = 1;
            break;
        default:
            break;
    }
    if (lineMode) {
        zoom = 10;
    }
}

void MagnifierView::onPress(const MouseInput& m) {
    if (!m.right) {
        return;
    }
    shows_ = shows_ == MagnifierShows::Pixels ? MagnifierShows::Swatches : MagnifierShows::Pixels;
}

void MagnifierView::takeZoomAfterSplash() {
    if (zoomAfterSplash_) {
        zoom_ = *zoomAfterSplash_;
        zoomAfterSplash_.reset();
    }
}

}  // namespace hueloupe
