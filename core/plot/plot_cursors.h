// The cursors of the line plot: the two column cursors with their level readouts, the
// texts of the cursor distances and of the segment size.
#pragma once

#include <cstdint>
#include <string>

#include "core/plot/line_plot.h"

namespace hueloupe::plot {

// Column-cursor step of the column pass at column n, with the current sample.
void columnCursorStep(PlotView& plot, const PlotInputs& in, int n);

// "za:… zb:… diff:…": the distances of the two cursors from point 1 along a segment of
// length c and their signed difference, in screen pixels, truncated toward zero.
std::string cursorDistanceText(double c, double cursor1, double cursor2);

// "dx:… dy:… dz:…": the extent and the rounded length of the segment.
std::string segmentSizeText(std::int32_t a, std::int32_t b, double c);

}  // namespace hueloupe::plot
