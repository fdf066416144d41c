// The pixels a sampling pass reads, known before it runs: the patch of every measuring point
// (the pointer's included), the selected patch (also past the points), the magnifier's grid and
// the line plot's walk along its segment. Capturing only these and skipping passes whose pixels did
// not change depend on this being complete; the equality tests check it on the real pass.
#pragma once

#include "core/sampling/screen_rect.h"

namespace hueloupe {

struct Loupe;

// The region, clipped to a screen of width x height pixels and merged, that the next pass
// reads with the pointer at (pointerX, pointerY) (as runSamplingPass receives it).
ScreenRegion passFootprint(const Loupe& L, int pointerX, int pointerY, int width, int height);

// Rectangles along the segment from (x1, y1) to (x2, y2) that hold every pixel at a rounded
// position on it, in pieces of about `piece` pixels of length (one rectangle around a long
// diagonal would hold a quarter of the screen).
ScreenRegion segmentTiles(double x1, double y1, double x2, double y2, int piece);

}  // namespace hueloupe
