// The pick keys as the desktop's global shortcuts (or the X11 pick chords) deliver them: an
// activation and a deactivation per press, at any moment between two polls.
//
// The poll reads Q and W ten times a second and places one point per press (down, then up).
// A shortcut pressed and released between two polls must still be seen down once, and two
// presses between two polls must be seen as down, up, down: every change of the key waits
// until a poll has reported it.
#pragma once

#include <array>
#include <deque>

#include "core/model/input.h"  // KeyState
#include "platform/screen_source.h"

namespace hueloupe {

class ShortcutKeys {
public:
    void activated(PolledKey key);
    void deactivated(PolledKey key);
    // Down while the shortcut is held, or once after a press that no poll has seen; else up.
    KeyState poll(PolledKey key);

private:
    struct Key {
        bool held = false;
        std::deque<bool> unseen;  // changes (true: down) no poll has reported yet
        void note(bool down);
    };
    std::array<Key, 2> keys_{};
};

}  // namespace hueloupe
