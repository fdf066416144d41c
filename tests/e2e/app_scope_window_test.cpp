// The vectorscope window of the running program: colour bars on the root window, each bar
// picked with the physical Q key, the scope opened with a real middle click on the readouts,
// and its traces found on the screen where the bars' chroma puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "app_session.h"

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

// 75 % colour bars in a row along the top of the screen, clear of both windows.
std::vector<ChartPatch> colourBars() {
    const Rgb colours[] = {{191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                           {191, 0, 191}, {191, 0, 0},   {0, 0, 191}};
    std::vector<ChartPatch> bars;
    int x = 40;
    for (const Rgb& c : colours) {
        bars.push_back({x, 30, 150, 160, c});
        x += 150;
    }
    return bars;
}

// A neutral grey around the bars: its chroma is zero, so the pointer resting on it plots at
// the scope's centre.
const Rgb kBackground{64, 64, 64};
const Pixel kRestOnGrey{1100, 120};

class ScopeWindowE2E : public AppSession {};

TEST_F(ScopeWindowE2E, MiddleClickOnTheReadoutsOpensTheScopeWithATracePerBar) {
    ASSERT_TRUE(startXvfb(1280, 800));
    const std::vector<ChartPatch> bars = colourBars();
    ASSERT_TRUE(showChart(flatChart(1280, 800, kBackground, bars)));
    ChildProcess app = startApp();
    ASSERT_TRUE(app.error().empty()) << app.error();
    ASSERT_TRUE(waitForMultiPatchMode());
    XWindow main;
    ASSERT_TRUE(findMainWindow(&main));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        ASSERT_TRUE(pick(bars[i].centre(), static_cast<int>(i) + 1));
    }

    // colourReadoutLabel, the five-line readout at the top-left of the readout panel.
    const int panelTop = main.rect.y + main.rect.height - kPanelHeight;
    ASSERT_TRUE(clickAt({main.rect.x + 20, panelTop + 12}, 2));
    AppState state;
    ASSERT_TRUE(waitForState([](const AppState& s) { return s.windowVisible("scope"); },
                             "the scope window open", &state));
    EXPECT_EQ(state.text("scopeCaption"), "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
    XWindow scope;
    ASSERT_TRUE(findWindow(state.window("scope"), &scope));
    // A square as tall as the main window, plus the 26-pixel level strip at its left.
    EXPECT_EQ(scope.rect.height, main.rect.height);
    EXPECT_EQ(scope.rect.width, scope.rect.height + 26);
    // Beside the main window, clear of its readouts: on this screen there is no room on its
    // right, so 16 pixels left of it, top edges aligned.
    EXPECT_EQ(scope.rect.x, main.rect.x - 16 - scope.rect.width);
    EXPECT_EQ(scope.rect.y, main.rect.y);
    // The caption, and after it the colour difference of the readouts (the pointer against
    // point 1).
    const CommandResult title = xdotool("getwindowname", scope.id);
    EXPECT_TRUE(
        std::regex_match(title.output, std::regex("hueLOUPE: multi patch mode / YCbCr / YCH, REC709"
                                                  "(  \u2014  \u0394E00 [0-9]+\\.[0-9])?\n")))
        << title.output;

    ASSERT_TRUE(pointerTo(kRestOnGrey));
    ASSERT_TRUE(waitForState([](const AppState& s) { return s.pointer() == kRestOnGrey; },
                             "the pointer on the grey"));
    QImage screen;
    ASSERT_TRUE(settledScreenshot("scope.png", &screen));

    const Pixel origin{scope.rect.x, scope.rect.y};
    const int h = scope.rect.height;
    std::vector<Pixel> expected = {Pixel{h / 2 + 26, h / 2}};  // the grey under the pointer
    for (const ChartPatch& bar : bars) {
        SCOPED_TRACE(testing::Message() << "bar " << bar.colour);
        const Pixel p = scopeTracePoint(bar.colour, h);
        EXPECT_TRUE(hasTraceMarkNear(screen, origin, p, 2));
        expected.push_back(p);
    }

    // No trace anywhere else: every near-white pixel belongs to one of the expected marks.
    // Left out: the level strip, the rotation buttons and the zoom label "x1".
    const auto explained = [&](int x, int y) {
        for (const Pixel& p : expected) {
            if (std::abs(x - p.x) <= 4 && std::abs(y - p.y) <= 4) {
                return true;
            }
        }
        return false;
    };
    int stray = 0;
    Pixel firstStray;
    for (int y = 0; y < h; ++y) {
        for (int x = 30; x < scope.rect.width; ++x) {
            const bool buttons = x < 60 && y < 70;
            const bool zoomLabel = x >= scope.rect.width - 40 && y >= h - 40;
            if (buttons || zoomLabel || explained(x, y)) {
                continue;
            }
            if (nearWhite(screen.pixel(origin.x + x, origin.y + y)) && stray++ == 0) {
                firstStray = Pixel{x, y};
            }
        }
    }
    EXPECT_EQ(stray, 0) << "near-white pixels where no trace belongs, the first at " << firstStray
                        << " of the scope";
}

}  // namespace
}  // namespace hueloupe::e2e
