// Rectangle arithmetic for capture regions.
#include "core/sampling/screen_rect.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace hueloupe {

ScreenRect rectBetween(int x0, int y0, int x1, int y1) {
    const int left = std::min(x0, x1);
    const int top = std::min(y0, y1);
    return ScreenRect{left, top, std::max(x0, x1) - left + 1, std::max(y0, y1) - top + 1};
}

ScreenRect clippedToScreen(const ScreenRect& r, int width, int height) {
    const int left = std::max(r.x, 0);
    const int top = std::max(r.y, 0);
    const int right = std::min(r.right(), width);
    const int bottom = std::min(r.bottom(), height);
    if (right <= left || bottom <= top) {
        return {};
    }
    return ScreenRect{left, top, right - left, bottom - top};
}

ScreenRect boundingRect(const ScreenRect& a, const ScreenRect& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return ScreenRect{left, top, std::max(a.right(), b.right()) - left,
                      std::max(a.bottom(), b.bottom()) - top};
}

bool intersects(const ScreenRect& a, const ScreenRect& b) {
    return !a.empty() && !b.empty() && a.x < b.right() && b.x < a.right() && a.y < b.bottom() &&
           b.y < a.bottom();
}

bool intersectsAny(const ScreenRegion& a, const ScreenRegion& b) {
    for (const ScreenRect& r : a) {
        for (const ScreenRect& s : b) {
            if (intersects(r, s)) {
                return true;
            }
        }
    }
    return false;
}

long long totalArea(const ScreenRegion& region) {
    long long sum = 0;
    for (const ScreenRect& r : region) {
        sum += r.area();
    }
    return sum;
}

ScreenRegion outsideOf(const ScreenRegion& region, const ScreenRegion& holes) {
    ScreenRegion pieces;
    for (const ScreenRect& r : region) {
        if (!r.empty()) {
            pieces.push_back(r);
        }
    }
    for (const ScreenRect& hole : holes) {
        ScreenRegion cut;
        for (const ScreenRect& r : pieces) {
            if (!intersects(r, hole)) {
                cut.push_back(r);
                continue;
            }
            // The bands above and below the hole, then the parts left and right of it.
            const int top = std::max(r.y, hole.y);
            const int bottom = std::min(r.bottom(), hole.bottom());
            const ScreenRect parts[] = {
                {r.x, r.y, r.width, top - r.y},
                {r.x, bottom, r.width, r.bottom() - bottom},
                {r.x, top, hole.x - r.x, bottom - top},
                {hole.right(), top, r.right() - hole.right(), bottom - top},
            };
            for (const ScreenRect& part : parts) {
                if (!part.empty()) {
                    cut.push_back(part);
                }
            }
        }
        pieces = std::move(cut);
    }
    return pieces;
}

ScreenRegion mergeRects(ScreenRegion rects, long long slackPixels) {
    std::erase_if(rects, [](const ScreenRect& r) { return r.empty(); });
    // Sorted by left edge, a rectangle only meets the few that start near its right edge: one
    // lying a gap g to the right of a rectangle of height h costs at least g * h more pixels
    // when joined. Joining keeps the order (the joined rectangle keeps the left edge of the
    // first), so a few sweeps settle it; an unfinished one leaves a valid cover.
    std::sort(rects.begin(), rects.end(),
              [](const ScreenRect& a, const ScreenRect& b) { return a.x < b.x; });
    constexpr int kMaxSweeps = 4;
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        bool merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            std::size_t j = i + 1;
            while (j < rects.size()) {
                const long long gap = rects[j].x - rects[i].right();
                if (gap > 0 && gap * rects[i].height > slackPixels) {
                    break;  // and every later one starts further right
                }
                const ScreenRect both = boundingRect(rects[i], rects[j]);
                if (both.area() <= rects[i].area() + rects[j].area() + slackPixels) {
                    rects[i] = both;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    j = i + 1;  // the grown rectangle may now reach ones it passed
                } else {
                    ++j;
                }
            }
        }
        if (!merged) {
            break;
        }
    }
    return rects;
}

std::uint64_t regionDigest(const ScreenRegion& region) {
    // FNV-1a over the coordinates.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) {
            h ^= u & 0xFFu;
            h *= 1099511628211ull;
            u >>= 8;
        }
    };
    mix(static_cast<int>(region.size()));
    for (const ScreenRect& r : region) {
        mix(r.x);
        mix(r.y);
        mix(r.width);
        mix(r.height);
    }
    return h;
}

}  // namespace hueloupe
