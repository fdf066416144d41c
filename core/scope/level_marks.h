// What the sample bar view and the level strip draw alike: the colours of the quantities, the
// whole levels the bars stand on and the averaging-set markers.
#pragma once

#include "core/raster/bgra_bitmap.h"
#include "core/raster/level_scale.h"

namespace hueloupe {

struct AveragingSet;
struct SampleBarChecks;

namespace level_marks {

// Quantity colours of the two views (the line plot uses the trace colours instead, where hue and
// saturation swap magenta and yellow).
inline constexpr BgraPixel kWhite = BGRA(255, 255, 255);
inline constexpr BgraPixel kRed = BGRA(255, 32, 32);
inline constexpr BgraPixel kGreen = BGRA(0, 255, 0);
inline constexpr BgraPixel kBlue = BGRA(64, 150, 255);
inline constexpr BgraPixel kYellow = BGRA(255, 255, 0);
inline constexpr BgraPixel kMagenta = BGRA(255, 0, 255);

inline constexpr BgraPixel kScaleLine = BGRA(128, 64, 0);
inline constexpr BgraPixel kBracket = BGRA(255, 128, 0);

constexpr BgraPixel withAlpha(BgraPixel c, int alpha) {
    return BGRA(c.red, c.green, c.blue, alpha);
}

// The bars stand on whole levels: hue and saturation levels are truncated first.
inline int wholeHueLevel(double degrees) {
    return truncPixel(hueLevel(degrees));
}
inline int wholeSaturationLevel(double percent) {
    return truncPixel(saturationLevel(percent));
}

// The averaging-set markers of patch I: bars 2 * halfHeight rows high around each level of the
// shown quantities, alpha 128, from column x to x2; additions > 0 is tested by the callers.
void drawAveragingMarkers(BgraBitmap& bmp, const AveragingSet& averaging, SampleBarChecks shown,
                          int i, int x, int x2, double rowsPerLevel, int halfHeight);

}  // namespace level_marks

}  // namespace hueloupe
