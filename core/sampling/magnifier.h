// The magnifier magnifierView: the 20 x 20 screen pixels around the selected point enlarged four
// times with a frame around the patch (view 1), or the selected patch's mean colour against
// the mean colour of its averaging set (view 2). When nothing is drawn in a pass the image
// keeps its last picture.
#pragma once

#include "core/model/input.h"

namespace hueloupe {

struct Loupe;

// The pixel grid view, drawn by each pass while magnifierMode is 1.
void drawMagnifierGrid(Loupe& L);
// Patch loop, selected patch I > 0 with magnifierMode = 2: the mean-colour swatch.
void drawMagnifierSwatch(Loupe& L, int patchIndex);
// Double click: magnifierZoom cycles 1, 2, 4, 10, 1; line mode keeps it at 10.
void onMagnifierDoubleClick(Loupe& L);
// A right button press toggles magnifierMode between 1 and 2.
void onMagnifierPress(Loupe& L, const MouseInput& m);

}  // namespace hueloupe
