// The column pass of the line plot: one sample per plot column, the curves of the checked
// channels, the noise curves, the colour area, the column cursors and the peak/valley lists.
#pragma once

#include "core/plot/line_plot.h"

namespace hueloupe::plot {

// Runs the column pass for N = 1 .. plotPixelWidth - 1 (and never past kMaxLineIndex, where it
// stops).
void runColumnPass(PlotView& plot, const PlotInputs& in);

}  // namespace hueloupe::plot
