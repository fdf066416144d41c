// The measuring step of the sampling pass: every patch (entry 0 of the points is the pointer)
// read from the captured picture, each pixel converted in the colour model, into the patch
// statistics and the samples the views draw. It draws nothing.
#pragma once

#include "core/colour/colour_model.h"
#include "core/model/measurement.h"
#include "core/sampling/patch_geometry.h"

namespace hueloupe {

struct ColourRecords;
struct DisplayValues;
struct Points;
struct ScreenImage;

// What a pass measures from.
struct MeasureInputs {
    const ScreenImage& screen;
    // Entry 0 holds the pointer as the pass took it; entries 1..count the placed points.
    const Points& points;
    PatchGeometry geometry;
    ColourModel colourModel;
    // The monitors' profiles, for display values (none: the signal).
    const DisplayValues& display;
};

// Measures patches 0..count (up to kMaxPointIndex), and the selected patch's stored position
// when the selection lies past them, into `into`, whose patches' means become the previous
// means. The records are the working records of the conversions: the sample record and the
// neighbour record end as converting every patch pixel by pixel in turn leaves them, and
// patchColours keeps the colours converted.
void measure(const MeasureInputs& in, ColourRecords& records, Measurement& into);

}  // namespace hueloupe
