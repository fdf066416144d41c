// The sampling pass: one capture, every patch, every view, the scope, the log and the plot.
#pragma once

#include "core/model/screen_image.h"

namespace hueloupe {

struct Loupe;

// Runs one pass over the captured picture with the pointer at (pointerX, pointerY) in screen
// pixels. An invalid picture (a failed capture) skips the pass and returns false.
bool runSamplingPass(Loupe& L, const ScreenImage& screen, int pointerX, int pointerY);

}  // namespace hueloupe
