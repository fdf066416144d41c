// A line across the tool's own plot: the pass then reads what the plot shows. Its pictures
// alternate (the line crosses the contrast markers its own peaks place), so a pass that answers
// the repaint of its own picture would run on every tick; the tick must let it settle, and
// still measure at once what changes for any other reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/layout/main_window_layout.h"
#include "core/sampling/capture_source.h"
#include "core/sampling/loupe.h"
#include "core/sampling/pass_footprint.h"
#include "core/sampling/sampling_pass.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"
#include "core/shell/tick_scheduler.h"
#include "support/synthetic_screen.h"

namespace hueloupe {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPointerX = 1440;
constexpr int kPointerY = 1040;

// Red, yellow, blue and green corners blended across the screen.
test::SyntheticScreen cornerGradient() {
    test::SyntheticScreen s(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double u = x / (kWidth - 1.0);
            const double v = y / (kHeight - 1.0);
            s.set(x, y, static_cast<int>(std::lround(255 * (1 - v))),
                  static_cast<int>(std::lround(255 * u)),
                  static_cast<int>(std::lround(255 * (1 - u) * v)));
        }
    }
    return s;
}

// Line mode with the noise panel, a diagonal across the whole screen and the window as wide as
// the screen at 0, 300: the line crosses the plot.
void setUpLineAcrossWindow(Loupe& L, const test::SyntheticScreen& screen) {
    Shell(L).startUp(kWidth, kHeight);
    Shell(L).endSplash();
    Shell(L).switchToLineMode();
    Shell(L).switchLowerPanel();
    auto& p = L.st.points;
    p.x[1] = 5;
    p.y[1] = 5;
    p.x[2] = kWidth - 6;
    p.y[2] = kHeight - 6;
    p.count = 2;
    runSamplingPass(L, screen.image(), kPointerX, kPointerY);
    MouseInput middle;
    middle.middle = true;
    onPlotPress(L.plot, L.ui.mainWindow, middle);
    onMainWindowResize(L.ui, L.placement, L.strips, L.st.views.colourModel);
    L.ui.mainWindow.left = 0;
    L.ui.mainWindow.top = 300;
}

// The screen with the main window on it as the X server shows it: black, with the plot.
void showWindow(const Loupe& L, const test::SyntheticScreen& desktop, test::SyntheticScreen& out) {
    out = desktop;
    const auto& w = L.ui.mainWindow;
    for (int y = w.top; y < std::min(w.top + w.height, kHeight); ++y) {
        for (int x = w.left; x < std::min(w.left + w.width, kWidth); ++x) {
            out.set(x, y, 0, 0, 0);
        }
    }
    const BgraBitmap& plot = L.ui.plotView.canvas;
    for (int y = 0; y < plot.height(); ++y) {
        for (int x = 0; x < plot.width(); ++x) {
            const int sx = w.left + layoutMainWindow(L.ui, L.placement).plotView.left + x;
            const int sy = w.top + layoutMainWindow(L.ui, L.placement).plotView.top + y;
            if (sx < kWidth && sy < kHeight) {
                const BgraPixel c = plot.scanline(y)[x];
                out.set(sx, sy, c.red, c.green, c.blue);
            }
        }
    }
}

