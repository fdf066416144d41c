// Geometry shared by every drawing of the line plot: its design rows, the colour area, the line
// map from screen to plot and the near-grey test. Levels map to rows as in every view
// (core/raster/level_scale.h).
#pragma once

#include <cstdlib>

#include "core/layout/main_window_layout.h"
#include "core/raster/bgra_bitmap.h"
#include "core/raster/level_scale.h"

namespace hueloupe::plot {

// The plot's height spans its stored height's 280 design rows: levelScale = plot height / 280.
inline constexpr double kPlotDesignRows = kPlotDesignHeight;

// The colour area under the curves starts at design row 262, just below level 0 (row 258).
inline constexpr int kColourAreaTop = 262;

// The coarse grid's colour, which the level scale's labels share.
inline constexpr BgraPixel kCoarseGridColour = BGRA(64, 64, 64, 255);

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
