// The sampling tick without a window: a pass runs when the pointer moved, a pixel it reads
// changed or a handler changed the state, and is skipped otherwise; a failed capture and a
// throwing source are retried on the next tick; the polled keys act through the tick.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/sampling/capture_source.h"
#include "core/sampling/loupe.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"
#include "core/shell/tick_scheduler.h"
#include "support/synthetic_screen.h"

namespace hueloupe {
namespace {

using test::SyntheticScreen;

// A screen that reports changes the way the X11 source with DAMAGE does: a repaint marks its
// rectangle; asking about a region that misses every mark forgets them, and so does a capture.
class FakeScreen : public CaptureSource {
public:
    FakeScreen() : screen_(SyntheticScreen::patterned(320, 200, 7)) {}

    bool capture() override {
        ++fullCaptures;
        return grab();
    }
    bool captureRegion(const ScreenRegion& region) override {
        ++regionCaptures;
        lastRegion = region;
        return grab();
    }
    bool contentChanged(const ScreenRegion& region) override {
        const bool changed = intersectsAny(damaged_, region);
        if (!changed) {
            damaged_.clear();
        }
        return changed;
    }
    ScreenImage image() const override { return screen_.image(); }
    int screenWidth() const override { return screen_.width; }
    int screenHeight() const override { return screen_.height; }
    bool pointer(int& x, int& y) override {
        x = pointerX;
        y = pointerY;
        return pointerKnown;
    }

    void repaint(const ScreenRect& r, std::uint32_t seed = 99) {
        screen_.repaint(r, seed);
        damaged_.push_back(r);
    }

    int pointerX = 100;
    int pointerY = 80;
    bool pointerKnown = true;
    bool failCapture = false;
    bool throwOnCapture = false;
    int fullCaptures = 0;
    int regionCaptures = 0;
    ScreenRegion lastRegion;

private:
    bool grab() {
        if (throwOnCapture) {
            throw std::runtime_error("the source broke");
        }
        damaged_.clear();
        return !failCapture;
    }

