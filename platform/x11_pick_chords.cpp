/*
 * Finds the modifier bit Num Lock uses, grabs each chord once per lock state, and judges success
 * by the count of trapped X errors. Granted keycodes stay on the connection, so a later call can
 * release them before grabbing again.
 */
#include "platform/x11_pick_chords.h"

#include <X11/keysym.h>

namespace hueloupe::x11 {

namespace {

// The modifier that Num Lock sets in this keyboard mapping (0 when it has none).
unsigned int numLockMask(Display* display) {
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map == nullptr) {
        return 0;
    }
    unsigned int mask = 0;
    // Unused slots of the map hold 0, so a missing Num Lock (keycode 0) must skip the loop or it
    // would match them. A match in row 4 gives 1 << 4 = 16, Mod2Mask.
    for (int modifier = 0; modifier < 8 && numLock != 0; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            if (map->modifiermap[modifier * map->max_keypermod + k] == numLock) {
                mask = 1u << modifier;
            }
        }
    }
    XFreeModifiermap(map);
    return mask;
}

}  // namespace

std::vector<PolledKey> grabPickChords(Connection& c) {
    Display* display = c.display.get();
    const unsigned int numLock = numLockMask(display);
    // With no Num Lock the last two variants repeat the first two, which is harmless from the same
    // client.
    const unsigned int variants[] = {0u, LockMask, numLock, LockMask | numLock};
    struct Chord {
        KeyCode& grabbed;
        KeySym symbol;
        PolledKey key;
    };
    Chord chords[] = {{c.chordQ, XK_q, PolledKey::Q}, {c.chordW, XK_w, PolledKey::W}};
    std::vector<PolledKey> refused;
    for (Chord& chord : chords) {
        if (chord.grabbed != 0) {
            for (const unsigned int v : variants) {
                XUngrabKey(display, chord.grabbed, ControlMask | Mod1Mask | v, c.root);
            }
            chord.grabbed = 0;
        }
        const KeyCode code = XKeysymToKeycode(display, chord.symbol);
        // No key gives this symbol: the chord stays ungrabbed but is not reported as refused.
        if (code == 0) {
            continue;
        }
        const unsigned long errorsBefore = c.trap.errors();
        for (const unsigned int v : variants) {
            XGrabKey(display, code, ControlMask | Mod1Mask | v, c.root, False, GrabModeAsync,
                     GrabModeAsync);
        }
        // XGrabKey has no reply; without this round trip its error could arrive after the count is
        // compared.
        XSync(display, False);
        if (c.trap.errors() != errorsBefore) {
            // Partly granted grabs would make the chord work only in some lock states.
            for (const unsigned int v : variants) {
                XUngrabKey(display, code, ControlMask | Mod1Mask | v, c.root);
            }
            refused.push_back(chord.key);
            continue;
        }
        chord.grabbed = code;
    }
    return refused;
}

}  // namespace hueloupe::x11
