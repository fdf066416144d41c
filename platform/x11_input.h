// The pointer and the polled keys of the X11 screen source.
//
// Asking the server for them costs a round trip, which wakes the server and this thread on every
// tick even when nothing moves. With XInput 2, the server tells instead: raw motion and raw key
// events (sent to the root window whatever window has the pointer or the focus) and core-style
// motion events of the root window (a pointer warped over the bare desktop, which sends no raw
// event). The pointer and keymap are then asked for only on a tick that follows such an event,
// and once every few ticks all the same (pointerRecheckCalls): a pointer warped over another
// client's window sends nothing we can select, and is seen by that recheck.
//
// The grabbed pick chords' presses and releases arrive here too (x11_pick_chords.h grabs them);
// a polled key reads as down when its chord was pressed since the last poll or, with the plain
// keys on, when the keymap shows it held.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/shortcut_keys.h"
#include "platform/x11_connection.h"

namespace hueloupe::x11 {

class Input {
public:
    Input(bool plainKeys, int recheckCalls) : plainKeys_(plainKeys), recheckCalls_(recheckCalls) {}

    // Raw motion and keys of every master device, and the root's own motion events (false
    // when the server lacks XInput 2.1: then the pointer and keys are asked for on every tick).
    static bool selectEvents(Connection& c);
    // An XInput 2 event: motion of any kind, or one of the polled keys going up or down.
    void noteEvent(Connection& c, XGenericEventCookie& cookie);
    // A grabbed chord's press or release.
    void noteChord(const Connection& c, const XKeyEvent& key);
    // Something the last answer may not show: the next tick asks.
    void reported() { inputReported_ = true; }
    // A new connection: nothing asked for on it yet.
    void forgetAnswer() { inputKnown_ = false; }
    // The connection broke: the keymap read on it is no longer current.
    void keymapLost() { keymapFresh_ = false; }

    // Whether the last answer still stands (nothing reported since, the recheck not due); the
    // keymap then counts as read now.
    bool answerStands();
    // The pointer of the last answer; false off this screen.
    bool lastAnswer(int& x, int& y) const {
        x = pointerX_;
        y = pointerY_;
        return pointerOnScreen_;
    }
    // The pointer and the keyboard in one round trip: both requests go out together and the
    // tick's key polls that follow take the keyboard from the same reply. False when the
    // connection broke (the display is then marked dead); the answer is read with answered().
    bool ask(Connection& c);
    // The pointer the round trip brought; false when it brought none or the pointer is off
    // this screen.
    bool answered(int& x, int& y) const;

    // A polled key: its chord pressed since the last poll, else the plain key as the keymap
    // shows it (read with the pointer at the start of the tick, else asked for). c is null when
    // the connection cannot be used.
    KeyState keyState(Connection* c, PolledKey key, bool& talked);
    // Whether the key of this keycode is held now (one round trip).
    static bool keyHeld(Connection& c, std::uint32_t nativeKeyCode);

private:
    KeyState plainKeyState(Connection* c, PolledKey key, bool& talked);
    KeyState keyIn(KeyCode code) const;

    bool plainKeys_ = true;
    ShortcutKeys chordKeys_;
    // Half a tick: the keys polled after a pass are read with the pointer before it.
    static constexpr std::chrono::milliseconds kKeymapReuse{50};
    char keymap_[32] = {};
    bool keymapFresh_ = false;
    std::chrono::steady_clock::time_point keymapTime_;
    // The pointer and keymap as last asked for, and whether input was reported since.
    int recheckCalls_ = 5;
    bool inputKnown_ = false;
    bool inputReported_ = false;
    int callsSinceAsked_ = 0;
    bool pointerAnswered_ = false;
    int pointerX_ = 0;
    int pointerY_ = 0;
    bool pointerOnScreen_ = false;
};

}  // namespace hueloupe::x11
