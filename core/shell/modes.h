// Line mode, multi-patch mode, the lower-panel switch and the window captions.
#pragma once

#include <string_view>

#include "core/colour/colour_model.h"
#include "core/model/window_model.h"

namespace hueloupe {

struct Loupe;

// Switch to line mode (double click on sampleView; also run once by the start-up).
void switchToLineMode(Loupe& L);
// Switch to multi-patch mode (double click on the plot or a strip; also the splash timer).
void switchToMultiPatchMode(Loupe& L);
// Lower panel: magnifier panel / noise panel (the noise panel only in line mode).
void switchLowerPanel(Loupe& L);
// Both window captions from the mode and the colour model's name.
// " / display" follows the model's name while the models read the colour the monitors show.
void setCaptions(WindowModel& ui, std::string_view modelName, bool displayValues);
// Makes `model` (0, 1 or 2) the colour model: the captions, the hue strips and the graticule
// follow at once, the readouts with the next pass.
void setColourModel(Loupe& L, ColourModel model);

}  // namespace hueloupe
