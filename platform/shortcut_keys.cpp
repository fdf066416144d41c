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
    k.held = true;
    k.unseen = true;
}

void ShortcutKeys::deactivated(PolledKey key) {
    keys_[indexOf(key)].held = false;
}

KeyState ShortcutKeys::poll(PolledKey key) {
    Key& k = keys_[indexOf(key)];
    const bool down = k.held || k.unseen;
    k.unseen = false;
    return down ? KeyState{-128} : KeyState{0};
}

}  // namespace hueloupe
