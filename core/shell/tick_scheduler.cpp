// The sampling tick, from the timer to the pass.
#include "core/shell/tick_scheduler.h"

#include <exception>

#include "core/sampling/loupe.h"
#include "core/sampling/pass_footprint.h"
#include "core/sampling/patch_geometry.h"
#include "core/sampling/sampling_pass.h"
#include "core/shell/keyboard.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"

namespace hueloupe {

PassOutcome TickScheduler::tick(Loupe& L, CaptureSource& screen) {
    return pass(L, screen, policy_ == PassPolicy::SkipUnchanged);
}

PassOutcome TickScheduler::passNow(Loupe& L, CaptureSource& screen) {
    return pass(L, screen, false);
}

namespace {

// What the pass about to run reads besides the pointer, as the state holds it now.
FootprintInputs footprintInputs(const Loupe& L) {
    return {.points = L.st.points,
            .geometry = patchGeometry(L.magnifier.zoom()),
            .magnifierShows = L.magnifier.shows(),
            .lineMode = lineMode(L.ui)};
}

}  // namespace

// A pass that throws is skipped like a failed capture: the next tick starts a fresh pass from
// the same state, which every pass rebuilds.
PassOutcome TickScheduler::pass(Loupe& L, CaptureSource& screen, bool gated) {
    try {
        PassInputs in;
        const ScreenRegion& footprint = readPassInputs(footprintInputs(L), screen, in);
        bool changed = screen.contentChanged(footprint);
        // A change inside the own windows alone, right after a pass that changed them, is that
        // pass's repaint (pass_gate.h).
        const bool ownRepaint = gated && changed && gate_.mayBeOwnRepaint(in) &&
                                !screen.contentChanged(outsideOwnWindows_);
        if (ownRepaint) {
            changed = false;
        }
        if (gated && !gate_.passNeeded(in, changed)) {
            return PassOutcome::Skipped;
        }
        const bool captured = captureFootprint(screen, footprint, ownRepaint, changed);
        const std::uint64_t shownBefore = shownDigest(L.ui, L.placement);
        if (!captured || !runSamplingPass(L, screen.image(), in.pointerX, in.pointerY)) {
            gate_.reset();
            return PassOutcome::CaptureFailed;
        }
        ++passCount_;
        gate_.passRan(in, changed, shownBefore, shownDigest(L.ui, L.placement));
        return PassOutcome::Ran;
    } catch (const std::exception& e) {
        error_ = e.what();
    } catch (...) {
        error_ = "unknown error";
    }
    gate_.reset();
    return PassOutcome::Threw;
}

const ScreenRegion& TickScheduler::readPassInputs(const FootprintInputs& reads,
                                                  CaptureSource& screen, PassInputs& in) {
    in.pointerKnown = screen.pointer(in.pointerX, in.pointerY);
    if (!in.pointerKnown) {
        // An unknown pointer counts as off the screen.
        in.pointerX = -1;
        in.pointerY = -1;
    }
    in.stateRevision = stateRevision_;
    const FootprintKey key{in.pointerX, in.pointerY,          stateRevision_,
                           passCount_,  screen.screenWidth(), screen.screenHeight()};
    if (!(key == footprintKey_) || !footprintKnown_) {
        footprint_ = passFootprint(reads, in.pointerX, in.pointerY, key.width, key.height);
        footprintDigest_ = regionDigest(footprint_);
        readsOwnWindows_ = intersectsAny(footprint_, ownWindows_);
        outsideOwnWindows_ = readsOwnWindows_ ? outsideOf(footprint_, ownWindows_) : ScreenRegion{};
        footprintKey_ = key;
        footprintKnown_ = true;
    }
    in.footprintDigest = footprintDigest_;
    in.readsOwnWindows = readsOwnWindows_;
    return footprint_;
}

// After the own windows' repaint the pass reads them as the last capture saw them; a source that
// cannot keep them captures them anew, and the pass then counts as run for a change.
bool TickScheduler::captureFootprint(CaptureSource& screen, const ScreenRegion& footprint,
                                     bool ownRepaint, bool& contentChanged) {
    const int width = screen.screenWidth();
    const int height = screen.screenHeight();
    bool captured = false;
    if (policy_ == PassPolicy::EveryTick) {
        captured = screen.capture();
    } else if (ownRepaint && screen.captureRegionKeepingTheRest(outsideOwnWindows_)) {
        captured = true;
    } else {
        captured = screen.captureRegion(footprint);
        contentChanged = contentChanged || ownRepaint;
    }
    if (captured && (screen.screenWidth() != width || screen.screenHeight() != height)) {
        // The screen changed size: the region was worked out for the old one.
        captured = screen.capture();
    }
    return captured;
}

bool TickScheduler::keysPolled(Shell& shell, KeyState q, KeyState w) {
    const bool acted = keysMayAct(q, w, lastQ_, lastW_);
    lastQ_ = q;
    lastW_ = w;
    shell.pollKeys(q, w);
    if (acted) {
        stateChanged();
    }
    return acted;
}

}  // namespace hueloupe
