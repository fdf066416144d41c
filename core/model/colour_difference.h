// The colour difference the readouts show: CIEDE2000 between the selected point and a
// reference, which is the point's own averaging-set mean while the set is not empty (placed
// points only: the pointer is never added to the set), otherwise placed point 1. Point 1 has no
// reference of its own while the set is empty, and nothing has one while no point is placed.
//
// Colours are the ones the views show: a patch's truncated mean R, G, B, and the averaging-set
// mean truncated as the magnifier's swatch shows it.
#pragma once

#include <optional>
#include <string>

#include "core/colour/rgb8.h"

namespace hueloupe {

struct AveragingSet;
struct Measurement;
struct PatchStats;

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

// The colour of a patch this pass: Trunc of its mean R, G, B.
Rgb8 patchColour(const PatchStats& patch);
// The averaging-set mean colour of point i; the set is not empty.
Rgb8 averagingSetColour(const AveragingSet& set, int pointIndex);

// The difference of point `selected` (0..pointCount) from its reference, from this pass's
// measurement of every patch; nothing when it has no reference.
std::optional<ColourDifference> selectedDifference(const Measurement& measurement,
                                                   const AveragingSet& set, int selected,
                                                   int pointCount);

// "ΔE00 3.2": the difference with one decimal.
std::string differenceText(const ColourDifference& d);
// "ΔE00 3.2: point 2 against its averaging-set mean", "ΔE00 0.8: the pointer against point 1".
std::string differenceDescription(const ColourDifference& d);

}  // namespace hueloupe
