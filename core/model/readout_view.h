// What the value readouts show, as a value the other views and the windows read: the colour
// itself and its CIEDE2000 difference from a reference (core/model/colour_difference.h).
#pragma once

#include <optional>

#include "core/colour/rgb8.h"

namespace hueloupe {

// What the selected point is compared with.
enum class DifferenceReference {
    AveragingSetMean,  // the point's own mean over the averaging set
    PointOne,          // placed point 1
};

struct ColourDifference {
    double deltaE = 0;  // CIEDE2000
    int point = 0;      // the selected point (0: the pointer)
    DifferenceReference reference = DifferenceReference::PointOne;
};

struct ReadoutView {
    // The colour the readouts show; nothing before the first pass that showed one.
    std::optional<Rgb8> colour;
    // The readouts show the selected patch (not the colour under a line-plot cursor).
    bool showsSelectedPatch = false;
    // The shown patch's difference from its reference, when it has one.
    std::optional<ColourDifference> difference;
};

}  // namespace hueloupe
