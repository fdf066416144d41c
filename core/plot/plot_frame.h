// Main-window drawing helpers of the line plot.
#pragma once

namespace hueloupe {

struct Loupe;

// The fine grid of the plot across columns 0..plotPixelWidth.
void drawFineGrid(Loupe& L, int plotPixelWidth);
// Cursor markers on the line map and the coordinate labels.
void drawLineMapCursors(Loupe& L, int startX, int endX, int startY, int endY, int plotPixelWidth,
                        int imageHeight, double firstCursorColumn, double secondCursorColumn);

}  // namespace hueloupe
