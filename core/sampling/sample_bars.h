// The sample bar view: one 24-pixel column of level bars per patch, and the level strip.
#pragma once

namespace hueloupe {

struct Loupe;

// Pass step: the frame of the sample bar view (scale lines, grid, bracket of column 0).
void drawSampleBarFrame(Loupe& L);

}  // namespace hueloupe
