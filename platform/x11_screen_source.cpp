// The X11 screen source: the root window (every monitor) captured at its native size, the
// pointer and the polled keys, the pick chords and the display profiles, on one connection to
// the server. This file composes them and reads the connection's events; each topic lives in its
// own file: x11_connection.h (the error trap and what lives on a connection), x11_capture
// (MIT-SHM or XGetImage, whole or in parts), x11_damage (what changed), x11_input (XInput 2, the
// pointer and the keys), x11_pick_chords, x11_display_profiles. These files of platform/ are the
// only code that includes X11 headers.
//
// Faults never end the program:
// - X protocol errors go to a handler that records them per display; the request that
//   caused one reports failure and the next capture tries again.
// - A lost connection (server gone) is recorded by a per-display exit handler instead of
//   Xlib's default exit; SIGPIPE from writing to the dead socket is blocked while we talk to
//   the server. The next capture drops the connection and tries to open the display again.
// - Screen size: the root's StructureNotify events are selected, so a screen resized through
//   RandR announces itself with a ConfigureNotify of the root, read from the queue before
//   each capture without a round trip; the buffers are then reallocated once at the new size.
//   Should a capture fail before the notification arrived (the screen shrank), the root's
//   geometry is read (XGetGeometry) and the capture retried at once at the new size.
//
// Skipping and parts: DAMAGE's rectangles, gathered from the queue without a round trip, tell
// the tick whether anything the pass reads changed before a single pixel is asked for; a
// capture of a region copies only its rectangles, and of those only the tiles a change touched
// since they were captured.
//
// Pick chords: Ctrl+Alt+Q and Ctrl+Alt+W are grabbed on the root window (with every Caps Lock
// and Num Lock state), so the server gives their presses to this connection alone and the
// application in front never sees them, unlike the plain Q and W, which are only read from the
// keymap. Detectable auto-repeat keeps a held chord one press: the server then sends repeats
// as presses without the release before each. A chord another client holds already is said
// once (takeNotice) and the plain keys keep working.
//
// Display profiles: the ICC Profiles in X convention, the profile bytes in the root window's
// _ICC_PROFILE (the first monitor) and _ICC_PROFILE_1, _ICC_PROFILE_2, ... (the further monitors
// in the server's RandR monitor order). Their PropertyNotify events, and the root's size and
// RandR changes, mark the profiles to be read again.
#include "platform/x11_screen_source.h"

#include <X11/XKBlib.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

#include "platform/x11_capture.h"
#include "platform/x11_connection.h"
#include "platform/x11_damage.h"
#include "platform/x11_display_profiles.h"
#include "platform/x11_input.h"
#include "platform/x11_pick_chords.h"

namespace hueloupe {
namespace {

using x11::Connection;
using x11::TalkMark;
using x11::XCallScope;

std::string displayLabel(const std::string& name) {
    const char* resolved = XDisplayName(name.empty() ? nullptr : name.c_str());
    return resolved != nullptr ? resolved : "";
}

bool environmentFlag(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && std::string(value) == "1";
}

class X11ScreenSource final : public ScreenSource {
public:
    explicit X11ScreenSource(const ScreenSourceOptions& options)
        : displayName_(options.display),
          allowShm_(!options.forceNoShm && !environmentFlag("HUELOUPE_NO_SHM")),
          fixedPointer_(options.fixedPointer),
          fixedX_(options.pointerX),
          fixedY_(options.pointerY),
          pickChords_(options.pickChords),
          input_(options.plainKeys, std::max(1, options.pointerRecheckCalls)) {}

    X11ScreenSource(const X11ScreenSource&) = delete;
    X11ScreenSource& operator=(const X11ScreenSource&) = delete;
    ~X11ScreenSource() override {
        XCallScope scope;
        connection_.reset();
    }

    bool open(std::string& error) {
        XCallScope scope;
        if (!connect()) {
            const std::string label = displayLabel(displayName_);
            error = label.empty() ? "cannot open X display: DISPLAY is not set"
                                  : "cannot open X display '" + label + "'";
            return false;
        }
        return true;
    }

    bool capture() override {
        XCallScope scope;
        const TalkMark talk(talked_);
        return prepareCapture() && capture_.captureWhole(*connection_);
    }

    bool contentChanged(const ScreenRegion& region) override {
        if (!usable() || connection_->damage == 0) {
            return true;
        }
        if (eventsMayWait(*connection_)) {
            XCallScope scope;
            readEvents(*connection_);
        }
        if (connection_->trap.connectionLost() || everythingChanged_ || capture_.sizePending()) {
            return true;
        }
        const bool changed = damaged_.touches(region);
        if (!changed) {
            // Nothing the pass reads: the next pass that reads elsewhere captures it afresh.
            damaged_.clear();
        }
        return changed;
    }

    bool captureRegion(const ScreenRegion& region) override {
        if (keptCapturesHold(region)) {
            return true;
        }
        XCallScope scope;
        const TalkMark talk(talked_);
        if (!prepareCapture()) {
            return false;
        }
        return capture_.captureRegion(*connection_, region);
    }

