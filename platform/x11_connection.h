// The X11 screen source's connection to the server: the error trap and the stretch of Xlib
// calls it guards, the handles of the display and of shared memory, and what lives on one
// connection. Private to the X11 files of platform/ (the only code that includes X11 headers).
#pragma once

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <pthread.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/pixel_conversion.h"
#include "platform/screen_source.h"

namespace hueloupe::x11 {

// Records the protocol errors and the loss of one display's connection. Xlib's default
// handlers print and exit; ours (installed by XCallScope) count errors of trapped displays
// and pass every other display's errors to the handler they replaced.
class ErrorTrap {
public:
    ErrorTrap() = default;
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    ~ErrorTrap() {
        auto& all = traps();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }

    void watch(Display* display) {
        display_ = display;
        traps().push_back(this);
        // Replaces the exit() Xlib would otherwise call once the connection is lost.
        XSetIOErrorExitHandler(display, &ErrorTrap::onConnectionLost, this);
    }

    unsigned long errors() const { return errors_; }
    bool connectionLost() const { return connectionLost_; }

    static int onError(Display* display, XErrorEvent* event) {
        if (ErrorTrap* trap = find(display)) {
            ++trap->errors_;
            return 0;
        }
        return forwardError != nullptr ? forwardError(display, event) : 0;
    }
    // Called first on a lost connection; quiet for ours (the caller reports the failure).
    static int onIoError(Display* display) {
        if (find(display) != nullptr) {
            return 0;
        }
        return forwardIoError != nullptr ? forwardIoError(display) : 0;
    }

    static inline XErrorHandler forwardError = nullptr;
    static inline XIOErrorHandler forwardIoError = nullptr;

private:
    static std::vector<ErrorTrap*>& traps() {
        static std::vector<ErrorTrap*> all;
        return all;
    }
    static ErrorTrap* find(Display* display) {
        for (ErrorTrap* trap : traps()) {
            if (trap->display_ == display) {
                return trap;
            }
        }
        return nullptr;
    }
    static void onConnectionLost(Display*, void* trap) {
        static_cast<ErrorTrap*>(trap)->connectionLost_ = true;
    }

    Display* display_ = nullptr;
    unsigned long errors_ = 0;
    bool connectionLost_ = false;
};

// Wraps every stretch of Xlib calls on our displays. Xlib's error handlers are process-wide
// and the toolkit may install its own, so ours are installed for the stretch and the previous
// ones put back after it; a display is only read inside such a stretch, so every error of
// ours arrives while ours are in place.
// Writing to a server that went away raises SIGPIPE, whose default action ends the process:
// the signal is blocked for the stretch, and one raised meanwhile is taken off the pending set
// before the old mask returns.
class XCallScope {
public:
    XCallScope() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previousMask_);
        pipeAlreadyPending_ = pipePending();
        previousError_ = XSetErrorHandler(&ErrorTrap::onError);
        previousIoError_ = XSetIOErrorHandler(&ErrorTrap::onIoError);
        savedForwardError_ = ErrorTrap::forwardError;
        savedForwardIoError_ = ErrorTrap::forwardIoError;
        if (previousError_ != &ErrorTrap::onError) {
            ErrorTrap::forwardError = previousError_;
        }
        if (previousIoError_ != &ErrorTrap::onIoError) {
            ErrorTrap::forwardIoError = previousIoError_;
        }
    }
    XCallScope(const XCallScope&) = delete;
    XCallScope& operator=(const XCallScope&) = delete;
    ~XCallScope() {
        XSetErrorHandler(previousError_);
        XSetIOErrorHandler(previousIoError_);
        ErrorTrap::forwardError = savedForwardError_;
        ErrorTrap::forwardIoError = savedForwardIoError_;
        if (!pipeAlreadyPending_ && pipePending()) {
            const timespec noWait{};
            sigtimedwait(&pipe_, nullptr, &noWait);
        }
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    }

private:
    static bool pipePending() {
        sigset_t pending;
        sigemptyset(&pending);
        return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }

    sigset_t pipe_{};
    sigset_t previousMask_{};
    bool pipeAlreadyPending_ = false;
    XErrorHandler previousError_ = nullptr;
    XIOErrorHandler previousIoError_ = nullptr;
    XErrorHandler savedForwardError_ = nullptr;
    XIOErrorHandler savedForwardIoError_ = nullptr;
};

// Marks, when a stretch of requests ends, that replies to them may have brought events along
// (Xlib and XCB queue those while they wait), so the next tick reads the queue.
struct TalkMark {
    explicit TalkMark(bool& talked) : talked_(talked) {}
    TalkMark(const TalkMark&) = delete;
    TalkMark& operator=(const TalkMark&) = delete;
    ~TalkMark() { talked_ = true; }
    bool& talked_;
};

// A reply of XCB, which the caller frees with free().
struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, XcbFree>;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// A System V segment mapped here and, once attached, in the server. Marked for removal as
// soon as both sides are attached, so the kernel frees it even if this process is killed.
struct SharedSegment {
    Display* display = nullptr;
    XShmSegmentInfo info{};
    bool mapped = false;
    bool attachedInServer = false;
    bool removed = false;
};
struct SharedSegmentDeleter {
    void operator()(SharedSegment* segment) const {
        if (segment->attachedInServer) {
            XShmDetach(segment->display, &segment->info);
        }
        if (segment->mapped) {
            shmdt(segment->info.shmaddr);
        }
        if (!segment->removed) {
            shmctl(segment->info.shmid, IPC_RMID, nullptr);
        }
        delete segment;
    }
};
using SharedSegmentHandle = std::unique_ptr<SharedSegment, SharedSegmentDeleter>;

// An XImage whose pixel memory is the shared segment: only the header is freed here.
struct SharedImageDeleter {
    void operator()(XImage* image) const {
        image->data = nullptr;
        XDestroyImage(image);
    }
};
using SharedImage = std::unique_ptr<XImage, SharedImageDeleter>;

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using OwnedImage = std::unique_ptr<XImage, ImageDeleter>;

// One connection to the server and what lives on it. Members are destroyed bottom-up: the
// image and the segment (detached while the display is open), then the display, then the
// trap, so errors raised while closing still reach it.
struct Connection {
    ErrorTrap trap;
    DisplayHandle display;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    bool useShm = false;
    SharedSegmentHandle segment;
    SharedImage sharedImage;
    SourcePixelFormat format;
    bool formatKnown = false;
    // DAMAGE on the root window; 0 when the server lacks the extension (then every tick counts
    // as a change). Freed with the connection by the server.
    Damage damage = 0;
    int damageEventBase = 0;
    // XInput 2 input events on the root window (false when the server lacks XInput 2.2: then
    // the pointer and the keys are asked for on every tick).
    bool inputEvents = false;
    int inputOpcode = 0;
    // The polled keys' codes in the current keyboard mapping (read again after it changes).
    bool keyCodesKnown = false;
    KeyCode qCode = 0;
    KeyCode wCode = 0;
    KeyCode keyCode(PolledKey key) const { return key == PolledKey::Q ? qCode : wCode; }
    // The keycodes the pick chords are grabbed with (0: not grabbed).
    KeyCode chordQ = 0;
    KeyCode chordW = 0;
    // RandR for the monitors (0.0: the server has no RandR 1.5), the profile atoms.
    bool randrMonitors = false;
    int randrEventBase = 0;
    std::vector<Atom> profileAtoms;  // _ICC_PROFILE, _ICC_PROFILE_1, ...
};

}  // namespace hueloupe::x11
