#include "core/colour/lab.h"

#include "core/colour/color_space.h"

namespace hueloupe {

Lab labOf(Rgb8 colour) {
    ColourReading cs;
    cs.red = colour.r;
    cs.green = colour.g;
    cs.blue = colour.b;
    // Not the saturation model's conversion: that one overwrites a* and b* with the
    // saturation vector.
    cs.rgbToLch();
    return {cs.labL, cs.labA, cs.labB};
}

}  // namespace hueloupe
