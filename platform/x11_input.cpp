// The pointer and the polled keys of the X11 screen source (see the header).
#include "platform/x11_input.h"

#include <X11/extensions/XI2.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstring>
#include <optional>

// Xlib's own handling of a broken connection, from Xlibint.h (not included: it defines min and
// max as macros).
// NOLINTNEXTLINE(bugprone-reserved-identifier): Xlib's own name
extern "C" int _XIOError(Display* display);

namespace hueloupe::x11 {

// Raw motion and keys of every master device (raw events reach the root window whatever
// window has the pointer, the focus or a grab, from XInput 2.1 on), and the root's own
// motion events (a warp over the bare desktop sends no raw event).
bool Input::selectEvents(Connection& c) {
    Display* display = c.display.get();
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &c.inputOpcode, &event, &error)) {
        return false;
    }
    int major = 2;
    int minor = 2;
    const unsigned long errorsBefore = c.trap.errors();
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 ||
        (major == 2 && minor < 1)) {
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_Motion);
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, c.root, &mask, 1);
    XSync(display, False);
    return c.trap.errors() == errorsBefore && !c.trap.connectionLost();
}

// Motion of any kind, or one of the polled keys going up or down: the next tick asks.
void Input::noteEvent(Connection& c, XGenericEventCookie& cookie) {
    if (cookie.evtype == XI_Motion || cookie.evtype == XI_RawMotion) {
        inputReported_ = true;
        return;
    }
    if (!XGetEventData(c.display.get(), &cookie)) {
        inputReported_ = true;
        return;
    }
    const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
    if (!c.keyCodesKnown || raw->detail == c.qCode || raw->detail == c.wCode) {
        inputReported_ = true;
    }

    XFreeEventData(c.display.get(), &cookie);
}

// The grabbed chords' presses and releases (only grabbed keys reach the root window here:
// no key events are selected on it).
void Input::noteChord(const Connection& c, const XKeyEvent& key) {
    if (key.keycode == 0) {
        return;
    }
    std::optional<PolledKey> which;
    if (key.keycode == c.chordQ) {
        which = PolledKey::Q;
    } else if (key.keycode == c.chordW) {
        which = PolledKey::W;
    }
    if (!which) {
        return;
    }
    inputReported_ = true;
    if (key.type == KeyPress) {
        chordKeys_.activated(*which);
    } else {
        chordKeys_.deactivated(*which);
    }
}

bool Input::answerStands() {
    if (inputKnown_ && !inputReported_ && ++callsSinceAsked_ < recheckCalls_) {
        keymapTime_ = std::chrono::steady_clock::now();
        return true;
    }
    return false;
}

bool Input::ask(Connection& c) {
    // Whatever is reported from here on is newer than the answer asked for now.
    inputReported_ = false;
    callsSinceAsked_ = 0;
    inputKnown_ = false;
    xcb_connection_t* xcb = XGetXCBConnection(c.display.get());
    const xcb_query_pointer_cookie_t pointerAsked =
        xcb_query_pointer(xcb, static_cast<xcb_window_t>(c.root));
    const xcb_query_keymap_cookie_t keymapAsked = xcb_query_keymap(xcb);
    xcb_generic_error_t* pointerError = nullptr;
    xcb_generic_error_t* keymapError = nullptr;
    const XcbReply<xcb_query_pointer_reply_t> pointerReply(
        xcb_query_pointer_reply(xcb, pointerAsked, &pointerError));
    const XcbReply<xcb_query_keymap_reply_t> keymapReply(
        xcb_query_keymap_reply(xcb, keymapAsked, &keymapError));
    std::free(pointerError);
    std::free(keymapError);
    if (xcb_connection_has_error(xcb) != 0) {
        // Told as Xlib tells itself when its own request finds the connection broken: the
        // display is marked dead (so closing it sends nothing) and our handler records it.
        _XIOError(c.display.get());
        keymapFresh_ = false;
        return false;
    }
    if (keymapReply) {
        std::memcpy(keymap_, keymapReply->keys, sizeof keymap_);
        keymapFresh_ = true;
        keymapTime_ = std::chrono::steady_clock::now();
    }
    pointerAnswered_ = pointerReply != nullptr;
    if (pointerReply) {
        pointerOnScreen_ = pointerReply->same_screen != 0;
        pointerX_ = pointerReply->root_x;
        pointerY_ = pointerReply->root_y;
        inputKnown_ = keymapReply != nullptr;
    }
    return true;
}

bool Input::answered(int& x, int& y) const {
    if (!pointerAnswered_ || !pointerOnScreen_) {
        return false;
    }
    x = pointerX_;
    y = pointerY_;
    return true;
}

KeyState Input::keyState(Connection* c, PolledKey key, bool& talked) {
    // Read on every poll: a chord pressed and released since the last one is seen once.
    const KeyState chord = chordKeys_.poll(key);
    const KeyState plain = plainKeys_ ? plainKeyState(c, key, talked) : KeyState::Up;
    return keyIsDown(chord) ? chord : plain;
}

bool Input::keyHeld(Connection& c, std::uint32_t nativeKeyCode) {
    char keys[32] = {};
    const unsigned long errorsBefore = c.trap.errors();
    XQueryKeymap(c.display.get(), keys);
    if (c.trap.errors() != errorsBefore || c.trap.connectionLost()) {
        return false;
    }
    return ((static_cast<unsigned char>(keys[nativeKeyCode / 8]) >> (nativeKeyCode % 8)) & 1u) != 0;
}

// The plain key as the keymap shows it.
KeyState Input::plainKeyState(Connection* c, PolledKey key, bool& talked) {
    constexpr KeyState kUp = KeyState::Up;
    const auto now = std::chrono::steady_clock::now();
    const auto keymapRecent = [&] { return keymapFresh_ && now - keymapTime_ <= kKeymapReuse; };
    // The usual case, read with the pointer at the start of the tick: no call into Xlib.
    if (c != nullptr && c->keyCodesKnown && keymapRecent()) {
        return keyIn(c->keyCode(key));
    }
    XCallScope scope;
    if (c == nullptr) {
        return kUp;
    }
    if (!c->keyCodesKnown) {
        c->qCode = XKeysymToKeycode(c->display.get(), XK_q);
        c->wCode = XKeysymToKeycode(c->display.get(), XK_w);
        c->keyCodesKnown = true;
    }
    if (!keymapRecent()) {
        const TalkMark talk(talked);
        const unsigned long errorsBefore = c->trap.errors();
        XQueryKeymap(c->display.get(), keymap_);
        if (c->trap.errors() != errorsBefore || c->trap.connectionLost()) {
            keymapFresh_ = false;
            return kUp;
        }
        keymapFresh_ = true;
        keymapTime_ = now;
    }
    return keyIn(c->keyCode(key));
}

KeyState Input::keyIn(KeyCode code) const {
    constexpr KeyState kUp = KeyState::Up;
    constexpr KeyState kDown = KeyState::Down;
    if (code == 0) {
        return kUp;
    }
    const bool down = (static_cast<unsigned char>(keymap_[code / 8]) >> (code % 8)) & 1u;
    return down ? kDown : kUp;
}

}  // namespace hueloupe::x11
