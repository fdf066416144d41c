// Finding the monitor a window is on.
#include "core/model/desktop.h"

#include <algorithm>
#include <limits>

#include "core/model/window_model.h"

namespace hueloupe {

namespace {

// The shared area in pixels, 0 when the two only touch or lie apart. Both extents are tested
// before multiplying, since two negative ones would give a positive product.
long long overlap(const DesktopRect& a, const DesktopRect& b) {
    const long long w = std::min(a.right(), b.right()) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance from a point to the nearest pixel of a rectangle.
long long distanceSquared(const DesktopRect& r, long long x, long long y) {
    // The right edge is exclusive, hence the + 1: with left 0 and width 100, x = 99 gives 0 and x
    // = 100 gives 1. A result of 0 therefore means the point is inside.
    const long long dx = x < r.left ? r.left - x : (x >= r.right() ? x - r.right() + 1 : 0);
    const long long dy = y < r.top ? r.top - y : (y >= r.bottom() ? y - r.bottom() + 1 : 0);
    return dx * dx + dy * dy;
}

}  // namespace

Desktop singleMonitor(int width, int height, int workAreaBottom) {
    const DesktopRect all{0, 0, width, height};
    return Desktop{{Monitor{all, DesktopRect{0, 0, width, workAreaBottom}}}};
}

// The result points into desktop.monitors, so it holds only while that vector lives and is not
// changed.
const Monitor* monitorOf(const Desktop& desktop, const TopLevelWindow& window) {
    if (desktop.monitors.empty()) {
        return nullptr;
    }
    const DesktopRect w{window.left, window.top, window.width, window.height};
    // The centre pixel; a window of no size is its top-left corner.
    const long long cx = w.left + static_cast<long long>(std::max(0, w.width - 1)) / 2;
    // Height 4 gives (4 - 1) / 2 = 1, the upper of the two middle rows.
    const long long cy = w.top + static_cast<long long>(std::max(0, w.height - 1)) / 2;
    const Monitor* best = nullptr;
    for (const Monitor& m : desktop.monitors) {
        // Where monitors share an area, as mirrored ones do, the first listed wins.
        if (distanceSquared(m.geometry, cx, cy) == 0) {
            return &m;
        }
    }
    long long bestOverlap = 0;
    for (const Monitor& m : desktop.monitors) {
        const long long o = overlap(m.geometry, w);
        // Starting from 0 with a strict comparison leaves best null when nothing overlaps, and an
        // equal overlap keeps the earlier monitor.
        if (o > bestOverlap) {
            bestOverlap = o;
            best = &m;
        }
    }
    if (best != nullptr) {
        return best;
    }
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const Monitor& m : desktop.monitors) {
        const long long d = distanceSquared(m.geometry, cx, cy);
        if (d < bestDistance) {
            bestDistance = d;
            best = &m;
        }
    }
    return best;
}

}  // namespace hueloupe
