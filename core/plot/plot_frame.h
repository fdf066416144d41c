// Main-window drawing helpers of the line plot.
#pragma once

#include "core/plot/line_plot.h"
#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

// The fine grid of a plot of levelScale rows per design row across columns 0..plotPixelWidth.
void drawFineGrid(Canvas& picture, double levelScale, int plotPixelWidth);
// Cursor markers on the line map and the coordinate labels.
void drawLineMapCursors(PlotView& plot, const PlotInputs& in, int startX, int endX, int startY,
                        int endY, int plotPixelWidth, int imageHeight, double firstCursorColumn,
                        double secondCursorColumn);

}  // namespace hueloupe
