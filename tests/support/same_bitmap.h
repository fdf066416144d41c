// Whether two bitmaps are the same picture: size and every pixel.
#pragma once

#include "core/raster/bgra_bitmap.h"

namespace hueloupe::test {

inline bool sameBitmap(const BgraBitmap& a, const BgraBitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!(a.getPixel(x, y) == b.getPixel(x, y))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace hueloupe::test
