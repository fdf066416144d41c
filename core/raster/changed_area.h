// Where a picture changed: a few rectangles round the changed pixels. A view repaints only them:
// a line plot whose curve moves from one level to another repaints two thin bands of rows, not
// every row between them. Every rectangle of a repaint is a request of its own to the X server,
// so a rectangle takes in a few unchanged pixels rather than start another, and there are at most
// kMaxRects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

class ChangedArea {
public:
    static constexpr std::size_t kMaxRects = 8;
    // The unchanged pixels a rectangle may take in to hold a span rather than start another.
    static constexpr std::int64_t kJoinSlack = 512;

    ChangedArea() = default;
    // One rectangle (none when it is empty).
    explicit ChangedArea(const PixelRect& r) {
        if (!r.empty()) {
            rects_[0] = r;
            count_ = 1;
        }
    }

    // Adds pixels from..to-1 of row y. The span grows the rectangle whose bounds with it take in
    // the fewest pixels neither holds, when those are at most kJoinSlack; else it starts a
    // rectangle of its own. Past kMaxRects the two rectangles whose common bounds take in the
    // fewest such pixels are joined into those bounds.
    void addSpan(int y, int from, int to);

    bool empty() const { return count_ == 0; }
    std::span<const PixelRect> rects() const { return {rects_.data(), count_}; }

private:
    void joinClosestPair();

    // One more than kMaxRects: the place a new rectangle is put before a pair is joined.
    std::array<PixelRect, kMaxRects + 1> rects_{};
    std::size_t count_ = 0;
};

}  // namespace hueloupe
