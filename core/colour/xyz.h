// CIE XYZ of a colour (D65 white, 2 degree observer, Y = 100 for the white).
#pragma once

#include "core/colour/rgb8.h"

namespace hueloupe {

struct Xyz {
    double x = 0;
    double y = 0;
    double z = 0;
};

// XYZ of an 8-bit sRGB colour: the companding of IEC 61966-2-1 (8-bit values through a table
// computed with the same formula), then the sRGB-to-XYZ matrix for D65 (Lindbloom). A negative
// component counts as 0, as in the colour record; components above 255 are not clipped.
Xyz xyzOf(Rgb8 colour);

}  // namespace hueloupe
