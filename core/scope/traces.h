// Vectorscope traces drawn onto BMP8: samples, highlighted points, averaging means, skin lines.
//
// Every pass starts BMP8 as a copy of the graticule; these routines only draw into it. A trace
// point of the chroma pair (u, v) is the pair rotated by the scope rotation and scaled by the
// trace factor T (1 / 1.1 / 1.45 by model), the zoom RESIZEF and RESIZEF2, in that order:
// (cx + Trunc(T * u' * RESIZEF * RESIZEF2), cy - Trunc(T * v' * RESIZEF * RESIZEF2)).
#pragma once

#include "core/colour/color_space.h"
#include "core/scope/graticule.h"

namespace hueloupe {

struct Loupe;

// Trace factor of a model index: 1 (0), 1.1 (1), 1.45 (any other). Smaller than the graticule
// factors, so a fully saturated sample plots just inside the gamut outline at zoom 1.
double traceFactor(int indColorSpace);
// Trace point of the chroma pair (u, v) in the units of CH2, CH3.
ScopePixel tracePoint(const Loupe& L, double u, double v);

// One sample as a 4 x 4 half-transparent square; INDICATOR 0 for samples of the patch loop and
// the line plot, 1 for the second sampling of the selected patch; other values draw nothing.
void DrawVScope1(Loupe& L, double CB_709, double CR_709, int INDICATOR);
// The zoom label, the saturation circles of two points, point 2 in a yellow 10 x 10 outline and
// point 1 in an orange 14 x 14 outline. Saturations are in the units of CH4.
void DrawVScope2(Loupe& L, double CB_CURX, double CR_CURX, double SAT_CURX, double CB_CURX2,
                 double CR_CURX2, double SAT_CURX2);
// An averaging-set mean as a green 8 x 8 outline.
void DrawVScope3(Loupe& L, double CB_CUR, double CR_CUR);
// The three skin-tone lines from the centre. CSPACE is only a scratch record: it is reset with
// INIT before each line, so the picture does not depend on the argument.
void DrawVScope4(Loupe& L, TColorSpace CSPACE);

}  // namespace hueloupe
