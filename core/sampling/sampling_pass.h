// The sampling pass: one capture, every patch, every view, the scope, the log and the plot.
#pragma once

#include "core/sampling/screen_image.h"

namespace hueloupe {

struct Loupe;

// Runs one pass over the captured picture with the pointer at (pointerX, pointerY) in screen
// pixels. An invalid picture (a failed capture) skips the pass and returns false.
bool runSamplingPass(Loupe& L, const ScreenImage& screen, int pointerX, int pointerY);

// Puts a bitmap onto an image control's canvas at (0, 0), blended by its alpha (not opaque).
// The control's generation is bumped only when the canvas changed (the ui repaints then).
struct ImageControl;
class BgraBitmap;
void drawOnImage(ImageControl& image, const BgraBitmap& bmp);

}  // namespace hueloupe
