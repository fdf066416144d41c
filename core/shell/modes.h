// The window captions of the two modes (the mode and panel switches are the shell's).
#pragma once

#include <string_view>

#include "core/colour/colour_model.h"
#include "core/model/window_model.h"

namespace hueloupe {

// Both window captions from the mode and the colour model's name.
// " / display" follows the model's name while the models read the colour the monitors show.
void setCaptions(WindowModel& ui, std::string_view modelName, bool displayValues);

}  // namespace hueloupe
