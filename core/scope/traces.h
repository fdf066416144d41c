// Vectorscope traces drawn onto scopePicture: samples, highlighted points, averaging means, skin
// lines.
//
// Every pass starts scopePicture as a copy of the graticule; these routines only draw into it. A
// trace point of the chroma pair (u, v) is the pair rotated by the scope rotation and scaled by the
// trace factor T (1 / 1.1 / 1.45 by model), the zoom scopeZoom and scopeScale, in that order:
// (cx + Trunc(T * u' * scopeZoom * scopeScale), cy - Trunc(T * v' * scopeZoom * scopeScale)).
#pragma once

#include "core/colour/color_space.h"
#include "core/scope/graticule.h"

namespace hueloupe {

struct Loupe;

// Trace factor of a model index: 1 (0), 1.1 (1), 1.45 (any other). Smaller than the graticule
// factors, so a fully saturated sample plots just inside the gamut outline at zoom 1.
double traceFactor(int modelIndex);
// Trace point of the chroma pair (u, v) in the units of channelChromaX, channelChromaY.
ScopePixel tracePoint(const Loupe& L, double u, double v);

// One sample as a 4 x 4 half-transparent square; traceKind 0 for samples of the patch loop and
// the line plot, 1 for the second sampling of the selected patch; other values draw nothing.
void drawTracePoint(Loupe& L, double chromaCb, double chromaCr, int traceKind);
// The zoom label, the saturation circles of two points, point 2 in a yellow 10 x 10 outline and
// point 1 in an orange 14 x 14 outline. Saturations are in the units of channelChroma.
void drawTraceCursors(Loupe& L, double firstCursorCb, double firstCursorCr,
                      double firstCursorSaturation, double secondCursorCb, double secondCursorCr,
                      double secondCursorSaturation);
// An averaging-set mean as a green 8 x 8 outline.
void drawTraceAverage(Loupe& L, double averagedCb, double averagedCr);
// The three skin-tone lines from the centre. scratchRecord is only a scratch record: it is reset
// with reset before each line, so the picture does not depend on the argument.
void drawTraceSkinLines(Loupe& L, ColourReading scratchRecord);

}  // namespace hueloupe
