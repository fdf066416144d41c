// Mouse input as the handlers see it: the buttons held (or the one pressed) and the modifier
// keys, with the position relative to the control.
#pragma once

namespace hueloupe {

struct MouseInput {
    bool left = false;
    bool right = false;
    bool middle = false;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    int x = 0;
    int y = 0;
};

}  // namespace hueloupe
