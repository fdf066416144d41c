// Whether the next tick must run the sampling pass, decided in one place.
//
// A pass is a function of the pixels it reads, the pointer and the state (points, controls,
// views, timer-driven state), plus what the previous pass left behind (the patch means its
// deviations are measured against, the plot's lagging mid level). So a pass may be skipped
// when, since the last pass, no pixel it reads changed, the pointer did not move, nothing
// changed the state and the region it reads is the same, and the last pass was itself such a
// repeat that changed nothing shown: then the previous pass's leftovers are those of this
// frame, and running it again would draw exactly what is shown.
//
// The pass also reads the tool's own windows where the footprint crosses them (a line across
// its own plot), and each repaint of a changed picture changes those pixels. A pass that
// answered such a repaint would read its own last picture and draw another (the line crosses
// the contrast markers its own peaks place), and its repaint would call for the next pass: the
// plot would drift and redraw forever. The rule: a change of the pixels in the tool's own
// windows, and of nothing else the pass reads, on the tick right after a pass that changed what
// the windows show, with the same inputs, is that pass's own repaint. It calls for no pass of
// its own; the repeats that settle the last pass (see above) read the own windows' pixels as
// the last capture saw them (CaptureSource::captureRegionKeepingTheRest), so they settle as on
// a still screen. Every other change is measured: a change outside the own windows, a change
// inside them when the last pass changed nothing shown (another window over them, a cursor),
// or one later than the next tick; and every such pass captures the own windows afresh. What
// the rule cannot tell apart: another program changing pixels inside the tool's windows on
// that very tick (a window opened over the plot within 100 ms of its repaint) is taken for the
// repaint, and read at the next change of the pointer, the state or any pixel the pass reads.
#pragma once

#include <cstdint>

#include "core/model/input.h"  // KeyState

namespace hueloupe {

struct WindowModel;
struct ControlPlacement;

struct PassInputs {
    bool pointerKnown = false;
    int pointerX = 0;
    int pointerY = 0;
    std::uint64_t stateRevision = 0;    // bumped by every handler and timer outside the pass
    std::uint64_t footprintDigest = 0;  // regionDigest of the pass's footprint
    // The footprint crosses one of the tool's own windows: only then can a change of its pixels
    // be the repaint of the last pass's own pictures.
    bool readsOwnWindows = false;
    friend bool operator==(const PassInputs&, const PassInputs&) = default;
};

class PassGate {
public:
    // Asked once per tick; contentChanged: a pixel of the footprint may differ from the last
    // capture.
    bool passNeeded(const PassInputs& in, bool contentChanged);
    // Asked before passNeeded, when the footprint's pixels changed: whether a change inside the
    // tool's own windows alone may be the repaint of the last pass's pictures (that pass ran on
    // the previous tick with these inputs and changed what the windows show).
    bool mayBeOwnRepaint(const PassInputs& in) const {
        return ran_ && in.readsOwnWindows && in == last_ && shownChanged_ && ticksSincePass_ == 0;
    }
    // After a pass ran: shownBefore / shownAfter are shownDigest() around it.
    void passRan(const PassInputs& in, bool contentChanged, std::uint64_t shownBefore,
                 std::uint64_t shownAfter);
    // Forget everything: the next tick runs the pass.
    void reset() {
        ran_ = false;
        settled_ = false;
        shownChanged_ = false;
    }
    bool settled() const { return settled_; }

private:
    bool ran_ = false;
    bool settled_ = false;
    bool shownChanged_ = false;  // the last pass changed what the windows show
    int ticksSincePass_ = 0;
    PassInputs last_;
};

// Whether the tick's poll of the Q and W keys may change the state: a key is down (it acts on
// every tick) or a key's state differs from the last poll's.
bool keysMayAct(KeyState q, KeyState w, KeyState lastQ, KeyState lastW);

// A digest of everything the windows show: the pictures' generations and every control's
// caption, visibility, geometry (as layoutMainWindow places it) and colour, and both window
// captions.
std::uint64_t shownDigest(const WindowModel& ui, const ControlPlacement& placement);

}  // namespace hueloupe
