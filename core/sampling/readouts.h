// The value readout panel: RGB levels (rgbReadoutLabel) and the active model's values
// (colourReadoutLabel) of the selected colour.
#pragma once

#include <string>

namespace hueloupe {

struct Loupe;

// Writes rgbReadoutLabel and colourReadoutLabel for the colour (red, green, blue), converted in the
// private record readoutRecord with the active model. The chroma names come from the shared record
// sampleRecord, which gets one blank appended to channelChromaXName / channelChromaYName when the
// rounded figure is not negative.
void showReadouts(Loupe& L, int red, int green, int blue);

// A readout figure: rounded to a whole number with halves to even, written without decimals.
// A value between -0.5 and 0 is written "0" (never "-0").
std::string readoutFigure(double value);

}  // namespace hueloupe
