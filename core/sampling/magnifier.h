// The magnifier Image12: the 20 x 20 screen pixels around the selected point enlarged four
// times with a frame around the patch (view 1), or the selected patch's mean colour against
// the mean colour of its averaging set (view 2). When nothing is drawn in a pass the image
// keeps its last picture.
#pragma once

#include "core/shell/input.h"

namespace hueloupe {

struct Loupe;

// Pass step: the pixel grid view (when IMG12VIEW = 1).
void drawMagnifierGrid(Loupe& L);
// Patch loop, selected patch I > 0 with IMG12VIEW = 2: the mean-colour swatch.
void drawMagnifierSwatch(Loupe& L, int I);
// Double click: ZOOM12 cycles 1, 2, 4, 10, 1; line mode keeps it at 10.
void Image12DblClick(Loupe& L);
// A right button press toggles IMG12VIEW between 1 and 2.
void Image12MouseDown(Loupe& L, const MouseInput& m);

}  // namespace hueloupe