    bool captureRegionKeepingTheRest(const ScreenRegion& region) override {
        if (!usable() || everythingChanged_ || !capture_.showsBuffer()) {
            return false;
        }
        if (keptCapturesHold(region)) {
            return true;
        }
        XCallScope scope;
        const TalkMark talk(talked_);
        return prepareCapture() && capture_.captureKeepingTheRest(*connection_, region);
    }

    ScreenImage image() const override { return capture_.image(); }
    int screenWidth() const override { return capture_.width(); }
    int screenHeight() const override { return capture_.height(); }

    // The pointer and the keyboard in one round trip (x11_input.h). With input events the
    // round trip is left out while nothing was reported since the last one.
    bool pointer(int& x, int& y) override {
        if (fixedPointer_) {
            x = fixedX_;
            y = fixedY_;
            return true;
        }
        if (!usable()) {
            return false;
        }
        Connection& c = *connection_;
        // One stretch for the reading of the events and the round trip that may follow it.
        std::optional<XCallScope> scope;
        if (c.inputEvents) {
            if (eventsMayWait(c)) {
                scope.emplace();
                readEvents(c);
            }
            if (c.trap.connectionLost()) {
                input_.keymapLost();
                return false;
            }
            if (input_.answerStands()) {
                return input_.lastAnswer(x, y);
            }
        }
        if (!scope) {
            scope.emplace();
        }
        // Replies may bring events along: read below, or on the next call if this one fails.
        talked_ = true;
        if (!input_.ask(c)) {
            return false;
        }
        // What came with the replies is read now, so that a capture right after knows without a
        // call into Xlib whether anything changed since. Motion reported in it may be older than
        // the answer; the next tick then asks once more.
        readEvents(c);
        return input_.answered(x, y);
    }

    void pointerMayHaveMoved() override { input_.reported(); }

    KeyState keyState(PolledKey key) override {
        return input_.keyState(usable() ? connection_.get() : nullptr, key, talked_);
    }

    bool keyHeld(std::uint32_t nativeKeyCode) override {
        if (nativeKeyCode == 0 || nativeKeyCode > 255) {
            return false;
        }
        XCallScope scope;
        if (!usable()) {
            return false;
        }
        const TalkMark talk(talked_);
        return x11::Input::keyHeld(*connection_, nativeKeyCode);
    }

    // The events that change it are read by every tick's look at the pointer and the screen;
    // asking adds no call of its own (an idle tick stays one look at the socket).
    std::uint64_t displayProfileRevision() override { return profileRevision_; }

    std::vector<PublishedProfile> displayProfiles() override {
        XCallScope scope;
        if (!usable()) {
            return {};
        }
        const TalkMark talk(talked_);
        return x11::readDisplayProfiles(*connection_, capture_.width(), capture_.height());
    }

    std::string takeNotice() override {
        if (notices_.empty()) {
            return {};
        }
        std::string text = std::move(notices_.front());
        notices_.pop_front();
        return text;
    }

    std::string name() const override {
        return connection_ && connection_->useShm ? "x11-shm" : "x11";
    }

private:
    bool usable() const { return connection_ && !connection_->trap.connectionLost(); }

    // Whether events may be waiting: when we talked to the server since the last read (replies
    // may have brought events along), when Xlib already holds some, or when the socket has
    // bytes to read (asked without waiting: nothing in the event loop watches the connection,
    // so what arrives between two ticks wakes nobody).
    bool eventsMayWait(Connection& c) {
        if (talked_ || XEventsQueued(c.display.get(), QueuedAlready) > 0) {
            return true;
        }
        pollfd socket{ConnectionNumber(c.display.get()), POLLIN, 0};
        return poll(&socket, 1, 0) != 0;
    }

    // Reconnects when needed, reads the waiting events and follows a new screen size. The
    // changes seen so far are what this capture will see: they are forgotten here, before the
    // server copies a pixel, so a change made after this point counts for the next tick.
    bool prepareCapture() {
        if (connection_ && connection_->trap.connectionLost()) {
            disconnect();
        }
        if (!connection_ && !connect()) {
            return false;
        }
        Connection& c = *connection_;
        readEvents(c);
        if (c.trap.connectionLost()) {
            return false;
        }
        damaged_.clear();
        if (everythingChanged_) {
            capture_.forgetAll();
        }
        everythingChanged_ = false;
        capture_.followSize(c);
        return true;
    }

    // The region from the buffer alone, without a call into Xlib: when no event arrived since
    // the last read and every tile the region touches is current.
    bool keptCapturesHold(const ScreenRegion& region) {
        if (!usable() || everythingChanged_ || !capture_.keptCapturesHold(*connection_, region) ||
            eventsMayWait(*connection_)) {
            return false;
        }
        // As a capture would: the changes seen so far are what this picture shows.
        damaged_.clear();
        capture_.showBuffer();
        return true;
    }

