// The sampling tick: when the pass runs, on what capture, and what the polled keys do.
//
// Every 100 ms the sampling timer asks tick(): the pointer is read, the region the next pass
// reads (its footprint) is worked out (kept while nothing it follows from changed), the source
// is asked whether any pixel there changed, and the pass gate decides whether the pass must
// run; if so the footprint is captured and the sampling pass runs on it. Handlers that show a
// pass's result at once call passNow(), which runs the same steps without the gate. After the
// pass the tick hands the polled Q and W keys to the key handlers (keysPolled()).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/model/input.h"  // KeyState
#include "core/sampling/capture_source.h"
#include "core/sampling/pass_gate.h"
#include "core/sampling/screen_rect.h"

namespace hueloupe {

struct FootprintInputs;
struct Loupe;
class Shell;

// Whether unchanged passes are skipped. EveryTick runs the pass on a full capture on every tick,
// changed or not: the reference the skipping and the partial capture are tested against.
enum class PassPolicy { SkipUnchanged, EveryTick };

enum class PassOutcome {
    Ran,            // the pass ran on a fresh capture
    Skipped,        // nothing it reads changed since the last pass
    CaptureFailed,  // the capture (or the pass on it) failed; the next tick retries
    Threw,          // the pass threw (an allocation failure, a fault of a source): error()
};

class TickScheduler {
public:
    explicit TickScheduler(PassPolicy policy = PassPolicy::SkipUnchanged) : policy_(policy) {}

    // The sampling timer's tick: the pass, when anything it reads changed.
    PassOutcome tick(Loupe& L, CaptureSource& screen);
    // A pass now, whatever changed (a handler that shows the pass's result at once).
    PassOutcome passNow(Loupe& L, CaptureSource& screen);

    // The tick's poll of the pick keys: hands Q and W to the shell's key handlers. A key held
    // down acts on every tick; a key that went up or down changes the state once. Returns
    // whether the keys may have changed the state.
    bool keysPolled(Shell& shell, KeyState q, KeyState w);

    // Where the tool's own windows are, in screen pixels: a pass that reads them may be reading
    // its own pictures (the pass gate then knows an echo of its own repaints).
    void setOwnWindows(ScreenRegion windows) {
        if (windows != ownWindows_) {
            ownWindows_ = std::move(windows);
            footprintKnown_ = false;
        }
    }

    // A handler, a timer or a source changed what the pass reads: the next tick runs it.
    void stateChanged() { ++stateRevision_; }
    // Passes run so far (tests watch the skipping with it).
    std::uint64_t passCount() const { return passCount_; }
    PassPolicy policy() const { return policy_; }
    // Why the last pass threw (PassOutcome::Threw).
    const std::string& error() const { return error_; }

private:
    PassOutcome pass(Loupe& L, CaptureSource& screen, bool gated);
    // The pointer, the state revision and the region the next pass reads.
    const ScreenRegion& readPassInputs(const FootprintInputs& reads, CaptureSource& screen,
                                       PassInputs& in);
    // Captures what the pass reads; false when the capture failed. After the own windows'
    // repaint a source that cannot keep their last picture captures them anew, and
    // `contentChanged` then becomes true.
    bool captureFootprint(CaptureSource& screen, const ScreenRegion& footprint, bool ownRepaint,
                          bool& contentChanged);

    PassPolicy policy_;
    PassGate gate_;
    std::string error_;

    // The footprint follows from the state, the pointer and the screen size; with 51 points
    // working it out costs more than the rest of an idle tick, so it is kept while they stay.
    struct FootprintKey {
        int pointerX = 0;
        int pointerY = 0;
        std::uint64_t stateRevision = 0;
        std::uint64_t passCount = 0;
        int width = 0;
        int height = 0;
        friend bool operator==(const FootprintKey&, const FootprintKey&) = default;
    };
    FootprintKey footprintKey_;
    bool footprintKnown_ = false;
    ScreenRegion footprint_;
    std::uint64_t footprintDigest_ = 0;
    ScreenRegion ownWindows_;
    bool readsOwnWindows_ = false;
    ScreenRegion outsideOwnWindows_;  // the footprint's pixels outside the tool's own windows

    std::uint64_t stateRevision_ = 0;
    std::uint64_t passCount_ = 0;
    KeyState lastQ_ = KeyState::Up;
    KeyState lastW_ = KeyState::Up;
};

}  // namespace hueloupe
