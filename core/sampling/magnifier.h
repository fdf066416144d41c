// The magnifier: the surroundings of the selected point enlarged, or its mean colour swatch.
#pragma once

#include "core/shell/input.h"

namespace hueloupe {

struct Loupe;

// Pass step: the pixel grid view (when IMG12VIEW = 1).
void drawMagnifierGrid(Loupe& L);
void Image12DblClick(Loupe& L);
void Image12MouseDown(Loupe& L, const MouseInput& m);

}  // namespace hueloupe
