// The magnifier view: the 20 x 20 screen pixels around the selected point enlarged four
// times with a frame around the patch (mode 1), or the selected patch's mean colour against
// the mean colour of its averaging set (mode 2). When nothing is drawn in a pass the image
// keeps its last picture.
#pragma once

#include "core/model/input.h"

namespace hueloupe {

struct AveragingSet;
struct ImageControl;
struct MagnifierView;
struct PatchStats;
struct ScreenImage;

// The pixel grid around point (x, y) of the screen, drawn by each pass while the mode is 1, with
// the cross hair in line mode and the patch frame otherwise; shown on `image`.
void drawMagnifierGrid(MagnifierView& view, ImageControl& image, const ScreenImage& screen, int x,
                       int y, bool lineMode);
// Selected patch I > 0 in mode 2: the mean-colour swatch of `patch`, shown on `image`.
void drawMagnifierSwatch(MagnifierView& view, ImageControl& image, const PatchStats& patch,
                         const AveragingSet& averaging, int patchIndex);
// Double click: the zoom cycles 1, 2, 4, 10, kOnePixelZoom, 1 (patches of 20, 10, 5, 2 and 1
// pixels); line mode keeps it at 10.
void onMagnifierDoubleClick(MagnifierView& view, bool lineMode);
// A right button press toggles the mode between 1 and 2.
void onMagnifierPress(MagnifierView& view, const MouseInput& m);

}  // namespace hueloupe