bool changedIn(const ScreenRegion& region, const test::SyntheticScreen& a,
               const test::SyntheticScreen& b) {
    for (const ScreenRect& r : region) {
        for (int y = r.y; y < r.bottom(); ++y) {
            for (int x = r.x; x < r.right(); ++x) {
                if (a.image().colorAt(x, y) != b.image().colorAt(x, y)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The screen as the X server shows it with the tool's window on it, reporting changes as the X11
// source with DAMAGE does: each repaint of the window (and each change of the desktop or of
// another window over it) marks the 32-pixel tiles whose pixels changed; asking about a region
// that misses every mark forgets them, and a capture forgets them all. A capture copies its
// region into the picture the pass reads; the rest of that picture stays as captured before.
class WindowedScreen : public CaptureSource {
public:
    WindowedScreen(const Loupe& L, const test::SyntheticScreen& desktop)
        : L_(L), desktop(desktop), screen(desktop), captured(desktop) {}

    // The window shows the last pass's pictures; `over` is another window on top of it.
    void show() {
        test::SyntheticScreen next = screen;
        showWindow(L_, desktop, next);
        if (!over.empty()) {
            next.fillRect(over.x, over.y, over.right(), over.bottom(), 250, 20, 200);
        }
        noteChanges(next);
        screen = std::move(next);
    }

    bool capture() override { return captureRegion({{0, 0, kWidth, kHeight}}); }
    bool captureRegion(const ScreenRegion& region) override {
        damaged_.clear();
        for (const ScreenRect& r : region) {
            const ScreenRect on = clippedToScreen(r, kWidth, kHeight);
            for (int y = on.y; y < on.bottom(); ++y) {
                for (int x = on.x; x < on.right(); ++x) {
                    captured.words[static_cast<std::size_t>(y) * kWidth + x] =
                        screen.words[static_cast<std::size_t>(y) * kWidth + x];
                }
            }
        }
        return true;
    }
    bool captureRegionKeepingTheRest(const ScreenRegion& region) override {
        ++keptCaptures;
        return keeps && captureRegion(region);
    }
    bool contentChanged(const ScreenRegion& region) override {
        const bool changed = intersectsAny(damaged_, region);
        if (!changed) {
            damaged_.clear();
        }
        return changed;
    }
    ScreenImage image() const override { return captured.image(); }
    int screenWidth() const override { return kWidth; }
    int screenHeight() const override { return kHeight; }
    bool pointer(int& x, int& y) override {
        x = kPointerX;
        y = kPointerY;
        return true;
    }

    const Loupe& L_;
    test::SyntheticScreen desktop;   // what lies under the window
    test::SyntheticScreen screen;    // what the server shows
    test::SyntheticScreen captured;  // what the pass reads
    ScreenRect over;
    bool keeps = true;  // can keep the rest of the picture
    int keptCaptures = 0;

private:
    void noteChanges(const test::SyntheticScreen& next) {
        constexpr int kTile = 32;
        for (int ty = 0; ty < kHeight; ty += kTile) {
            for (int tx = 0; tx < kWidth; tx += kTile) {
                const ScreenRect tile = clippedToScreen({tx, ty, kTile, kTile}, kWidth, kHeight);
                bool differs = false;
                for (int y = tile.y; y < tile.bottom() && !differs; ++y) {
                    for (int x = tile.x; x < tile.right() && !differs; ++x) {
                        const auto i = static_cast<std::size_t>(y) * kWidth + x;
                        differs = next.words[i] != screen.words[i];
                    }
                }
                if (differs) {
                    damaged_.push_back(tile);
                }
            }
        }
    }

    ScreenRegion damaged_;
};

struct OwnWindow : ::testing::Test {
    OwnWindow() : desktop(cornerGradient()), screen(L, desktop) {
        setUpLineAcrossWindow(L, desktop);
        const auto& w = L.ui.mainWindow;
        ticks.setOwnWindows({{w.left, w.top, w.width, w.height}});
        screen.show();
    }
    // A tick as the program runs it: the pass, then the window's repaint.
    PassOutcome tick() {
        const PassOutcome outcome = ticks.tick(L, screen);
        screen.show();
        return outcome;
    }
    // Ticks until no pass ran for ten ticks; returns the passes run.
    int settle(int ticksAtMost) {
        int passes = 0;
        int quiet = 0;
        for (int t = 0; t < ticksAtMost && quiet < 10; ++t) {
            const bool ran = tick() == PassOutcome::Ran;
            passes += ran ? 1 : 0;
            quiet = ran ? 0 : quiet + 1;
        }
        return passes;
    }
    // The next tick must run the pass on the screen as it is now: every pixel it reads, in the
    // own window too, as the server shows it (the pass is a function of those pixels and the
    // state, so it shows what a pass on the whole screen would).
    void expectMeasuredAsItIs(const char* what) {
        SCOPED_TRACE(what);
        const FootprintInputs reads{.points = L.st.points,
                                    .geometry = patchGeometry(L.magnifier.zoom()),
                                    .magnifierShows = L.magnifier.shows(),
                                    .lineMode = lineMode(L.ui)};
        const ScreenRegion footprint = passFootprint(reads, kPointerX, kPointerY, kWidth, kHeight);
        const test::SyntheticScreen now = screen.screen;
        const std::uint64_t plotBefore = L.ui.plotView.generation;
        ASSERT_EQ(ticks.tick(L, screen), PassOutcome::Ran);
        EXPECT_FALSE(changedIn(footprint, screen.captured, now));
        EXPECT_NE(L.ui.plotView.generation, plotBefore);
        screen.show();
    }

    Loupe L;
    test::SyntheticScreen desktop;
    WindowedScreen screen;
    TickScheduler ticks;
};

TEST(LineAcrossOwnPlot, PicturesAlternateWithoutTheGate) {
    const test::SyntheticScreen desktop = cornerGradient();
    Loupe L;
    setUpLineAcrossWindow(L, desktop);
    test::SyntheticScreen screen = desktop;
    int changes = 0;
    for (int t = 0; t < 200; ++t) {
        showWindow(L, desktop, screen);
        const std::uint64_t generation = L.ui.plotView.generation;
        runSamplingPass(L, screen.image(), kPointerX, kPointerY);
        changes += t >= 150 && L.ui.plotView.generation != generation ? 1 : 0;
    }
    // The reason the gate needs to know its own repaints: every pass draws another picture.
    EXPECT_EQ(changes, 50);
}

// The repaints of its own pictures call for no pass: the repeats that settle a pass read the
// window as that pass's capture saw it, and the tick settles as on a still screen.
TEST_F(OwnWindow, TheTickSettlesOnTheRepaintsOfItsOwnPictures) {
    const int passes = settle(200);
    EXPECT_LE(passes, 6);
    EXPECT_GT(screen.keptCaptures, 0);
    int later = 0;
    for (int t = 0; t < 30; ++t) {
        later += tick() == PassOutcome::Ran ? 1 : 0;
    }
    EXPECT_EQ(later, 0);
}

// A source that cannot keep the rest of its picture captures the window anew: the pass then
// reads its own repaint, as it would without the rule.
TEST_F(OwnWindow, ASourceThatCannotKeepThePictureMeasuresTheRepaint) {
    screen.keeps = false;
    settle(40);
    EXPECT_GT(screen.keptCaptures, 0);
    int later = 0;
    for (int t = 0; t < 20; ++t) {
        later += tick() == PassOutcome::Ran ? 1 : 0;
    }
    EXPECT_GT(later, 10);
}

// What changes for another reason is measured at once, and the pass reads the own window as it
// is then: a change on the line outside the window, another window over the line inside it,
// that window gone again, and a change outside together with the tool's own repaint.
TEST_F(OwnWindow, OtherChangesAreMeasuredWithTheWindowAsItIs) {
    ASSERT_LE(settle(200), 6);
    screen.desktop.fillRect(40, 20, 120, 90, 10, 200, 30);
    screen.show();
    expectMeasuredAsItIs("the line's pixels outside the window");
    settle(200);
    // The line crosses x = 853 at y = 480, inside the window.
    screen.over = {820, 450, 80, 60};
    screen.show();
    expectMeasuredAsItIs("another window over the line inside the tool's window");
    settle(200);
    screen.over = {};
    screen.show();
    expectMeasuredAsItIs("that window gone");
    settle(200);
    // A change outside while the window's repaint is pending, as on a screen that changes on
    // every tick.
    screen.desktop.fillRect(40, 20, 120, 90, 200, 30, 10);
    screen.show();
    ASSERT_EQ(tick(), PassOutcome::Ran);
    screen.desktop.fillRect(40, 20, 120, 90, 30, 90, 200);
    screen.show();
    expectMeasuredAsItIs("outside, together with the window's own repaint");
}

}  // namespace
}  // namespace hueloupe
