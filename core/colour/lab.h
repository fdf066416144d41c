// CIE L*a*b* coordinates of a colour (D65 white, 2 degree observer), as the colour record's
// conversion computes them.
#pragma once

#include "core/colour/rgb8.h"

namespace hueloupe {

struct Lab {
    double l = 0;  // L*, 0..100
    double a = 0;  // a*
    double b = 0;  // b*
};

// L*a*b* of an 8-bit colour by the colour record's sRGB conversion (whatever model is shown).
Lab labOf(Rgb8 colour);

}  // namespace hueloupe
