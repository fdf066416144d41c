// Rectangles of screen pixels: what a pass reads, what the screen says changed, what a source
// captures. Merging keeps the number of capture requests small without copying much more.
#pragma once

#include <cstdint>
#include <vector>

namespace hueloupe {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }    // exclusive
    int bottom() const { return y + height; }  // exclusive
    long long area() const { return empty() ? 0 : static_cast<long long>(width) * height; }
    bool contains(int px, int py) const {
        return px >= x && px < right() && py >= y && py < bottom();
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

using ScreenRegion = std::vector<ScreenRect>;

// The rectangle spanning the inclusive corners (x0, y0) and (x1, y1), in either order.
ScreenRect rectBetween(int x0, int y0, int x1, int y1);
// The part of r on a screen of width x height pixels (empty when none is).
ScreenRect clippedToScreen(const ScreenRect& r, int width, int height);
// The smallest rectangle holding both (an empty one counts as nothing).
ScreenRect boundingRect(const ScreenRect& a, const ScreenRect& b);
bool intersects(const ScreenRect& a, const ScreenRect& b);
bool intersectsAny(const ScreenRegion& a, const ScreenRegion& b);
long long totalArea(const ScreenRegion& region);
// The pixels of the region that lie in none of the holes, as rectangles (each rectangle cut
// around each hole into at most four).
ScreenRegion outsideOf(const ScreenRegion& region, const ScreenRegion& holes);

// Joins rectangles whose bounding rectangle costs at most `slackPixels` more pixels than the
// two apart (overlapping or close ones), in a few sweeps over them sorted by left edge (each
// rectangle is compared with those starting near its right edge only). One capture request
// costs about as much as copying a few thousand pixels, so fewer, slightly larger rectangles
// win. Every pixel of the input stays covered; empty rectangles are dropped.
ScreenRegion mergeRects(ScreenRegion rects, long long slackPixels);

// A digest of the rectangles in order, to notice that a region changed.
std::uint64_t regionDigest(const ScreenRegion& region);

}  // namespace hueloupe
