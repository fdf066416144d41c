// The sample bar view: its picture, which bars it shows, and the scales it draws with, set at
// the start of every pass from the heights of the sample view and of the scope window.
#pragma once

#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

struct SampleBarView {
    BgraBitmap picture;  // the sample view's picture, rebuilt every pass at the view's size
    // 1: every sample's marks; 2 and 3: the patch means as bars.
    int mode = 1;
    double levelScale = 0;           // picture rows per level: (sample view height - 25) / 258
    double stripPixelsPerLevel = 0;  // level strip rows per level: scope window height / 258
};

}  // namespace hueloupe
