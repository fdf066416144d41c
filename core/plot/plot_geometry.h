// Geometry shared by every drawing of the line plot: the level row, the level scales of hue
// and saturation, the line map from screen to plot and the near-grey test.
#pragma once

#include <cmath>
#include <cstdlib>

namespace hueloupe::plot {

// Coordinates beyond this lie far outside any bitmap; the drawing surface clips them.
inline constexpr double kFarOutside = 1.0e6;

// Trunc toward zero of a pixel coordinate. Values beyond +-kFarOutside (a runaway polynomial,
// a division by a tiny length) and NaN are pinned far outside, never converted with overflow.
inline int truncPixel(double v) {
    if (!(v > -kFarOutside)) {
        return static_cast<int>(-kFarOutside);
    }
    if (v > kFarOutside) {
        return static_cast<int>(kFarOutside);
    }
    return static_cast<int>(v);
}

// Round to nearest with halves to even, with the same pinning as truncPixel.
inline int roundPixel(double v) {
    return truncPixel(std::nearbyint(v));
}

// Row of level v (0..255 or any real value on that scale) in a plot of scale rowsPerLevel.
inline int levelRow(double v, double rowsPerLevel) {
    return truncPixel((258.0 - v) * rowsPerLevel);
}

// Hue in degrees on the 0..255 level scale.
inline double hueLevel(double degrees) {
    return degrees / 360.0 * 255.0;
}

// Saturation in percent on the 0..255 level scale.
inline double satLevel(double percent) {
    return percent * 255.0 / 100.0;
}

// A sample whose red differs from green and from blue by less than 2 levels is drawn as grey.
inline bool nearGrey(int red, int green, int blue) {
    return std::abs(red - green) < 2 && std::abs(red - blue) < 2;
}

struct PlotPoint {
    int x = 0;
    int y = 0;
};

// The line map: screen point (x, y) of a sw x sh picture on a plot iw x ih,
// (Trunc(x * iw / sw), Trunc(y * ih / sh)). Without a picture the point lies far outside.
inline PlotPoint mapToPlot(double x, double y, int iw, int ih, int sw, int sh) {
    if (sw <= 0 || sh <= 0) {
        return {static_cast<int>(-kFarOutside), static_cast<int>(-kFarOutside)};
    }
    return {truncPixel(x * iw / sw), truncPixel(y * ih / sh)};
}

}  // namespace hueloupe::plot