    SyntheticScreen screen_;
    ScreenRegion damaged_;
};

struct Tick : ::testing::Test {
    Tick() {
        Shell(L).startUp(screen.screenWidth(), screen.screenHeight());
        L.ui.splashView.visible = false;
    }
    // Ticks until the gate has settled (a repeat that changed nothing shown), at most ten.
    void settle() {
        for (int i = 0; i < 10 && scheduler.tick(L, screen) == PassOutcome::Ran; ++i) {
        }
    }
    Loupe L;
    FakeScreen screen;
    TickScheduler scheduler;
};

TEST_F(Tick, RunsThePassOnlyWhenSomethingItReadsChanged) {
    settle();
    ASSERT_EQ(scheduler.tick(L, screen), PassOutcome::Skipped) << "an unchanged tick ran";

    struct Case {
        const char* what;
        void (*change)(FakeScreen&, TickScheduler&);
        PassOutcome expected;
    };
    const Case cases[] = {
        {"nothing", [](FakeScreen&, TickScheduler&) {}, PassOutcome::Skipped},
        {"the pointer moved", [](FakeScreen& s, TickScheduler&) { s.pointerX += 3; },
         PassOutcome::Ran},
        {"a handler changed the state", [](FakeScreen&, TickScheduler& t) { t.stateChanged(); },
         PassOutcome::Ran},
        {"a pixel under the pointer's patch changed",
         [](FakeScreen& s, TickScheduler&) {
             s.repaint({s.pointerX - 1, s.pointerY - 1, 3, 3});
         },
         PassOutcome::Ran},
        {"a pixel far from every patch changed",
         [](FakeScreen& s, TickScheduler&) {
             s.repaint({300, 180, 5, 5});
         },
         PassOutcome::Skipped},
        {"the pointer left the screen",
         [](FakeScreen& s, TickScheduler&) { s.pointerKnown = false; }, PassOutcome::Ran},
    };
    for (const Case& c : cases) {
        c.change(screen, scheduler);
        EXPECT_EQ(scheduler.tick(L, screen), c.expected) << c.what;
        settle();
    }
}

TEST_F(Tick, CapturesOnlyTheFootprintAndCountsThePassesThatRan) {
    const std::uint64_t before = scheduler.passCount();
    ASSERT_EQ(scheduler.tick(L, screen), PassOutcome::Ran);
    EXPECT_EQ(scheduler.passCount(), before + 1);
    EXPECT_EQ(screen.fullCaptures, 0);
    ASSERT_FALSE(screen.lastRegion.empty());
    bool holdsPointer = false;
    for (const ScreenRect& r : screen.lastRegion) {
        holdsPointer = holdsPointer || r.contains(screen.pointerX, screen.pointerY);
        EXPECT_LT(r.width * r.height, screen.screenWidth() * screen.screenHeight());
    }
    EXPECT_TRUE(holdsPointer);
}

TEST(TickPolicy, EveryTickRunsTheFullCaptureEvenWhenNothingChanged) {
    Loupe L;
    FakeScreen screen;
    Shell(L).startUp(screen.screenWidth(), screen.screenHeight());
    TickScheduler scheduler(PassPolicy::EveryTick);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(scheduler.tick(L, screen), PassOutcome::Ran) << "tick " << i;
    }
    EXPECT_EQ(screen.fullCaptures, 5);
    EXPECT_EQ(screen.regionCaptures, 0);
}

TEST_F(Tick, AFailedCaptureOrAThrowingSourceIsRetriedOnTheNextTick) {
    settle();
    screen.failCapture = true;
    scheduler.stateChanged();
    EXPECT_EQ(scheduler.tick(L, screen), PassOutcome::CaptureFailed);
    screen.failCapture = false;
    // Nothing changed since, but the failed pass left nothing to skip against.
    EXPECT_EQ(scheduler.tick(L, screen), PassOutcome::Ran);

    settle();
    screen.throwOnCapture = true;
    scheduler.stateChanged();
    EXPECT_EQ(scheduler.tick(L, screen), PassOutcome::Threw);
    EXPECT_EQ(scheduler.error(), "the source broke");
    screen.throwOnCapture = false;
    EXPECT_EQ(scheduler.tick(L, screen), PassOutcome::Ran);
}

TEST_F(Tick, PassNowRunsWithoutTheGate) {
    settle();
    ASSERT_EQ(scheduler.tick(L, screen), PassOutcome::Skipped);
    EXPECT_EQ(scheduler.passNow(L, screen), PassOutcome::Ran);
}

TEST_F(Tick, PolledKeysActWhileDownAndOnceWhenTheyChange) {
    settle();
    struct Step {
        KeyState q;
        KeyState w;
        bool acts;
    };
    constexpr KeyState up = KeyState::Up;
    constexpr KeyState down = KeyState::Down;
    const Step steps[] = {
        {up, up, false},                // up and unchanged
        {down, up, true},               // Q goes down
        {down, up, true},               // held: acts on every tick
        {up, up, true},                 // Q goes up
        {up, up, false},                // up again
        {up, down, true},               // W goes down
        {up, up, true},                 // W goes up
        {KeyState::Unknown, up, true},  // a poll that cannot tell differs from the last one
        {KeyState::Unknown, up, false},
    };
    Shell shell(L);
    int n = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(scheduler.keysPolled(shell, s.q, s.w), s.acts) << "step " << n;
        // A poll that may have acted brings the pass back; one that did not leaves it skipped.
        EXPECT_EQ(scheduler.tick(L, screen) == PassOutcome::Ran, s.acts) << "step " << n;
        settle();
        ++n;
    }
}

// A screen whose pixels under the pointer alternate on every tick: measured on every tick, also
// where the pass had seen the same pictures before. So too inside the tool's own window when the
// source cannot keep the rest of its picture: the pass then cannot read the window as it was,
// and nothing is skipped on a guess (the own repaint's rule: plot_own_window_test.cpp).
TEST_F(Tick, AlternatingPixelsAreMeasuredOnEveryTick) {
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "inside the own window" : "elsewhere");
        Loupe loupe;
        FakeScreen alternating;
        Shell(loupe).startUp(alternating.screenWidth(), alternating.screenHeight());
        loupe.ui.splashView.visible = false;
        TickScheduler ticks;
        ticks.setOwnWindows({own ? ScreenRect{80, 60, 60, 60} : ScreenRect{250, 150, 60, 40}});
        const ScreenRect underPointer{alternating.pointerX - 15, alternating.pointerY - 15, 30, 30};
        int ran = 0;
        for (int t = 0; t < 40; ++t) {
            alternating.repaint(underPointer, t % 2);  // two pictures, one after the other
            ran += ticks.tick(loupe, alternating) == PassOutcome::Ran ? 1 : 0;
        }
        EXPECT_EQ(ran, 40);
    }
}

}  // namespace
}  // namespace hueloupe
