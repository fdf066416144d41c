// The value readouts: the RGB levels and the active model's values of the selected colour, the
// selected point's position, and its CIEDE2000 difference from a reference
// (core/model/colour_difference.h). Each pass draws the measurement into their labels
// (core/sampling/readouts.cpp); what they show is kept as a value the other views and the windows
// read.
#pragma once

#include <optional>

#include "core/colour/colour_model.h"
#include "core/colour/rgb8.h"
#include "core/model/colour_difference.h"

namespace hueloupe {

struct AveragingSet;
struct Control;
struct DisplayValues;
struct Measurement;
struct Points;
struct SampleValues;

// The labels the readouts write.
struct ReadoutLabels {
    Control& rgb;           // rgbReadoutLabel
    Control& colour;        // colourReadoutLabel
    Control& xCoordinates;  // the selected point's and the pointer's x
    Control& yCoordinates;  // and their y
    Control& segment;       // the line's segment, cleared outside line mode
};

// What the readouts of a pass draw from besides the measurement, and their labels.
struct ReadoutInputs {
    ReadoutLabels labels;
    const Points& points;
    const SampleValues& sample;  // the pointer's position and the colour under a plot cursor
    const AveragingSet& averaging;
    const DisplayValues& display;
    ColourModel colourModel = ColourModel::Ych;
    bool plotCursorPlaced = false;  // a line-plot cursor stands in the plot's colour strip
    bool lineMode = false;
};

class ReadoutView {
public:
    ReadoutView() = default;
    // Readouts showing `colour` as a pass leaves them.
    ReadoutView(Rgb8 colour, bool showsSelectedPatch, std::optional<ColourDifference> difference)
        : colour_(colour), showsSelectedPatch_(showsSelectedPatch), difference_(difference) {}

    // The selected patch's colour (or, while a plot cursor is placed, the colour under it) and
    // position on the labels, then the selected patch's difference from its reference. A
    // selection past the points leaves the labels and the difference as they are.
    void draw(const Measurement& m, const ReadoutInputs& in);

    // The colour the readouts show; nothing before the first pass that showed one.
    const std::optional<Rgb8>& colour() const { return colour_; }
    // The readouts show the selected patch (not the colour under a line-plot cursor).
    bool showsSelectedPatch() const { return showsSelectedPatch_; }
    // The shown patch's difference from its reference, when it has one.
    const std::optional<ColourDifference>& difference() const { return difference_; }

private:
    void showSelectedPatch(const Measurement& m, const ReadoutInputs& in);
    void measureSelectedDifference(const Measurement& m, const ReadoutInputs& in);

    std::optional<Rgb8> colour_;
    bool showsSelectedPatch_ = false;
    std::optional<ColourDifference> difference_;
};

}  // namespace hueloupe
