// The X11 screen source: the root window (every monitor) captured at its native size.
//
// Capture uses MIT-SHM: one shared segment, created for the current screen size and reused
// for every capture, into which the server copies the root window (close to the cost of one
// memcpy of the screen, see bench/capture_bench.cpp). Where shared memory is missing or refused (a
// remote display), or when it is switched off, XGetImage copies the picture over the connection
// instead.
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
// Skipping and parts: the DAMAGE extension reports every change of the root window and its
// children as rectangles (raw rectangles: the server keeps no region for us and needs no
// request to reset one). They are gathered from the queue without a round trip, so the tick can
// tell whether anything the pass reads changed before asking for a single pixel. A capture of a
// region copies only its rectangles: each into the start of the shared segment, then into a
// screen-sized buffer at its place, so the pass reads the picture as it would a full capture.
//
// Pointer and keys: asking the server for them costs a round trip, which wakes the server and
// this thread on every tick even when nothing moves. With XInput 2, the server tells instead:
// raw motion and raw key events (sent to the root window whatever window has the pointer or the
// focus) and core-style motion events of the root window (a pointer warped over the bare
// desktop, which sends no raw event). The pointer and keymap are then asked for only on a tick
// that follows such an event, and once every few ticks all the same (pointerRecheckCalls): a
// pointer warped over another client's window sends nothing we can select, and is seen by that
// recheck.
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
//
// The x11_*.cpp files of platform/ and their private headers are the only code that includes
// X11 headers: this one (capture, DAMAGE, the pointer and the keys), x11_connection.h (the error
// trap and what lives on a connection), x11_pick_chords.cpp, x11_display_profiles.cpp.
#include "platform/x11_screen_source.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <vector>

#include "core/sampling/fresh_tiles.h"
#include "platform/pixel_conversion.h"
#include "platform/shortcut_keys.h"
#include "platform/x11_connection.h"
#include "platform/x11_display_profiles.h"
#include "platform/x11_pick_chords.h"

// Xlib's own handling of a broken connection, from Xlibint.h (not included: it defines min and
// max as macros).
extern "C" int _XIOError(Display* display);

namespace hueloupe {
namespace {

using x11::Connection;
using x11::DisplayHandle;
using x11::OwnedImage;
using x11::SharedImage;
using x11::SharedSegment;
using x11::SharedSegmentHandle;
using x11::XCallScope;
using x11::XcbReply;

std::string displayLabel(const std::string& name) {
    const char* resolved = XDisplayName(name.empty() ? nullptr : name.c_str());
    return resolved != nullptr ? resolved : "";
}

bool environmentFlag(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && std::string(value) == "1";
}

// 16-bit colour value of the colormap to an 8-bit level.
std::uint32_t level8(unsigned short value) {
    return value >> 8;
}

class X11ScreenSource final : public ScreenSource {
public:
    explicit X11ScreenSource(const ScreenSourceOptions& options)
        : displayName_(options.display),
          allowShm_(!options.forceNoShm && !environmentFlag("HUELOUPE_NO_SHM")),
          fixedPointer_(options.fixedPointer),
          fixedX_(options.pointerX),
          fixedY_(options.pointerY),
          plainKeys_(options.plainKeys),
          pickChords_(options.pickChords),
          recheckCalls_(std::max(1, options.pointerRecheckCalls)) {}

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
        return prepareCapture() && captureWhole(*connection_);
    }

    bool contentChanged(const ScreenRegion& region) override {
        if (!usable() || connection_->damage == 0) {
            return true;
        }
        if (eventsMayWait(*connection_)) {
            XCallScope scope;
            readEvents(*connection_);
        }
        if (connection_->trap.connectionLost() || everythingChanged_ || pendingWidth_ != width_ ||
            pendingHeight_ != height_) {
            return true;
        }
        const bool changed = intersectsAny(damaged_, region);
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
        Connection& c = *connection_;
        ScreenRegion parts;
        for (const ScreenRect& r : region) {
            const ScreenRect clipped = clippedToScreen(r, width_, height_);
            if (!clipped.empty()) {
                parts.push_back(clipped);
            }
        }
        // Past half the screen, one request for all of it is cheaper than many.
        if (totalArea(parts) * 2 > static_cast<long long>(width_) * height_) {
            return captureWhole(c);
        }
        if (captureParts(c, parts)) {
            return true;
        }
        return !c.trap.connectionLost() && captureWhole(c);
    }

