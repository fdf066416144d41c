// Bresenham stepping with exact clipping: the visible range of steps is found by bisection on
// the (monotone) minor offset, so no step outside the bitmap is ever walked.
#include "core/raster/line_raster.h"

#include <algorithm>
#include <utility>

namespace hueloupe::raster {

namespace {

// Products of two 33-bit differences need more than 64 bits.
__extension__ using Int128 = __int128;

struct Offset {
    std::int64_t steps;      // minor offset from the starting end
    std::int64_t remainder;  // what is left over, 0..run2-1
};

// Minor offset at major step t: floor((rise2 * t + run2 / 2) / run2).
Offset offsetAt(std::int64_t t, std::int64_t rise2, std::int64_t run2) {
    const Int128 num = static_cast<Int128>(rise2) * t + run2 / 2;
    return {static_cast<std::int64_t>(num / run2), static_cast<std::int64_t>(num % run2)};
}

// Smallest t in [lo, hi] with offsetAt(t) >= target, or hi + 1 when there is none.
std::int64_t firstStepReaching(std::int64_t lo, std::int64_t hi, std::int64_t target,
                               std::int64_t rise2, std::int64_t run2) {
    std::int64_t first = lo;
    std::int64_t last = hi + 1;
    while (first < last) {
        const std::int64_t mid = first + (last - first) / 2;
        if (offsetAt(mid, rise2, run2).steps >= target) {
            last = mid;
        } else {
            first = mid + 1;
        }
    }
    return first;
}

}  // namespace

LineWalk clipLine(int x1, int y1, int x2, int y2, bool drawLastPixel, int width, int height) {
    return clipLine(x1, y1, x2, y2, drawLastPixel, 0, 0, width, height);
}

LineWalk clipLineOutside(int x1, int y1, int x2, int y2, bool drawLastPixel, int left, int top,
                         int right, int bottom) {
    LineWalk walk;
    const std::int64_t width = static_cast<std::int64_t>(right) - left;
    const std::int64_t height = static_cast<std::int64_t>(bottom) - top;
    if (width <= 0 || height <= 0) {
        return walk;
    }
    const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
    const std::int64_t dy = static_cast<std::int64_t>(y2) - y1;
    walk.steep = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);

    // Major/minor coordinates of the two ends relative to the clip's corner, the starting end
    // first: the pixel set does not change when both ends move by the same amount.
    const std::int64_t majorOrigin = walk.steep ? top : left;
    const std::int64_t minorOrigin = walk.steep ? left : top;
    const LineSteps steps = orderSteps(
        walk, (walk.steep ? y1 : x1) - majorOrigin, (walk.steep ? x1 : y1) - minorOrigin,
        (walk.steep ? y2 : x2) - majorOrigin, (walk.steep ? x2 : y2) - minorOrigin, drawLastPixel);
    const std::int64_t a0 = steps.a0;
    const std::int64_t b0 = steps.b0;
    std::int64_t tFirst = steps.first;
    std::int64_t tLast = steps.last;
    // Major axis inside the bitmap.
    const std::int64_t majorSize = walk.steep ? height : width;
    const std::int64_t minorSize = walk.steep ? width : height;
    tFirst = std::max(tFirst, -a0);
    tLast = std::min(tLast, majorSize - 1 - a0);
    if (tFirst > tLast) {
        return walk;
    }
    // Minor axis inside the bitmap: an interval of offsets, hence of steps.
    const std::int64_t offLo = walk.minorStep > 0 ? -b0 : b0 - (minorSize - 1);
    const std::int64_t offHi = walk.minorStep > 0 ? minorSize - 1 - b0 : b0;
    tFirst = firstStepReaching(tFirst, tLast, offLo, walk.rise2, walk.run2);
    tLast = firstStepReaching(tFirst, tLast, offHi + 1, walk.rise2, walk.run2) - 1;
    if (tFirst > tLast) {
        return walk;
    }

    const Offset start = offsetAt(tFirst, walk.rise2, walk.run2);
    walk.major = static_cast<int>(majorOrigin + a0 + tFirst);
    walk.minor = static_cast<int>(minorOrigin + b0 + walk.minorStep * start.steps);
    walk.remainder = start.remainder;
    walk.count = static_cast<int>(tLast - tFirst + 1);
    return walk;
}

}  // namespace hueloupe::raster
