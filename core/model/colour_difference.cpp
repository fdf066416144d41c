/*
 * Measures how far the selected point's colour lies from a reference and puts the result into
 * words. selectedDifference reduces both colours to whole-number RGB and converts them to Lab
 * before comparing them. The text functions work only from the record it returns, so they need no
 * measurement.
 */
#include "core/model/colour_difference.h"

#include "core/colour/ciede2000.h"
#include "core/model/averaging_set.h"
#include "core/model/measurement.h"
#include "core/model/measuring_state.h"
#include "core/text/number_text.h"

namespace hueloupe {

Rgb8 patchColour(const PatchStats& patch) {
    return {static_cast<int>(patch.mean.red), static_cast<int>(patch.mean.green),
            static_cast<int>(patch.mean.blue)};
}

Rgb8 averagingSetColour(const AveragingSet& set, int i) {
    // Held as a double so the division keeps its fraction until the cast drops it: a sum of 301
    // over 2 presses gives 150.5, then 150. Zero presses would divide by zero; selectedDifference
    // checks for that first.
    const double n = set.additions;
    return {static_cast<int>(set.sumRed[i] / n), static_cast<int>(set.sumGreen[i] / n),
            static_cast<int>(set.sumBlue[i] / n)};
}

std::optional<ColourDifference> selectedDifference(const Measurement& measurement,
                                                   const AveragingSet& set, int selected,
                                                   int pointCount) {
    if (selected < 0 || selected > pointCount || selected > kMaxPointIndex || pointCount < 1) {
        return std::nullopt;
    }
    const auto& patches = measurement.patches;
    const Lab shown = labOf(patchColour(patches[selected]));
    // Tested before the point 1 case, so point 1 gets a difference once the set has an addition;
    // the pointer, 0, falls through to point 1.
    if (set.additions > 0 && selected > 0) {
        return ColourDifference{ciede2000(labOf(averagingSetColour(set, selected)), shown),
                                selected, DifferenceReference::AveragingSetMean};
    }
    if (selected == 1) {
        return std::nullopt;
    }
    return ColourDifference{ciede2000(labOf(patchColour(patches[1])), shown), selected,
                            DifferenceReference::PointOne};
}

std::string differenceText(const ColourDifference& d) {
    return "\u0394E00 " + fixedText(d.deltaE, 1);
}

std::string differenceDescription(const ColourDifference& d) {
    const std::string point = d.point == 0 ? "the pointer" : "point " + integerText(d.point);
    const std::string reference =
        d.reference == DifferenceReference::AveragingSetMean ? "its averaging-set mean" : "point 1";
    return differenceText(d) + ": " + point + " against " + reference;
}

}  // namespace hueloupe