    ScreenImage image() const override { return frame_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }

    // The pointer and the keyboard in one round trip: both requests go out together and the
    // tick's key polls that follow take the keyboard from the same reply. With input events the
    // round trip is left out while nothing was reported since the last one (see the top).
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
                keymapFresh_ = false;
                return false;
            }
            if (inputKnown_ && !inputReported_ && ++callsSinceAsked_ < recheckCalls_) {
                keymapTime_ = std::chrono::steady_clock::now();
                x = pointerX_;
                y = pointerY_;
                return pointerOnScreen_;
            }
        }
        if (!scope) {
            scope.emplace();
        }
        // Replies may bring events along: read below, or on the next call if this one fails.
        talked_ = true;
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
        // What came with the replies is read now, so that a capture right after knows without a
        // call into Xlib whether anything changed since. Motion reported in it may be older than
        // the answer; the next tick then asks once more.
        readEvents(c);
        if (!pointerReply) {
            return false;
        }
        pointerOnScreen_ = pointerReply->same_screen != 0;
        pointerX_ = pointerReply->root_x;
        pointerY_ = pointerReply->root_y;
        inputKnown_ = keymapReply != nullptr;
        if (!pointerOnScreen_) {
            return false;
        }
        x = pointerX_;
        y = pointerY_;
        return true;
    }

    void pointerMayHaveMoved() override { inputReported_ = true; }

    KeyState keyState(PolledKey key) override {
        // Read on every poll: a chord pressed and released since the last one is seen once.
        const KeyState chord = chordKeys_.poll(key);
        const KeyState plain = plainKeys_ ? plainKeyState(key) : KeyState::Up;
        return keyIsDown(chord) ? chord : plain;
    }

    bool keyHeld(std::uint32_t nativeKeyCode) override {
        if (nativeKeyCode == 0 || nativeKeyCode > 255) {
            return false;
        }
        XCallScope scope;
        if (!usable()) {
            return false;
        }
        Connection& c = *connection_;
        const TalkMark talk(talked_);
        char keys[32] = {};
        const unsigned long errorsBefore = c.trap.errors();
        XQueryKeymap(c.display.get(), keys);
        if (c.trap.errors() != errorsBefore || c.trap.connectionLost()) {
            return false;
        }
        return ((static_cast<unsigned char>(keys[nativeKeyCode / 8]) >> (nativeKeyCode % 8)) &
                1u) != 0;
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
        return x11::readDisplayProfiles(*connection_, width_, height_);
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
    // The plain key as the keymap shows it.
    KeyState plainKeyState(PolledKey key) {
        constexpr KeyState kUp = KeyState::Up;
        const auto now = std::chrono::steady_clock::now();
        const auto keymapRecent = [&] { return keymapFresh_ && now - keymapTime_ <= kKeymapReuse; };
        // The usual case, read with the pointer at the start of the tick: no call into Xlib.
        if (usable() && connection_->keyCodesKnown && keymapRecent()) {
            return keyIn(connection_->keyCode(key));
        }
        XCallScope scope;
        if (!usable()) {
            return kUp;
        }
        Connection& c = *connection_;
        if (!c.keyCodesKnown) {
            c.qCode = XKeysymToKeycode(c.display.get(), XK_q);
            c.wCode = XKeysymToKeycode(c.display.get(), XK_w);
            c.keyCodesKnown = true;
        }
        if (!keymapRecent()) {
            const TalkMark talk(talked_);
            const unsigned long errorsBefore = c.trap.errors();
            XQueryKeymap(c.display.get(), keymap_);
            if (c.trap.errors() != errorsBefore || c.trap.connectionLost()) {
                keymapFresh_ = false;
                return kUp;
            }
            keymapFresh_ = true;
            keymapTime_ = now;
        }
        return keyIn(c.keyCode(key));
    }

    bool usable() const { return connection_ && !connection_->trap.connectionLost(); }

    // Marks, when a stretch of requests ends, that replies to them may have brought events
    // along (Xlib and XCB queue those while they wait), so the next tick reads the queue.
    struct TalkMark {
        explicit TalkMark(bool& talked) : talked_(talked) {}
        TalkMark(const TalkMark&) = delete;
        TalkMark& operator=(const TalkMark&) = delete;
        ~TalkMark() { talked_ = true; }
        bool& talked_;
    };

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

    KeyState keyIn(KeyCode code) const {
        constexpr KeyState kUp = KeyState::Up;
        constexpr KeyState kDown = KeyState::Down;
        if (code == 0) {
            return kUp;
        }
        const bool down = (static_cast<unsigned char>(keymap_[code / 8]) >> (code % 8)) & 1u;
        return down ? kDown : kUp;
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
            freshTiles_.forgetAll();
        }
        everythingChanged_ = false;
        if (pendingWidth_ != width_ || pendingHeight_ != height_) {
            allocate(c, pendingWidth_, pendingHeight_);
        }
        return true;
    }

    bool captureWhole(Connection& c) {
        if (captureOnce(c)) {
            return true;
        }
        // A screen that shrank before its notification arrived refuses the old size.
        int width = 0;
        int height = 0;
        if (c.trap.connectionLost() || !rootSize(c, width, height) ||
            (width == width_ && height == height_)) {
            return false;
        }
        pendingWidth_ = width;
        pendingHeight_ = height;
        allocate(c, width, height);
        return captureOnce(c);
    }

    // Each rectangle into the screen-sized buffer at its place. False when a request failed;
    // the caller then tries the whole screen (which also notices a smaller screen).
    // Where DAMAGE reports every change, the buffer keeps what was captured: the tiles no
    // change touched since are read from it again, and only the stale ones are asked for.
    bool captureParts(Connection& c, const ScreenRegion& parts) {
        ensureBuffer();
        const bool reuse = keepsCaptures(c);
        for (const ScreenRect& r : parts) {
            const ScreenRect wanted = reuse ? freshTiles_.staleAround(r) : r;
            if (wanted.empty()) {
                continue;
            }
            if (!capturePart(c, wanted)) {
                return false;
            }
            if (reuse) {
                freshTiles_.remember(wanted);
            }
        }
        frame_ = ScreenImage{buffer_.data(), width_, height_, width_};
        return true;
    }

    // The region from the buffer alone, without a call into Xlib: when no event arrived since
    // the last read and every tile the region touches is current.
    bool keptCapturesHold(const ScreenRegion& region) {
        if (!usable() || !keepsCaptures(*connection_) || everythingChanged_ ||
            pendingWidth_ != width_ || pendingHeight_ != height_ ||
            buffer_.size() !=
                static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) ||
            eventsMayWait(*connection_)) {
            return false;
        }
        for (const ScreenRect& r : region) {
            if (!freshTiles_.staleAround(r).empty()) {
                return false;
            }
        }
        // As a capture would: the changes seen so far are what this picture shows.
        damaged_.clear();
        frame_ = ScreenImage{buffer_.data(), width_, height_, width_};
        return true;
    }

    // Captured pixels stay right until DAMAGE reports a change over them. Not so without
    // DAMAGE, nor with a colour table (a program may change the table, which DAMAGE does not
    // report, and with it the colours of unchanged pixels).
    static bool keepsCaptures(const Connection& c) {
        return c.damage != 0 && c.visual != nullptr && c.visual->c_class == TrueColor;
    }

    bool capturePart(Connection& c, const ScreenRect& r) {
        const unsigned long errorsBefore = c.trap.errors();
        if (c.useShm) {
            // A header of the rectangle's size over the start of the shared segment.
            SharedImage image(
                XShmCreateImage(c.display.get(), c.visual, static_cast<unsigned>(c.depth), ZPixmap,
                                c.segment->info.shmaddr, &c.segment->info,
                                static_cast<unsigned>(r.width), static_cast<unsigned>(r.height)));
            if (!image) {
                return false;
            }
            const Bool ok = XShmGetImage(c.display.get(), c.root, image.get(), r.x, r.y, AllPlanes);
            if (!ok || c.trap.errors() != errorsBefore || c.trap.connectionLost()) {
                return false;
            }
            return updateFormat(c, *image) && placePart(c, *image, r);
        }
        OwnedImage image(XGetImage(c.display.get(), c.root, r.x, r.y,
                                   static_cast<unsigned>(r.width), static_cast<unsigned>(r.height),
                                   AllPlanes, ZPixmap));
        if (!image || c.trap.errors() != errorsBefore || c.trap.connectionLost() ||
            image->width != r.width || image->height != r.height) {
            return false;
        }
        return updateFormat(c, *image) && placePart(c, *image, r);
    }

    bool placePart(const Connection& c, const XImage& image, const ScreenRect& r) {
        std::uint32_t* to = buffer_.data() + static_cast<std::size_t>(r.y) * width_ + r.x;
        const auto* from = reinterpret_cast<const unsigned char*>(image.data);
        if (c.format.isBufferLayout()) {
            for (int y = 0; y < r.height; ++y) {
                std::memcpy(to + static_cast<std::size_t>(y) * width_,
                            from + static_cast<std::size_t>(y) * image.bytes_per_line,
                            static_cast<std::size_t>(r.width) * sizeof(std::uint32_t));
            }
            return true;
        }
        convertPixels(c.format, from, image.bytes_per_line, r.width, r.height, to, width_);
        return true;
    }

    void ensureBuffer() {
        const auto size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        if (buffer_.size() != size) {
            buffer_.assign(size, 0);
            freshTiles_.forgetAll();
        }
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
        if (!rootSize(*c, width, height)) {
            return false;
        }
        int errorBase = 0;
        if (XDamageQueryExtension(display, &c->damageEventBase, &errorBase)) {
            c->damage = XDamageCreate(display, c->root, XDamageReportRawRectangles);
        }
        c->inputEvents = selectInputEvents(*c);
        // Another server (or the same one back) may publish other profiles.
        ++profileRevision_;
        if (pickChords_) {
            // Held chords repeat as presses only, so a held chord stays one press.
            XkbSetDetectableAutoRepeat(display, True, nullptr);
            grabChords(*c);
        }
        connection_ = std::move(c);
        inputKnown_ = false;
        talked_ = true;
        pendingWidth_ = width;
        pendingHeight_ = height;
        everythingChanged_ = true;
        allocate(*connection_, width, height);
        return true;
    }

    // Raw motion and keys of every master device (raw events reach the root window whatever
    // window has the pointer, the focus or a grab, from XInput 2.1 on), and the root's own
    // motion events (a warp over the bare desktop sends no raw event).
    static bool selectInputEvents(Connection& c) {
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

    // The last known size stays until a new connection reads the screen again.
    void disconnect() {
        frame_ = {};
        freshTiles_.forgetAll();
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
            if (c.damage != 0 && event.type == c.damageEventBase + XDamageNotify) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
                noteDamage(ScreenRect{d.area.x, d.area.y, d.area.width, d.area.height});
            } else if (event.type == ConfigureNotify && event.xconfigure.window == c.root) {
                pendingWidth_ = event.xconfigure.width;
                pendingHeight_ = event.xconfigure.height;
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
                inputReported_ = true;
                if (pickChords_ && event.xmapping.request != MappingPointer) {
                    grabChords(c);
                }
            } else if (event.type == KeyPress || event.type == KeyRelease) {
                noteChord(c, event.xkey);
            } else if (c.inputEvents && event.type == GenericEvent &&
                       event.xcookie.extension == c.inputOpcode) {
                noteInput(c, event.xcookie);
            }
        }
        talked_ = false;
    }

    // Motion of any kind, or one of the polled keys going up or down: the next tick asks.
    void noteInput(Connection& c, XGenericEventCookie& cookie) {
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
    void noteChord(const Connection& c, const XKeyEvent& key) {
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

    // A busy screen sends many rectangles between two ticks; past a few dozen they are kept as
    // the one rectangle around them.
    void noteDamage(const ScreenRect& r) {
        freshTiles_.forget(r);
        constexpr std::size_t kMaxRects = 64;
        if (damaged_.size() < kMaxRects) {
            damaged_.push_back(r);
            return;
        }
        ScreenRect all = r;
        for (const ScreenRect& d : damaged_) {
            all = boundingRect(all, d);
        }
        damaged_.assign(1, all);
    }

    bool captureOnce(Connection& c) {
        if (!c.useShm) {
            return captureCopy(c);
        }
        if (captureShared(c)) {
            return true;
        }
        // Shared memory can fail where copying works; keep copying on this connection when it
        // does. When copying fails too, shared memory is not at fault.
        if (c.trap.connectionLost() || !captureCopy(c)) {
            return false;
        }
        c.sharedImage.reset();
        c.segment.reset();
        c.useShm = false;
        return true;
    }

    static bool rootSize(Connection& c, int& width, int& height) {
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned int w = 0;
        unsigned int h = 0;
        unsigned int border = 0;
        unsigned int depth = 0;
        const unsigned long errorsBefore = c.trap.errors();
        const Status ok =
            XGetGeometry(c.display.get(), c.root, &root, &x, &y, &w, &h, &border, &depth);
        if (ok == 0 || c.trap.errors() != errorsBefore || c.trap.connectionLost() || w == 0 ||
            h == 0) {
            return false;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }

    // Buffers for a new screen size; the last picture is gone with them.
    void allocate(Connection& c, int width, int height) {
        frame_ = {};
        width_ = width;
        height_ = height;
        freshTiles_.reset(width, height);
        c.sharedImage.reset();
        c.segment.reset();
        if (c.useShm && !createShared(c)) {
            c.useShm = false;
        }
        buffer_.clear();
    }

    bool createShared(Connection& c) {
        Display* display = c.display.get();
        SharedSegmentHandle segment(new SharedSegment);
        segment->display = display;
        segment->info.shmid = -1;
        SharedImage image(XShmCreateImage(
            display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, nullptr, &segment->info,
            static_cast<unsigned>(width_), static_cast<unsigned>(height_)));
        if (!image) {
            return false;
        }
        const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
        segment->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment->info.shmid < 0) {
            segment->removed = true;
            return false;
        }
        void* address = shmat(segment->info.shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            return false;
        }
        segment->mapped = true;
        segment->info.shmaddr = static_cast<char*>(address);
        segment->info.readOnly = False;
        image->data = segment->info.shmaddr;

        const unsigned long errorsBefore = c.trap.errors();
        const Bool sent = XShmAttach(display, &segment->info);
        XSync(display, False);
        if (!sent || c.trap.errors() != errorsBefore || c.trap.connectionLost()) {
            // A remote server cannot reach the segment and refuses it (BadAccess).
            return false;
        }
        segment->attachedInServer = true;
        shmctl(segment->info.shmid, IPC_RMID, nullptr);
        segment->removed = true;
        c.segment = std::move(segment);
        c.sharedImage = std::move(image);
        c.formatKnown = false;
        return true;
    }

    bool captureShared(Connection& c) {
        XImage* image = c.sharedImage.get();
        const unsigned long errorsBefore = c.trap.errors();
        const Bool ok = XShmGetImage(c.display.get(), c.root, image, 0, 0, AllPlanes);
        if (!ok || c.trap.errors() != errorsBefore || c.trap.connectionLost()) {
            return false;
        }
        if (!updateFormat(c, *image)) {
            return false;
        }
        if (c.format.isBufferLayout()) {
            // Read the segment in place: the server already wrote the buffer layout.
            frame_ = ScreenImage{reinterpret_cast<const std::uint32_t*>(image->data), width_,
                                 height_, image->bytes_per_line / 4};
            return true;
        }
        return convertIntoBuffer(c, *image);
    }

    bool captureCopy(Connection& c) {
        const unsigned long errorsBefore = c.trap.errors();
        OwnedImage image(XGetImage(c.display.get(), c.root, 0, 0, static_cast<unsigned>(width_),
                                   static_cast<unsigned>(height_), AllPlanes, ZPixmap));
        if (!image || c.trap.errors() != errorsBefore || c.trap.connectionLost() ||
            image->width != width_ || image->height != height_) {
            return false;
        }
        if (!updateFormat(c, *image)) {
            return false;
        }
        return convertIntoBuffer(c, *image);
    }

    bool convertIntoBuffer(const Connection& c, const XImage& image) {
        const auto size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        if (buffer_.size() != size) {
            buffer_.assign(size, 0);
            freshTiles_.forgetAll();
        }
        convertPixels(c.format, reinterpret_cast<const unsigned char*>(image.data),
                      image.bytes_per_line, width_, height_, buffer_.data(), width_);
        frame_ = ScreenImage{buffer_.data(), width_, height_, width_};
        return true;
    }

    // The layout of the captured pixels. TrueColor is fixed for the connection; the colour
    // tables of other visuals are read again for every capture, as programs may change them.
    bool updateFormat(Connection& c, const XImage& image) {
        const int visualClass = c.visual->c_class;
        if (c.formatKnown && visualClass == TrueColor) {
            return true;
        }
        const bool msbFirst = image.byte_order == MSBFirst;
        if (visualClass == TrueColor) {
            c.format =
                SourcePixelFormat::decomposed(image.bits_per_pixel, msbFirst, c.visual->red_mask,
                                              c.visual->green_mask, c.visual->blue_mask);
        } else if (visualClass == DirectColor) {
            c.format =
                SourcePixelFormat::decomposed(image.bits_per_pixel, msbFirst, c.visual->red_mask,
                                              c.visual->green_mask, c.visual->blue_mask);
            if (!readDirectColourLevels(c)) {
                return false;
            }
        } else {
            std::vector<std::uint32_t> palette;
            if (!readPalette(c, palette)) {
                return false;
            }
            c.format = SourcePixelFormat::indexedColour(image.bits_per_pixel, msbFirst,
                                                        std::move(palette));
        }
        c.formatKnown = c.format.supported();
        return c.formatKnown;
    }

    bool queryColours(Connection& c, std::vector<XColor>& colours) {
        const unsigned long errorsBefore = c.trap.errors();
        XQueryColors(c.display.get(), c.colormap, colours.data(), static_cast<int>(colours.size()));
        return c.trap.errors() == errorsBefore && !c.trap.connectionLost();
    }

    bool readPalette(Connection& c, std::vector<std::uint32_t>& palette) {
        const int entries = std::clamp(c.visual->map_entries, 1, 1 << 16);
        std::vector<XColor> colours(static_cast<std::size_t>(entries));
        for (int i = 0; i < entries; ++i) {
            colours[static_cast<std::size_t>(i)].pixel = static_cast<unsigned long>(i);
        }
        if (!queryColours(c, colours)) {
            return false;
        }
        palette.resize(colours.size());
        for (std::size_t i = 0; i < colours.size(); ++i) {
            palette[i] = (level8(colours[i].red) << 16) | (level8(colours[i].green) << 8) |
                         level8(colours[i].blue);
        }
        return true;
    }

    // DirectColor: each field of a pixel indexes its own channel of the colormap.
    bool readDirectColourLevels(Connection& c) {
        struct Channel {
            unsigned long mask;
            std::vector<std::uint8_t>* levels;
            unsigned short XColor::*component;
        };
        const Channel channels[] = {
            {c.visual->red_mask, &c.format.redLevels, &XColor::red},
            {c.visual->green_mask, &c.format.greenLevels, &XColor::green},
            {c.visual->blue_mask, &c.format.blueLevels, &XColor::blue},
        };
        for (const Channel& channel : channels) {
            const auto mask = static_cast<std::uint32_t>(channel.mask);
            const std::uint32_t size = channelFieldSize(mask);
            if (size == 0 || size > (1u << 16)) {
                return false;
            }
            const int shift = std::countr_zero(mask);
            std::vector<XColor> colours(size);
            for (std::uint32_t v = 0; v < size; ++v) {
                colours[v].pixel = static_cast<unsigned long>(v) << shift;
            }
            if (!queryColours(c, colours)) {
                return false;
            }
            for (std::uint32_t v = 0; v < size; ++v) {
                (*channel.levels)[v] =
                    static_cast<std::uint8_t>(level8(colours[v].*channel.component));
            }
        }
        return true;
    }

    std::string displayName_;
    bool allowShm_ = true;
    bool fixedPointer_ = false;
    int fixedX_ = 0;
    int fixedY_ = 0;
    bool plainKeys_ = true;
    bool pickChords_ = true;
    ShortcutKeys chordKeys_;
    bool chordRefusalSaid_[2] = {false, false};
    std::deque<std::string> notices_;
    std::uint64_t profileRevision_ = 1;
    std::unique_ptr<Connection> connection_;
    std::vector<std::uint32_t> buffer_;  // the picture when it cannot be read in place
    ScreenImage frame_;
    int width_ = 0;
    int height_ = 0;
    // The size the root announced last; the buffers follow at the next capture.
    int pendingWidth_ = 0;
    int pendingHeight_ = 0;
    // Half a tick: the keys polled after a pass are read with the pointer before it.
    static constexpr std::chrono::milliseconds kKeymapReuse{50};
    char keymap_[32] = {};
    bool keymapFresh_ = false;
    std::chrono::steady_clock::time_point keymapTime_;
    ScreenRegion damaged_;           // changed since the last capture (DAMAGE)
    FreshTiles freshTiles_;          // where buffer_ still holds what the screen shows
    bool everythingChanged_ = true;  // new connection, new size: nothing is known
    // The pointer and keymap as last asked for, and whether input was reported since.
    int recheckCalls_ = 5;
    bool inputKnown_ = false;
    bool inputReported_ = false;
    int callsSinceAsked_ = 0;
    int pointerX_ = 0;
    int pointerY_ = 0;
    bool pointerOnScreen_ = false;
    bool talked_ = true;  // requests were sent since the events were last read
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
