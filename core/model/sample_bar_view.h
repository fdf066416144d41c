// The sample bar view: its picture, which bars it shows, and the scales it draws with, set at
// the start of every pass from the heights of the sample view and of the scope window.
#pragma once

#include "core/raster/bgra_bitmap.h"

namespace hueloupe {

// What the sample view draws for each patch, in the order a right click steps through them.
enum class SampleBarStyle {
    Samples,           // every sample's marks
    Means,             // the patch means as bars; averaging markers on the selected patch
    MeansEveryMarker,  // the patch means as bars; averaging markers on every placed patch
};

struct SampleBarView {
    BgraBitmap picture;  // the sample view's picture, rebuilt every pass at the view's size
    SampleBarStyle style = SampleBarStyle::Samples;
    double levelScale = 0;           // picture rows per level: (sample view height - 25) / 258
    double stripPixelsPerLevel = 0;  // level strip rows per level: scope window height / 258
};

}  // namespace hueloupe
