// The patch of a measuring point: with Z = the magnifier's zoom a patch has 20 / Z pixels per
// side. Sample column J (row K likewise) reads the screen column Trunc(px - 10 / Z + J), the sum
// formed in floating point and truncated toward zero, so for Z = 4 at px = 1 the columns are -1,
// 0, 0, 1, 2. A sample outside the capture counts as black and is still counted in
// N = (400 / Z) / Z.
//
// The one-pixel patch (Z = kOnePixelZoom, 20) has one sample, N = 1, read at the point itself:
// the offset 10 / Z would put it half a pixel to the upper left, which truncates to the pixel
// left of and above the point.
#pragma once

#include "core/sampling/screen_rect.h"

namespace hueloupe {

struct PatchGeometry {
    int zoom = 10;       // Z, at least 1
    double half = 1.0;   // 10 / Z, the offset of the first sample from the point
    int last = 1;        // Trunc(20 / Z - 1), the last sample column and row
    double count = 4.0;  // N = (400 / Z) / Z, the divisor of the patch means

    // Samples per side.
    int side() const { return last + 1; }
    // The screen column (or row) of sample J around point coordinate p; J = side() is the
    // diagonal neighbours' edge.
    int at(int p, int j) const { return static_cast<int>(p - half + j); }
    // Every pixel the patch around (px, py) reads: its samples and the neighbours' edge.
    ScreenRect readRect(int px, int py) const {
        return rectBetween(at(px, 0), at(py, 0), at(px, side()), at(py, side()));
    }
};

// The zoom is 1, 2, 4, 10 or kOnePixelZoom; a value below 1 (never set by the program) is read
// as 1 so the geometry stays finite.
PatchGeometry patchGeometry(int zoomSetting);

}  // namespace hueloupe
