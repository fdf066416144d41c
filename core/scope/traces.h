// Vectorscope traces drawn onto BMP8: samples, highlighted points, averaging means, skin lines.
#pragma once

#include "core/colour/color_space.h"

namespace hueloupe {

struct Loupe;

void DrawVScope1(Loupe& L, double CB_709, double CR_709, int INDICATOR);
void DrawVScope2(Loupe& L, double CB_CURX, double CR_CURX, double SAT_CURX, double CB_CURX2,
                 double CR_CURX2, double SAT_CURX2);
void DrawVScope3(Loupe& L, double CB_CUR, double CR_CUR);
void DrawVScope4(Loupe& L, TColorSpace CSPACE);

}  // namespace hueloupe
