// Helpers for the drawing-surface tests: which pixels an operation changed, as a set.
#pragma once

#include <set>
#include <utility>

#include "core/raster/bgra_bitmap.h"

namespace hueloupe::rastertest {

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

inline constexpr BgraPixel kBlack = BGRA(0, 0, 0, 255);
inline constexpr BgraPixel kWhite = BGRA(255, 255, 255, 255);

// Every pixel that differs from the background.
inline PixelSet changed(const BgraBitmap& bmp, BgraPixel background = kBlack) {
    PixelSet set;
    for (int y = 0; y < bmp.height(); ++y) {
        for (int x = 0; x < bmp.width(); ++x) {
            if (!(bmp.getPixel(x, y) == background)) {
                set.emplace(x, y);
            }
        }
    }
    return set;
}

// The pixels of the half-open rectangle [x0, x1) x [y0, y1).
inline PixelSet area(int x0, int y0, int x1, int y1) {
    PixelSet set;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            set.emplace(x, y);
        }
    }
    return set;
}

}  // namespace hueloupe::rastertest