    bool connect() {
        auto c = std::make_unique<Connection>();
        c->display.reset(XOpenDisplay(displayName_.empty() ? nullptr : displayName_.c_str()));
        if (!c->display) {
            return false;
        }
        Display* display = c->display.get();
        c->trap.watch(display);
        const int screen = DefaultScreen(display);
        c->root = RootWindow(display, screen);
        c->visual = DefaultVisual(display, screen);
        c->depth = DefaultDepth(display, screen);
        c->colormap = DefaultColormap(display, screen);
        c->useShm = allowShm_ && XShmQueryExtension(display);
        // Size changes (RandR) arrive as ConfigureNotify of the root; the display profiles as
        // changes of its properties.
        XSelectInput(display, c->root, StructureNotifyMask | PropertyChangeMask);
        x11::watchMonitors(*c);
        int width = 0;
        int height = 0;
        if (!x11::rootSize(*c, width, height)) {
            return false;
        }
        x11::watchDamage(*c);
        c->inputEvents = x11::Input::selectEvents(*c);
        // Another server (or the same one back) may publish other profiles.
        ++profileRevision_;
        if (pickChords_) {
            // Held chords repeat as presses only, so a held chord stays one press.
            XkbSetDetectableAutoRepeat(display, True, nullptr);
            grabChords(*c);
        }
        connection_ = std::move(c);
        input_.forgetAnswer();
        talked_ = true;
        capture_.announceSize(width, height);
        everythingChanged_ = true;
        capture_.allocate(*connection_, width, height);
        return true;
    }

    // The last known size stays until a new connection reads the screen again.
    void disconnect() {
        capture_.drop();
        if (connection_ && connection_->trap.connectionLost() && connection_->segment) {
            // Nothing can be sent to a server that is gone; it dropped the segment with us.
            connection_->segment->attachedInServer = false;
        }
        connection_.reset();
        everythingChanged_ = true;
    }

    // Reads the events waiting on the connection without a round trip: the root's
    // ConfigureNotify gives its new size, DAMAGE the changed rectangles, keyboard mapping
    // changes keep the keycode lookup current, and nothing piles up in the queue. One read from
    // the socket takes what has arrived; what arrives meanwhile is read on the next call.
    void readEvents(Connection& c) {
        Display* display = c.display.get();
        for (int waiting = XEventsQueued(display, QueuedAfterFlush); waiting > 0; --waiting) {
            XEvent event;
            XNextEvent(display, &event);
            if (const std::optional<ScreenRect> changed = x11::damagedRect(c, event)) {
                capture_.forget(*changed);
                damaged_.note(*changed);
            } else if (event.type == ConfigureNotify && event.xconfigure.window == c.root) {
                capture_.announceSize(event.xconfigure.width, event.xconfigure.height);
                everythingChanged_ = true;
                ++profileRevision_;
            } else if (event.type == PropertyNotify) {
                if (x11::isProfileAtom(c, event.xproperty.atom)) {
                    ++profileRevision_;
                }
            } else if (x11::noteMonitorEvent(c, event)) {
                ++profileRevision_;
            } else if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
                c.keyCodesKnown = false;
                input_.reported();
                if (pickChords_ && event.xmapping.request != MappingPointer) {
                    grabChords(c);
                }
            } else if (event.type == KeyPress || event.type == KeyRelease) {
                input_.noteChord(c, event.xkey);
            } else if (c.inputEvents && event.type == GenericEvent &&
                       event.xcookie.extension == c.inputOpcode) {
                input_.noteEvent(c, event.xcookie);
            }
        }
        talked_ = false;
    }

    // Grabs the pick chords (again after the keyboard mapping changed); a chord another
    // client holds is said once, the plain key still works.
    void grabChords(Connection& c) {
        for (const PolledKey refused : x11::grabPickChords(c)) {
            bool& said = chordRefusalSaid_[refused == PolledKey::Q ? 0 : 1];
            if (!said) {
                said = true;
                notices_.push_back(refused == PolledKey::Q
                                       ? "Ctrl+Alt+Q is taken by another program; the plain Q "
                                         "key still works"
                                       : "Ctrl+Alt+W is taken by another program; the plain W "
                                         "key still works");
            }
        }
        talked_ = true;
    }

    std::string displayName_;
    bool allowShm_ = true;
    bool fixedPointer_ = false;
    int fixedX_ = 0;
    int fixedY_ = 0;
    bool pickChords_ = true;
    bool chordRefusalSaid_[2] = {false, false};
    std::deque<std::string> notices_;
    std::uint64_t profileRevision_ = 1;
    std::unique_ptr<Connection> connection_;
    x11::Capture capture_;
    x11::DamagedRegion damaged_;     // changed since the last capture (DAMAGE)
    x11::Input input_;               // the pointer and the keys
    bool everythingChanged_ = true;  // new connection, new size: nothing is known
    bool talked_ = true;             // requests were sent since the events were last read
};

}  // namespace

std::unique_ptr<ScreenSource> openX11ScreenSource(const ScreenSourceOptions& options,
                                                  std::string& error) {
    auto source = std::make_unique<X11ScreenSource>(options);
    if (!source->open(error)) {
        return nullptr;
    }
    return source;
}

}  // namespace hueloupe
