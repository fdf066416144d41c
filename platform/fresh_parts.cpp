/*
 * Keeps a bounded list of rectangles, oldest first: add appends to it, forget cuts changed areas
 * out of it, and outside subtracts it from a request, leaving what must be captured anew.
 */
#include "platform/fresh_parts.h"

#include <algorithm>

namespace hueloupe {

ScreenRect intersection(const ScreenRect& a, const ScreenRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    // Rectangles that only share an edge do not meet: x 0 to 10 and x 10 to 15 give left 10 and
    // right 10.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

void FreshParts::add(const ScreenRect& r) {
    if (!r.empty()) {
        parts_.push_back(r);
        keepToTheLimit();
    }
}

void FreshParts::forget(const ScreenRect& r) {
    const bool touches = std::any_of(parts_.begin(), parts_.end(),
                                     [&](const ScreenRect& part) { return intersects(part, r); });
    if (touches) {
        parts_ = outsideOf(parts_, {r});
        keepToTheLimit();
    }
}

ScreenRegion FreshParts::outside(const ScreenRect& r) const {
    if (r.empty()) {
        return {};
    }
    ScreenRegion holes;
    for (const ScreenRect& part : parts_) {
        // One part covering r whole settles it without cutting.
        if (intersection(part, r) == r) {
            return {};
        }
        if (intersects(part, r)) {
            holes.push_back(part);
        }
    }
    return holes.empty() ? ScreenRegion{r} : outsideOf({r}, holes);
}

void FreshParts::keepToTheLimit() {
    if (parts_.size() > kMaxParts) {
        // Forgetting can also overshoot the limit, since a cut may split one rectangle into
        // several.
        parts_.erase(parts_.begin(),
                     parts_.begin() + static_cast<std::ptrdiff_t>(parts_.size() - kMaxParts));
    }
}

}  // namespace hueloupe
