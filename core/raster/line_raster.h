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

#include <algorithm>
#include <cstdint>
#include <utility>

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

// The steps of a line given the major/minor coordinates of its two ends, (a0, b0) the first
// given and (a1, b1) the second: sets the walk's minor step, rise and run, and gives the
// starting end (the smaller major coordinate) and the steps to draw from it; without
// drawLastPixel the step of the second end is left out.
struct LineSteps {
    std::int64_t a0 = 0;  // the starting end
    std::int64_t b0 = 0;
    std::int64_t first = 0;  // steps first..last (none when first > last)
    std::int64_t last = 0;
};

inline LineSteps orderSteps(LineWalk& walk, std::int64_t a0, std::int64_t b0, std::int64_t a1,
                            std::int64_t b1, bool drawLastPixel) {
    const bool lastIsStart = a1 < a0;  // whether the second end is step 0
    if (lastIsStart) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const std::int64_t n = a1 - a0;
    const std::int64_t dMinor = b1 - b0;
    walk.minorStep = dMinor < 0 ? -1 : 1;
    walk.rise2 = 2 * (dMinor < 0 ? -dMinor : dMinor);
    walk.run2 = n > 0 ? 2 * n : 1;
    LineSteps steps{.a0 = a0, .b0 = b0, .first = 0, .last = n};
    if (!drawLastPixel) {
        if (lastIsStart) {
            ++steps.first;
        } else {
            --steps.last;
        }
    }
    return steps;
}

// The visible part of the line in a width x height bitmap.
LineWalk clipLine(int x1, int y1, int x2, int y2, bool drawLastPixel, int width, int height);
// The part of the line inside columns left..right-1 and rows top..bottom-1 when an end lies
// outside them (the exact clipping).
LineWalk clipLineOutside(int x1, int y1, int x2, int y2, bool drawLastPixel, int left, int top,
                         int right, int bottom);

// The whole line, both ends inside the clip: nothing to clip, and the first step's offset
// (step 0 or 1) needs no wide arithmetic. Inline: a plot frame draws some ten thousand lines,
// nearly all of them inside.
inline LineWalk walkInside(int x1, int y1, int x2, int y2, bool drawLastPixel) {
    LineWalk walk;
    const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
    const std::int64_t dy = static_cast<std::int64_t>(y2) - y1;
    walk.steep = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
    const LineSteps steps = orderSteps(walk, walk.steep ? y1 : x1, walk.steep ? x1 : y1,
                                       walk.steep ? y2 : x2, walk.steep ? x2 : y2, drawLastPixel);
    if (steps.first > steps.last) {
        return walk;
    }
    // rise2 <= run2 and the first step is 0 or 1, so num < 2 * run2: the offset is 0 or 1.
    const std::int64_t num = walk.rise2 * steps.first + walk.run2 / 2;
    const bool stepped = num >= walk.run2;
    walk.major = static_cast<int>(steps.a0 + steps.first);
    walk.minor = static_cast<int>(steps.b0 + (stepped ? walk.minorStep : 0));
    walk.remainder = stepped ? num - walk.run2 : num;
    walk.count = static_cast<int>(steps.last - steps.first + 1);
    return walk;
}

// The part of the line inside columns left..right-1 and rows top..bottom-1: the same pixels as
// the whole line has there.
inline LineWalk clipLine(int x1, int y1, int x2, int y2, bool drawLastPixel, int left, int top,
                         int right, int bottom) {
    if (std::min(x1, x2) >= left && std::max(x1, x2) < right && std::min(y1, y2) >= top &&
        std::max(y1, y2) < bottom) {
        return walkInside(x1, y1, x2, y2, drawLastPixel);
    }
    return clipLineOutside(x1, y1, x2, y2, drawLastPixel, left, top, right, bottom);
}

}  // namespace hueloupe::raster
