// The pixel set of a one-pixel line (Bresenham) and its clipping to a bitmap.
//
// A line from (x1, y1) to (x2, y2) steps one pixel at a time along its major axis (x when
// |dx| >= |dy|, else y), from the end with the smaller major coordinate, whichever end was
// given first. At major step t (0..n, n = |d major|) the minor offset from that end is
// floor((2 * |d minor| * t + n) / (2 * n)), i.e. the exact line rounded to the nearest pixel
// with halves moving away from the starting end. Consequences callers rely on:
//   - both end pixels belong to the set, and every pixel is visited once;
//   - swapping the two ends gives the same pixel set;
//   - a line whose ends coincide is that single pixel;
//   - without drawLastPixel, only the pixel (x2, y2) is left out.
// Clipping computes the visible stretch of steps directly (64/128-bit arithmetic), so a line
// from far outside costs only its visible pixels and keeps exactly the pixels it would have had.
#pragma once

#include <cstdint>

namespace hueloupe::raster {

// The visible stretch of a line, ready to walk.
struct LineWalk {
    bool steep = false;          // the major axis is y
    int major = 0;               // major coordinate of the first visible pixel
    int minor = 0;               // minor coordinate of that pixel
    int minorStep = 1;           // +1 or -1
    int count = 0;               // visible pixels (0: nothing to draw)
    std::int64_t remainder = 0;  // Bresenham remainder at the first visible pixel
    std::int64_t rise2 = 0;      // 2 * |d minor|
    std::int64_t run2 = 1;       // 2 * |d major| (1 for a single point)

    // Calls plot(x, y) for each visible pixel in order of increasing major coordinate.
    template <class Plot>
    void walk(Plot&& plot) const {
        int a = major;
        int b = minor;
        std::int64_t rem = remainder;
        for (int i = 0; i < count; ++i) {
            if (steep) {
                plot(b, a);
            } else {
                plot(a, b);
            }
            ++a;
            rem += rise2;
            if (rem >= run2) {
                rem -= run2;
                b += minorStep;
            }
        }
    }
};

// The visible part of the line in a width x height bitmap.
LineWalk clipLine(int x1, int y1, int x2, int y2, bool drawLastPixel, int width, int height);
// The part of the line inside columns left..right-1 and rows top..bottom-1: the same pixels as
// the whole line has there.
LineWalk clipLine(int x1, int y1, int x2, int y2, bool drawLastPixel, int left, int top, int right,
                  int bottom);

}  // namespace hueloupe::raster
