// Putting a view's bitmap onto the canvas of its image control.
#include "core/model/window_model.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/raster/bgra_bitmap.h"
#include "core/raster/pixel_blend.h"

namespace hueloupe {

namespace {

bool allOpaque(const BgraPixel* p, int n) {
    std::uint8_t all = 255;
    for (int i = 0; i < n; ++i) {
        all &= p[i].alpha;
    }
    return all == 255;
}

}  // namespace

void canvasChanged(ImageControl& image) {
    ++image.generation;
}

void drawOnImage(ImageControl& image, const BgraBitmap& bmp) {
    bool changed = false;
    if (image.canvas.width() != image.width || image.canvas.height() != image.height) {
        image.canvas.recreate(image.width, image.height, BGRA(0, 0, 0));
        changed = true;
    }
    const int w = std::min(image.canvas.width(), bmp.width());
    const int h = std::min(image.canvas.height(), bmp.height());
    if (w <= 0 || h <= 0) {
        if (changed) {
            canvasChanged(image);
        }
        return;
    }
    const auto rowBytes = static_cast<std::size_t>(w) * sizeof(BgraPixel);
    for (int y = 0; y < h; ++y) {
        const BgraPixel* src = bmp.scanline(y);
        BgraPixel* dst = image.canvas.scanline(y);
        // A shown canvas is opaque, so a row the same as the canvas's is opaque too: nothing to
        // blend or copy (a pass often draws what is shown already).
        if (std::memcmp(dst, src, rowBytes) == 0) {
            continue;
        }
        // A whole opaque row (nearly every row of a view drawn over black) that differs is
        // copied as it is. A row with translucent pixels always differs from the opaque canvas
        // byte for byte; it changes the canvas only where the blend does.
        if (allOpaque(src, w)) {
            std::memcpy(dst, src, rowBytes);
            changed = true;
            continue;
        }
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
                BgraPixel mixed = dst[x];
                raster::PixelBlender(c, dmLinearBlend).blend(mixed);
                // A shown image is opaque whatever it held before.
                mixed.alpha = 255;
                if (!(mixed == dst[x])) {
                    dst[x] = mixed;
                    changed = true;
                }
            }
            ++x;
        }
    }
    if (changed) {
        canvasChanged(image);
    }
}

}  // namespace hueloupe
