// The value readout panel: RGB levels and the active model's values of the selected colour.
#pragma once

namespace hueloupe {

struct Loupe;

void DisplayValues(Loupe& L, int red, int green, int blue);

}  // namespace hueloupe
