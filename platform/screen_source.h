// Screen sources: where the sampling pass gets its picture, the pointer and the polled keys
// (the capture itself as every CaptureSource offers it).
//
// One small interface with final backends (X11 with MIT-SHM, the ScreenCast portal of a Wayland
// session, a still image) created by one factory. X11, D-Bus and PipeWire headers appear only
// in the backends' .cpp files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/display_values.h"  // PublishedProfile
#include "core/model/input.h"           // KeyState
#include "core/sampling/capture_source.h"

namespace hueloupe {

enum class PolledKey { Q, W };

class ScreenSource : public CaptureSource {
public:
    ~ScreenSource() override = default;

    // A hint from the tool's own windows: the pointer moved over them, which a source that is
    // told of moves rather than asking for them may not hear of; the next pointer() asks.
    virtual void pointerMayHaveMoved() {}
    // Down/up state of a pick key. Down while the
    // plain key is held (unless plain keys are off) or its chord is held, and once after a
    // press that went up again before this poll.
    virtual KeyState keyState(PolledKey key) = 0;
    // Whether the key with this native code (an X keycode) is physically down now, asked with
    // a round trip. A key release of the tool's windows that comes while the key is still
    // down is a repeat of a held key (XWayland sends those unflagged), not a release.
    virtual bool keyHeld(std::uint32_t nativeKeyCode) {
        (void)nativeKeyCode;
        return false;
    }
    // The monitors and the display profiles the desktop publishes for them (X11: the root
    // window's _ICC_PROFILE, _ICC_PROFILE_1, ... in the server's monitor order). Asked again
    // whenever displayProfileRevision() changes: a profile set or replaced while the tool runs.
    virtual std::uint64_t displayProfileRevision() { return 0; }
    virtual std::vector<PublishedProfile> displayProfiles() { return {}; }
    // The tool's main window (an X window id, as XWayland knows it): dialogs the desktop shows
    // for the source (the portal's share dialog) are stacked above it. 0: none.
    virtual void setParentWindow(std::uint64_t x11Window) { (void)x11Window; }
    // A short name for diagnostics ("x11-shm", "x11", "portal", "image").
    virtual std::string name() const = 0;
    // A fact the user should hear about once (e.g. the portal fell back to X11); empty when
    // there is none. Each call takes the oldest waiting one.
    virtual std::string takeNotice() { return {}; }
    // A standing condition the window keeps in view (e.g. the screen share was cancelled);
    // empty when all is well.
    virtual std::string status() const { return {}; }
};

// Which desktop interface provides the picture.
enum class ScreenSourceKind {
    Auto,    // the portal in a Wayland session, X11 otherwise
    X11,     // the X server (under Wayland: XWayland, which sees only X11 windows)
    Portal,  // the ScreenCast portal and PipeWire
};

struct ScreenSourceOptions {
    std::string imagePath;      // a PNG or JPEG that stands in for the screen
    bool fixedPointer = false;  // use pointerX/pointerY instead of the real pointer
    int pointerX = 0;
    int pointerY = 0;
    std::string display;      // X display name; empty means $DISPLAY
    bool forceNoShm = false;  // X11 without MIT-SHM (also HUELOUPE_NO_SHM=1)
    // X11 with input events: the pointer is asked for at least every this many calls even when
    // nothing was reported (a pointer warped over another client's window reports nothing).
    int pointerRecheckCalls = 5;
    ScreenSourceKind kind = ScreenSourceKind::Auto;
    // The pick keys: the plain Q and W polled whatever application is in front (they reach
    // that application too), and the chords Ctrl+Alt+Q and Ctrl+Alt+W, grabbed so that no other
    // window sees them. Both act alike.
    bool plainKeys = true;
    bool pickChords = true;
    std::string tokenDirectory;  // where the portal's restore token lives; empty: the default
};

// True when the environment describes a Wayland session (XDG_SESSION_TYPE=wayland or
// WAYLAND_DISPLAY set).
bool waylandSession();

// Creates the source: a still image when imagePath is set, otherwise X11 or the portal as
// options.kind asks. The portal source needs the X11 display too (the tool's windows and keys
// live there). Returns null and fills error when no source can be opened (e.g. no X display).
std::unique_ptr<ScreenSource> createScreenSource(const ScreenSourceOptions& options,
                                                 std::string& error);

}  // namespace hueloupe
