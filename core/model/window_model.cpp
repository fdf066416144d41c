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

// The pixels of one row that may have changed, added left to right and handed on to the image's
// changed area as spans: pixels at least kSplitGap apart go to spans of their own, so changes at
// both ends of a row (a curve's level on either side of a marker that moved) do not mark the
// pixels between them changed.
class RowChanges {
public:
    RowChanges(ChangedArea& area, int y, int left) : area_(area), y_(y), left_(left) {}
    RowChanges(const RowChanges&) = delete;
    RowChanges& operator=(const RowChanges&) = delete;
    ~RowChanges() { flush(); }

    void add(int a, int b) {
        if (to_ > from_ && a - to_ >= kSplitGap) {
            flush();
        }
        if (to_ <= from_) {
            from_ = a;
        }
        to_ = std::max(to_, b);
    }

private:
    static constexpr int kSplitGap = 64;

    void flush() {
        area_.addSpan(y_, left_ + from_, left_ + to_);
        from_ = to_ = 0;
    }

    ChangedArea& area_;
    int y_;
    int left_;
    int from_ = 0;
    int to_ = 0;
};

// Pixels x..x+n-1 of one row of the bitmap onto the same pixels of the canvas; adds where they
// changed (to a block of 32 pixels) to `changed`. Views are drawn over opaque black, so their
// pixels are nearly always opaque and a shown canvas is opaque: a span the same as the canvas's is
// left as it is (a pass often draws what is shown already), an opaque block that differs is copied,
// each block read once. Translucent pixels change the canvas only where the blend does; alpha 0
// leaves it.
void putSpan(BgraPixel* dst, const BgraPixel* src, int n, RowChanges& changed) {
    const auto bytes = [](int count) {
        return static_cast<std::size_t>(count) * sizeof(BgraPixel);
    };
    if (std::memcmp(dst, src, bytes(n)) == 0) {
        return;
    }
    // A pixel at a time: opaque ones copied, translucent ones blended.
    auto putPixels = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            const BgraPixel c = src[x];
            if (c.alpha == 255) {
                if (!(dst[x] == c)) {
                    changed.add(x, x + 1);
                }
                dst[x] = c;
            } else if (c.alpha != 0) {
                BgraPixel mixed = dst[x];
                raster::PixelBlender(c, dmLinearBlend).blend(mixed);
                // A shown image is opaque whatever it held before.
                mixed.alpha = 255;
                if (!(mixed == dst[x])) {
                    dst[x] = mixed;
                    changed.add(x, x + 1);
                }
            }
        }
    };
    // Blocks of two-pixel words: whether all are opaque and whether any differs, in one loop
    // the compiler vectorises.
    constexpr int kBlock = 32;
    constexpr std::uint64_t kAlphas = 0xFF000000FF000000ULL;
    int x = 0;
    for (; x + kBlock <= n; x += kBlock) {
        std::uint64_t alphas = kAlphas;
        std::uint64_t diff = 0;
        for (int i = 0; i < kBlock; i += 2) {
            std::uint64_t s;
            std::uint64_t d;
            std::memcpy(&s, static_cast<const void*>(src + x + i), sizeof s);
            std::memcpy(&d, static_cast<const void*>(dst + x + i), sizeof d);
            alphas &= s;
            diff |= s ^ d;
        }
        if (alphas != kAlphas) {
            putPixels(x, x + kBlock);
        } else if (diff != 0) {
            std::memcpy(static_cast<void*>(dst + x), src + x, bytes(kBlock));
            changed.add(x, x + kBlock);
        }
    }
    putPixels(x, n);
}

// The canvas at the image's size; returns whether it was made anew.
bool sizeCanvas(ImageControl& image) {
    if (image.canvas.width() != image.width || image.canvas.height() != image.height) {
        image.canvas.recreate(image.width, image.height, BGRA(0, 0, 0));
        return true;
    }
    return false;
}

// The rectangles of area onto the canvas, clipped to the canvas and the bitmap.
void putArea(ImageControl& image, const BgraBitmap& bmp, std::span<const PixelRect> area,
             bool changed) {
    const int w = std::min(image.canvas.width(), bmp.width());
    const int h = std::min(image.canvas.height(), bmp.height());
    // Where the spans changed.
    ChangedArea changes;
    for (const PixelRect& r : area) {
        const int left = std::clamp(r.left, 0, w);
        const int right = std::clamp(r.right, 0, w);
        const int top = std::clamp(r.top, 0, h);
        const int bottom = std::clamp(r.bottom, 0, h);
        for (int y = top; left < right && y < bottom; ++y) {
            RowChanges row(changes, y, left);
            putSpan(image.canvas.scanline(y) + left, bmp.scanline(y) + left, right - left, row);
        }
    }
    if (changed) {
        // Made anew: every pixel is new.
        canvasChanged(image);
    } else if (!changes.empty()) {
        ++image.generation;
        image.lastChange = changes;
    }
}

}  // namespace

void canvasChanged(ImageControl& image) {
    ++image.generation;
    image.lastChange = ChangedArea({0, 0, image.canvas.width(), image.canvas.height()});
}

void drawOnImage(ImageControl& image, const BgraBitmap& bmp) {
    const bool made = sizeCanvas(image);
    const PixelRect whole{0, 0, bmp.width(), bmp.height()};
    putArea(image, bmp, {&whole, 1}, made);
}

void drawOnImage(ImageControl& image, const BgraBitmap& bmp, std::span<const PixelRect> area) {
    if (sizeCanvas(image)) {
        const PixelRect whole{0, 0, bmp.width(), bmp.height()};
        putArea(image, bmp, {&whole, 1}, true);
        return;
    }
    putArea(image, bmp, area, false);
}

}  // namespace hueloupe
