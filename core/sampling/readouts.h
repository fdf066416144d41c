// The value readout panel: RGB levels (rgbReadoutLabel) and the active model's values
// (colourReadoutLabel) of the selected colour.
#pragma once

#include "core/colour/colour_model.h"

#include <string>

namespace hueloupe {

class DisplayProfile;

struct Control;

// The labels the readouts fill.
struct Readouts {
    Control& rgbLabel;     // rgbReadoutLabel
    Control& colourLabel;  // colourReadoutLabel
};

// Writes the RGB label and the colour label for the colour (red, green, blue): its channels in
// colour model `model`, under the model's names.
// The colour is read through `profile` when one is given (display values).
void showReadouts(const Readouts& out, ColourModel model, const DisplayProfile* profile, int red,
                  int green, int blue);

// A readout figure: rounded to a whole number with halves to even, written without decimals.
// A value between -0.5 and 0 is written "0" (never "-0").
std::string readoutFigure(double value);

}  // namespace hueloupe
