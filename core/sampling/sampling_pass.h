// The sampling pass: one capture, every patch, every view, the scope, the log and the plot.
#pragma once

#include "core/model/screen_image.h"
#include "core/plot/line_plot.h"

namespace hueloupe {

struct Loupe;

// Runs one pass over the captured picture with the pointer at (pointerX, pointerY) in screen
// pixels: it holds the picture, reads the pointer, measures every patch (measure), lets each view
// draw the measurement (SampleBarView, MagnifierView, ReadoutView and ScopeView::draw), then
// the averaging set, the log and the line plot take their turn and the sample bars are shown.
// An invalid picture (a failed capture) skips the pass and returns false.
bool runSamplingPass(Loupe& L, const ScreenImage& screen, int pointerX, int pointerY);
// What a line-plot frame reads and writes outside the plot view, as the tool stands now: the
// pass hands it to each frame; a frame drawn on its own (the plot's tests and benchmark) takes
// the same wiring.
PlotInputs plotInputs(Loupe& L);

}  // namespace hueloupe
