// The column pass of the line plot: one sample per plot column, the curves of the checked
// channels, the noise curves, the colour area, the column cursors and the peak/valley lists.
#pragma once

namespace hueloupe {

struct Loupe;

namespace plot {

// Runs the column pass for N = 1 .. columnCount - 1 (and never past kMaxLineIndex, where it stops).
void runColumnPass(Loupe& L);

}  // namespace plot
}  // namespace hueloupe
