// Latching of global-shortcut activations for the key poll.
#include "platform/shortcut_keys.h"

namespace hueloupe {
namespace {

std::size_t indexOf(PolledKey key) {
    return key == PolledKey::Q ? 0 : 1;
}

}  // namespace

void ShortcutKeys::activated(PolledKey key) {
    Key& k = keys_[indexOf(key)];
    // A held key's repeats are the same press.
    if (!k.held) {
        k.held = true;
        k.note(true);
    }
}

void ShortcutKeys::deactivated(PolledKey key) {
    Key& k = keys_[indexOf(key)];
    if (k.held) {
        k.held = false;
        k.note(false);
    }
}

KeyState ShortcutKeys::poll(PolledKey key) {
    Key& k = keys_[indexOf(key)];
    bool down = k.held;
    if (!k.unseen.empty()) {
        down = k.unseen.front();
        k.unseen.pop_front();
    }
    return down ? KeyState::Down : KeyState::Up;
}

void ShortcutKeys::Key::note(bool down) {
    // Far more presses between two polls than a hand makes: the latest state is enough.
    constexpr std::size_t kMaxUnseen = 16;
    if (unseen.size() < kMaxUnseen) {
        unseen.push_back(down);
    }
}

}  // namespace hueloupe
