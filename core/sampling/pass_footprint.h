// The pixels a sampling pass reads, known before it runs: the patch of every measuring point
// (the pointer's included), the selected patch (also past the points), the magnifier's grid and
// the line plot's walk along its segment. Capturing only these and skipping passes whose pixels did
// not change depend on this being complete; the equality tests check it on the real pass.
#pragma once

#include "core/model/measuring_state.h"
#include "core/sampling/magnifier_view.h"
#include "core/sampling/patch_geometry.h"
#include "core/sampling/screen_rect.h"

namespace hueloupe {

// What decides the pixels a pass reads besides the pointer and the screen size.
struct FootprintInputs {
    // The placed points (entry 0 is replaced by the pointer), the selection and the line's ends.
    const Points& points;
    // The patches' size, from the same helper the measuring uses (patchGeometry).
    PatchGeometry geometry;
    // The magnifier reads its grid of screen pixels only when it shows them.
    MagnifierShows magnifierShows;
    // Only line mode walks the plot's segment.
    bool lineMode;
};

// The region, clipped to a screen of width x height pixels and merged, that the next pass
// reads with the pointer at (pointerX, pointerY) (as runSamplingPass receives it).
ScreenRegion passFootprint(const FootprintInputs& in, int pointerX, int pointerY, int width,
                           int height);

// Rectangles along the segment from (x1, y1) to (x2, y2) that hold every pixel at a rounded
// position on it, in pieces of about `piece` pixels of length (one rectangle around a long
// diagonal would hold a quarter of the screen).
ScreenRegion segmentTiles(double x1, double y1, double x2, double y2, int piece);

}  // namespace hueloupe
