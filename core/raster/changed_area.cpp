/*
 * Gathers changed row spans into a short list of rectangles, weighing each merge by the area of
 * the common bounds less both areas. addSpan grows the cheapest rectangle or appends one, then has
 * joinClosestPair bring an overfull list back to its limit. Rectangles grow but are not split, so
 * they may overlap.
 */
#include "core/raster/changed_area.h"

#include <algorithm>
#include <limits>

namespace hueloupe {

namespace {

std::int64_t area(const PixelRect& r) {
    return static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
}

PixelRect boundsOf(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The pixels the common bounds of a and b hold beyond those of a and b (fewer when they overlap).
std::int64_t takenIn(const PixelRect& a, const PixelRect& b) {
    // Columns 0..9 of row 0 and of row 3 give 40 - 10 - 10 = 20; a span already inside a rectangle
    // gives minus its length.
    return area(boundsOf(a, b)) - area(a) - area(b);
}

}  // namespace

void ChangedArea::addSpan(int y, int from, int to) {
    if (from >= to) {
        return;
    }
    const PixelRect span{from, y, to, y + 1};
    std::size_t best = count_;
    // With the strict comparison below, a cost of exactly kJoinSlack still joins, and a tie keeps
    // the earlier rectangle.
    std::int64_t least = kJoinSlack + 1;
    for (std::size_t i = 0; i < count_; ++i) {
        const std::int64_t extra = takenIn(rects_[i], span);
        if (extra < least) {
            least = extra;
            best = i;
        }
    }
    if (best < count_) {
        rects_[best] = boundsOf(rects_[best], span);
        return;
    }
    // count_ is at most kMaxRects on entry, so this write reaches no further than the spare slot.
    rects_[count_++] = span;
    if (count_ > kMaxRects) {
        joinClosestPair();
    }
}

void ChangedArea::joinClosestPair() {
    std::size_t first = 0;
    std::size_t second = 1;
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < count_; ++i) {
        for (std::size_t j = i + 1; j < count_; ++j) {
            const std::int64_t extra = takenIn(rects_[i], rects_[j]);
            if (extra < least) {
                least = extra;
                first = i;
                second = j;
            }
        }
    }
    rects_[first] = boundsOf(rects_[first], rects_[second]);
    // The last rectangle fills the gap; second is above first, so the joined bounds are not
    // overwritten.
    rects_[second] = rects_[--count_];
}

}  // namespace hueloupe
