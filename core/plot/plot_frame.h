// Main-window drawing helpers of the line plot.
#pragma once

namespace hueloupe {

struct Loupe;

// The fine grid of the plot across columns 0..IW.
void BuildFrame3(Loupe& L, int IW);
// Cursor markers on the line map and the coordinate labels.
void DisplaSmallCursorLine(Loupe& L, int X1, int X2, int Y1, int Y2, int IW, int IH, double CURX1,
                           double CURX2);

}  // namespace hueloupe
