// Rectangles of a kept picture captured exactly as asked, that no change of the screen touched
// since: beside the grid of fresh tiles, they let a capture read a large rectangle without
// rounding it out to whole tiles (a diagonal line's footprint would nearly double) and still
// read it from the kept picture on the next pass. A change cuts the rectangles around it.
#pragma once

#include <cstddef>

#include "core/sampling/screen_rect.h"

namespace hueloupe {

class FreshParts {
public:
    // At most this many rectangles are kept; the oldest go first (then read afresh).
    static constexpr std::size_t kMaxParts = 256;

    void clear() { parts_.clear(); }
    // r was captured as it is now on the screen.
    void add(const ScreenRect& r);
    // The screen changed under r: what the rectangles hold of it is stale.
    void forget(const ScreenRect& r);
    // The pixels of r that no fresh rectangle holds (none, r itself, or pieces of it).
    ScreenRegion outside(const ScreenRect& r) const;
    const ScreenRegion& parts() const { return parts_; }

private:
    void keepToTheLimit();

    ScreenRegion parts_;
};

// The pixels both rectangles hold (empty when they do not meet).
ScreenRect intersection(const ScreenRect& a, const ScreenRect& b);

}  // namespace hueloupe
