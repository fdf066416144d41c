// What the next sampling pass reads, derived from the same state the pass reads it from.
#include "core/sampling/pass_footprint.h"

#include <algorithm>
#include <cmath>

namespace hueloupe {

namespace {

// A capture request costs about as much as copying this many pixels.
constexpr long long kRequestCostPixels = 4096;
constexpr int kSegmentPiece = 128;
constexpr int kMagnifierCells = 20;

bool validIndex(int i) {
    return i >= 0 && i <= kMaxPointIndex;
}

struct Positions {
    const Points& points;
    int pointerX;
    int pointerY;

    // The pass puts the pointer (or -100, -100 when not strictly inside) into entry 0.
    int x(int i) const { return i == 0 ? pointerX : points.x[static_cast<std::size_t>(i)]; }
    int y(int i) const { return i == 0 ? pointerY : points.y[static_cast<std::size_t>(i)]; }
};

// Clips the segment to the screen with a margin (Liang-Barsky); false when it misses it. Points
// may lie far off the screen, and only the pixels on it are read.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, int width, int height) {
    constexpr double kMargin = 2;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + kMargin, width - 1 + kMargin - x1, y1 + kMargin,
                         height - 1 + kMargin - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) {
        return false;
    }
    const double ax = x1 + t0 * dx;
    const double ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

}  // namespace

ScreenRegion segmentTiles(double x1, double y1, double x2, double y2, int piece) {
    ScreenRegion tiles;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / std::max(piece, 1))));
    for (int k = 0; k < pieces; ++k) {
        const double t0 = static_cast<double>(k) / pieces;
        const double t1 = static_cast<double>(k + 1) / pieces;
        const double ax = x1 + dx * t0;
        const double ay = y1 + dy * t0;
        const double bx = x1 + dx * t1;
        const double by = y1 + dy * t1;
        // A pixel one step beyond each side covers rounding of the walk's positions.
        tiles.push_back(rectBetween(static_cast<int>(std::floor(std::min(ax, bx))) - 1,
                                    static_cast<int>(std::floor(std::min(ay, by))) - 1,
                                    static_cast<int>(std::ceil(std::max(ax, bx))) + 1,
                                    static_cast<int>(std::ceil(std::max(ay, by))) + 1));
    }
    return tiles;
}

ScreenRegion passFootprint(const FootprintInputs& in, int pointerX, int pointerY, int width,
                           int height) {
    const Points& p = in.points;
    const bool inside = pointerX > 0 && pointerX < width && pointerY > 0 && pointerY < height;
    const Positions at{p, inside ? pointerX : -100, inside ? pointerY : -100};
    const PatchGeometry& g = in.geometry;
    ScreenRegion region;

    // The measured patches (the pointer is entry 0).
    const int last = std::min(p.count, kMaxPointIndex);
    for (int i = 0; i <= last; ++i) {
        region.push_back(g.readRect(at.x(i), at.y(i)));
    }
    const int selected = p.selected;
    if (validIndex(selected)) {
        // The selected patch's samples, also past count.
        region.push_back(g.readRect(at.x(selected), at.y(selected)));
        if (in.magnifierShows == MagnifierShows::Pixels) {
            const int mx = at.x(selected) - kMagnifierCells / 2;
            const int my = at.y(selected) - kMagnifierCells / 2;
            region.push_back(ScreenRect{mx, my, kMagnifierCells, kMagnifierCells});
        }
    }
    // The line plot's pointer sample.
    region.push_back(ScreenRect{at.x(0), at.y(0), 1, 1});
    // The line plot's walk along its segment.
    if (p.lineStart != p.lineEnd && p.count > 0 && in.lineMode) {
        const int a = validIndex(p.lineStart) ? p.lineStart : 0;
        const int b = validIndex(p.lineEnd) ? p.lineEnd : 0;
        double x1 = at.x(a);
        double y1 = at.y(a);
        double x2 = at.x(b);
        double y2 = at.y(b);
        if (clipSegment(x1, y1, x2, y2, width, height)) {
            const ScreenRegion tiles = segmentTiles(x1, y1, x2, y2, kSegmentPiece);
            region.insert(region.end(), tiles.begin(), tiles.end());
        }
    }

    for (ScreenRect& r : region) {
        r = clippedToScreen(r, width, height);
    }
    return mergeRects(std::move(region), kRequestCostPixels);
}

}  // namespace hueloupe
