// The value readout panel: RGB levels (Label1) and the active model's values (Label2) of the
// selected colour.
#pragma once

#include <string>

namespace hueloupe {

struct Loupe;

// Writes Label1 and Label2 for the colour (red, green, blue), converted in the private record
// COLORSPACE1 with the active model. The chroma names come from the shared record COLORSPACE,
// which gets one blank appended to NAME_CH2 / NAME_CH3 when the rounded figure is not negative.
void DisplayValues(Loupe& L, int red, int green, int blue);

// A readout figure: rounded to a whole number with halves to even, written without decimals.
// A value between -0.5 and 0 is written "0" (never "-0").
std::string readoutFigure(double value);

}  // namespace hueloupe
