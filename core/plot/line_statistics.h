// The pixel pass of the line plot: one sample per screen pixel of the segment, feeding the
// vectorscope trace, the luminance sum of the next frame's mid level and the noise statistics.
#pragma once

#include "core/plot/line_plot.h"

namespace hueloupe::plot {

// Runs the pixel pass for N = 1 .. Trunc(C - 1) (and never past kMaxLineIndex, where it
// stops). Returns the sample number at which it ended: its last N, the N at which the walk
// left the picture, or 1 when it ran no sample.
int runPixelPass(PlotView& plot, const PlotInputs& in);

}  // namespace hueloupe::plot
