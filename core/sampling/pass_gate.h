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
// its own plot), and each repaint of a changed picture is a change of those pixels. Such a
// pass can draw a picture that differs from the one shown every time: the line crosses the
// contrast markers its own peaks place, so the plot alternates between two pictures, and a
// pass answering the repaint of the last one would run on every tick. A run of passes on
// consecutive ticks with the same inputs, each run only because the content changed, that
// brings back a picture shown before in that run is such an echo: the gate then waits for
// another change of its inputs. Only a footprint that crosses the tool's own windows can echo:
// elsewhere a screen that alternates between pictures is measured on every tick.
#pragma once

#include <array>

#include <cstdint>

#include "core/model/input.h"  // KeyState

namespace hueloupe {

struct WindowModel;

struct PassInputs {
    bool pointerKnown = false;
    int pointerX = 0;
    int pointerY = 0;
    std::uint64_t stateRevision = 0;    // bumped by every handler and timer outside the pass
    std::uint64_t footprintDigest = 0;  // regionDigest of the pass's footprint
    // The footprint crosses one of the tool's own windows: only then can a change of its pixels
    // be the repaint of the last pass's own picture.
    bool readsOwnWindows = false;
    friend bool operator==(const PassInputs&, const PassInputs&) = default;
};

class PassGate {
public:
    // Asked once per tick; contentChanged: a pixel of the footprint may differ from the last
    // capture.
    bool passNeeded(const PassInputs& in, bool contentChanged);
    // After a pass ran: shownBefore / shownAfter are shownDigest() around it.
    void passRan(const PassInputs& in, bool contentChanged, std::uint64_t shownBefore,
                 std::uint64_t shownAfter);
    // Forget everything: the next tick runs the pass.
    void reset() {
        ran_ = false;
        settled_ = false;
        echoing_ = false;
        echoRun_ = 0;
    }
    bool settled() const { return settled_; }
    // The last passes only answered the repaints of their own pictures.
    bool echoing() const { return echoing_; }

private:
    // The longest cycle of pictures an echo is recognised in.
    static constexpr int kEchoPictures = 4;

    bool ran_ = false;
    bool settled_ = false;
    bool echoing_ = false;
    int ticksSincePass_ = 0;
    PassInputs last_;
    // What was shown before each pass of the current run of passes that ran on consecutive
    // ticks with unchanged inputs for a content change only, the latest last.
    std::array<std::uint64_t, kEchoPictures> echoShown_{};
    int echoRun_ = 0;
};

// Whether the tick's poll of the Q and W keys may change the state: a key is down (it acts on
// every tick) or a key's state differs from the last poll's.
bool keysMayAct(KeyState q, KeyState w, KeyState lastQ, KeyState lastW);

// A digest of everything the windows show: the pictures' generations and every control's
// caption, visibility, geometry and colour, and both window captions.
std::uint64_t shownDigest(const WindowModel& ui);

}  // namespace hueloupe
