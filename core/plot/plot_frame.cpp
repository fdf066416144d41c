// The fine grid of the line plot. (The cursor markers of plot_frame.h live with the other
// cursor drawing in plot_cursors.cpp.)
#include "core/plot/plot_frame.h"

#include "core/raster/pixel_rounding.h"

namespace hueloupe {

void drawFineGrid(Canvas& picture, double levelScale, int plotPixelWidth) {
    // Levels 255, 223, ... in steps of 32; the mid level 127 stands out in opaque cyan.
    for (int k = 0; k <= 256; k += 32) {
        const BgraPixel c = k == 128 ? BGRA(0, 255, 255, 255) : BGRA(0, 255, 255, 96);
        picture.DrawHorizLine(0, truncPixel(k * levelScale) + 3, plotPixelWidth, c);
    }
}

}  // namespace hueloupe
