// The sampling walk along the segment and the sample step, shared by the column pass and the
// pixel pass of the line plot.
#pragma once

#include <cstdint>

#include "core/plot/line_plot.h"

namespace hueloupe {
class DisplayProfile;
}

namespace hueloupe::plot {

// The step of the walk per unit of distance, (sin segmentAngle, cos segmentAngle), taken once per
// pass.
struct WalkDirection {
    double dx = 0;
    double dy = 0;
};
WalkDirection walkDirection(const PlotFrame& P);

// Moves the walk to distance cn from point 1: walkX = startX + cn sin(segmentAngle), walkY = startY
// + cn cos(segmentAngle). Returns false when the position lies left of column 1 or above row 1: the
// pass ends there, before the sample is used. Positions right of or below the picture are still
// walked.
bool walkTo(PlotFrame& P, double cn, WalkDirection d);
bool walkTo(PlotFrame& P, double cn);

// Samples the picture at the walk position as line sample n (1..kMaxLineIndex): reads the
// pixel at the rounded position (black outside the picture), converts it in the active model
// into sampleRecord, sets the current-sample values (red.., luma, chromaCb, chromaCr, saturation,
// hue, the hue forced to 0 below 4 % saturation) and writes entry n of the line arrays.
//
// A sampling pass keeps one ConversionMemo for its steps. A step on the pixel colour of the step
// before, through the same profile (runs of equal pixels are common on screens), takes every value
// that step worked out: sampleRecord still holds that colour's conversion. Other colours go
// through the frame's ConvertedColours: every colour converted once per frame. Only sampleStep may
// write sampleRecord during the pass, and finishSampling ends it.
struct ConversionMemo {
    const DisplayProfile* profile = nullptr;  // the profile the last sample was read through
    // sampleRecord holds only the channels of the last sample's colour, taken from the frame's
    // converted colours.
    bool recordBehind = false;
    // The values a step sets: the current sample's and entry n of the line arrays.
    struct StepValues {
        std::int32_t red = 0, green = 0, blue = 0, luma = 0;
        double chromaCb = 0, chromaCr = 0, saturation = 0, hue = 0;
        std::int32_t cbEntry = 0, crEntry = 0, saturationEntry = 0;
        std::int32_t hueEntry = 0;  // the chroma angle's, or the entry before it repeated
    };
    // The last step's pixel lay on the picture: its colour and the values it set.
    bool held = false;
    std::uint32_t colour = 0;
    StepValues values;
};
void sampleStep(PlotView& plot, const PlotInputs& in, int n, ConversionMemo& memo);
// After the last step: sampleRecord as converting every sample in turn leaves it.
void finishSampling(const PlotInputs& in, ConversionMemo& memo);

}  // namespace hueloupe::plot
