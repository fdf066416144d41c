// The level scale: every colour quantity is drawn on a 0..255 level scale, and a view with F
// rows per level draws level v on row Trunc((258 - v) * F). Row 0 thus shows level 258, a
// little headroom above white, and level 0 lies 258 * F rows down.
#pragma once

#include "core/raster/pixel_rounding.h"

namespace hueloupe {

// The levels a scale spans from its top row down to level 0.
inline constexpr int kLevelSpan = 258;

// Row of level v (0..255 or any real value on that scale) in a view of scale rowsPerLevel.
inline int levelRow(double v, double rowsPerLevel) {
    return truncPixel((kLevelSpan - v) * rowsPerLevel);
}

// Hue in degrees on the level scale.
inline double hueLevel(double degrees) {
    return degrees / 360.0 * 255.0;
}

// Saturation in percent on the level scale.
inline double saturationLevel(double percent) {
    return percent * 255.0 / 100.0;
}

}  // namespace hueloupe
