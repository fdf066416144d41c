// A line across the tool's own plot: the pass then reads what the plot shows. Its pictures
// alternate (the line crosses the contrast markers its own peaks place), so a pass that answers
// the repaint of its own picture would run on every tick; the pass gate must let it settle.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/layout/main_window_layout.h"
#include "core/model/loupe.h"
#include "core/sampling/pass_footprint.h"
#include "core/sampling/pass_gate.h"
#include "core/sampling/sampling_pass.h"
#include "core/shell/layout.h"
#include "core/shell/modes.h"
#include "core/shell/mouse.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"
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
            s.set(x, y, static_cast<int>(255 * (1 - v) + 0.5), static_cast<int>(255 * u + 0.5),
                  static_cast<int>(255 * (1 - u) * v + 0.5));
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
    onMainWindowResize(L.ui, L.strips, L.st.views.colourModel);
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
            const int sx = w.left + layoutMainWindow(L.ui).plotView.left + x;
            const int sy = w.top + layoutMainWindow(L.ui).plotView.top + y;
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
    // The reason the gate needs to know echoes: every pass draws another picture.
    EXPECT_EQ(changes, 50);
}

TEST(LineAcrossOwnPlot, TheGateSettlesOnTheRepaintsOfItsOwnPictures) {
    const test::SyntheticScreen desktop = cornerGradient();
    Loupe L;
    setUpLineAcrossWindow(L, desktop);
    PassGate gate;
    test::SyntheticScreen captured = desktop;
    test::SyntheticScreen screen = desktop;
    int passes = 0;
    int lastPass = -1;
    for (int t = 0; t < 200; ++t) {
        showWindow(L, desktop, screen);
        const ScreenRegion footprint = passFootprint(L, kPointerX, kPointerY, kWidth, kHeight);
        const PassInputs in{true, kPointerX, kPointerY, 1, regionDigest(footprint), true};
        const bool changed = changedIn(footprint, captured, screen);
        if (!gate.passNeeded(in, changed)) {
            continue;
        }
        captured = screen;
        const std::uint64_t before = shownDigest(L.ui);
        ASSERT_TRUE(runSamplingPass(L, screen.image(), kPointerX, kPointerY));
        gate.passRan(in, changed, before, shownDigest(L.ui));
        ++passes;
        lastPass = t;
    }
    EXPECT_TRUE(gate.echoing());
    EXPECT_LT(lastPass, 150) << passes << " passes";
}

}  // namespace
}  // namespace hueloupe
