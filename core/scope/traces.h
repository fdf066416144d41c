// Vectorscope traces drawn onto the scope's picture: samples, highlighted points, averaging means,
// skin lines.
//
// Every pass starts the picture as a copy of the graticule; these routines only draw into it. A
// trace point of the chroma pair (u, v) is the pair rotated by the scope rotation and scaled by the
// trace factor T (1 / 1.1 / 1.45 by model), the scope's zoom and its scale, in that order:
// (cx + Trunc(T * u' * zoom * scale), cy - Trunc(T * v' * zoom * scale)).
#pragma once

#include "core/scope/graticule.h"

namespace hueloupe {

struct AveragingSet;
struct Measurement;

// Trace factor of a model index: 1 (0), 1.1 (1), 1.45 (any other). Smaller than the graticule
// factors, so a fully saturated sample plots just inside the gamut outline at zoom 1.
double traceFactor(ColourModel model);
// Trace point of the chroma pair (u, v) in the units of channelChromaX, channelChromaY.
ScopePixel tracePoint(const ScopeView& scope, ScopeAxes axes, double u, double v);

// One sample as a 4 x 4 half-transparent square; traceKind 0 for samples of the measured patches
// and the line plot, 1 for the selected patch's samples drawn once more; other values draw nothing.
// On a grey background a kind-0 square takes the sample's own colour.
void drawTracePoint(ScopeView& scope, ScopeAxes axes, double chromaCb, double chromaCr,
                    int traceKind, Rgb8 sampleColour);
// A highlighted point of the scope: its chroma pair and saturation in the units of channelChroma.
struct TraceCursor {
    double chromaCb = 0;
    double chromaCr = 0;
    double saturation = 0;
};
// The zoom label in labelColour, the saturation circles of two points, point 2 in a yellow
// 10 x 10 outline and point 1 in an orange 14 x 14 outline.
void drawTraceCursors(ScopeView& scope, ScopeAxes axes, BgraPixel labelColour, TraceCursor first,
                      TraceCursor second);
// An averaging-set mean as a green 8 x 8 outline.
void drawTraceAverage(ScopeView& scope, ScopeAxes axes, double averagedCb, double averagedCr);
// The traces of the measured patches, patch by patch (0..lastPatch): the samples as kind-0
// points where the patch goes to the scope (the selected patch always; in multi-patch mode the
// placed points well inside the capture), no samples while the picture is empty (the scope not
// shown); then, while the averaging set is not empty, the patch's averaging-set mean (entry 0
// is always zero, so the pointer patch plots the origin).
void drawPatchTraces(ScopeView& scope, ScopeAxes axes, const Measurement& m,
                     const AveragingSet& averaging, bool lineMode);
// The three skin-tone lines from the centre: the model's skin hue range and its middle.
void drawTraceSkinLines(ScopeView& scope, ScopeAxes axes);

}  // namespace hueloupe
