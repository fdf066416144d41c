// Input as the handlers see it: the mouse buttons held (or the one pressed) and the modifier
// keys, with the position relative to the control; the state of a polled key.
#pragma once

#include <cstdint>

namespace hueloupe {

// A polled key as the tick sees it: up, down, or not known (the query could not tell; such a
// poll neither picks nor re-arms the pick latch).
enum class KeyState : std::uint8_t { Up, Down, Unknown };

constexpr bool keyIsDown(KeyState k) {
    return k == KeyState::Down;
}
constexpr bool keyIsUp(KeyState k) {
    return k == KeyState::Up;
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
