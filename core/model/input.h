// Input as the handlers see it: the mouse buttons held (or the one pressed) and the modifier
// keys, with the position relative to the control; the state of a polled key.
#pragma once

#include <cstdint>

namespace hueloupe {

// Key state as the poll sees it: -128 / -127 down (untoggled / toggled), 0 / 1 up. The platform
// maps its own key query onto these four values; any other value counts as neither.
using KeyState = std::int16_t;

constexpr bool keyIsDown(KeyState k) {
    return k == -128 || k == -127;
}
constexpr bool keyIsUp(KeyState k) {
    return k == 0 || k == 1;
}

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
