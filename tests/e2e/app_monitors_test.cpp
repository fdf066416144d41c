// Two monitors on a real X server: one Xvfb screen split into RandR monitors with
// `xrandr --setmonitor` (Qt's xcb platform lists RandR 1.5 monitors as its screens). The real
// windows are moved with xdotool; where they end shows the snap rules acting on the monitor
// each window is on. The capture still covers the whole screen at native pixels.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <string>
#include <vector>

#include "app_session.h"
#include "window_close.h"

// After the Qt headers: Xlib's macros would break them.
#include <X11/Xlib.h>

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

const Rgb kBackground{80, 80, 80};

class MonitorsE2E : public AppSession {
protected:
    // Defines the monitors ("WxH+X+Y") before the program starts; the first one takes the
    // screen's output, the others have none.
    testing::AssertionResult defineMonitors(const std::vector<ScreenRect>& monitors) {
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const ScreenRect& m = monitors[i];
            const std::string geometry =
                std::to_string(m.width) + "/" + std::to_string(m.width / 4) + "x" +
                std::to_string(m.height) + "/" + std::to_string(m.height / 4) + "+" +
                std::to_string(m.x) + "+" + std::to_string(m.y);
            const CommandResult set = run({"xrandr", "--setmonitor", "M" + std::to_string(i),
                                           geometry, i == 0 ? "screen" : "none"});
            if (!set.ok()) {
                return testing::AssertionFailure() << "xrandr --setmonitor: " << set.output;
            }
        }
        const CommandResult list = run({"xrandr", "--listmonitors"});
        if (list.output.find("Monitors: " + std::to_string(monitors.size())) == std::string::npos) {
            return testing::AssertionFailure() << "the server lists " << list.output;
        }
        return testing::AssertionSuccess();
    }

    void start(int width, int height, const std::vector<ScreenRect>& monitors,
               const std::vector<ChartPatch>& patches = {}) {
        ASSERT_TRUE(startXvfb(width, height));
        ASSERT_TRUE(defineMonitors(monitors));
        ASSERT_TRUE(showChart(flatChart(width, height, kBackground, patches)));
        app_ = startApp();
        ASSERT_TRUE(app_.error().empty()) << app_.error();
        AppState state;
        ASSERT_TRUE(waitForMultiPatchMode(&state));
        // The program sees the monitors as they are defined.
        std::vector<ScreenRect> seen;
        for (const QJsonValue& v : state.json.value("monitors").toArray()) {
            const QJsonArray r = v.toArray();
            seen.push_back({r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt()});
        }
        for (const ScreenRect& m : monitors) {
            EXPECT_NE(std::find(seen.begin(), seen.end(), m), seen.end()) << m;
        }
        ASSERT_EQ(seen.size(), monitors.size());
    }

    // The window the state file calls `which` ("main" or "scope") as the server shows it.
    testing::AssertionResult windowOf(const char* which, XWindow* out) {
        AppState state;
        if (auto read = waitForState([&](const AppState& s) { return s.windowVisible(which); },
                                     std::string(which) + " window shown", &state);
            !read) {
            return read;
        }
        return findWindow(state.window(which), out);
    }

    // Moves the real window as a user's drop would and waits until both the program and the
    // server have it at `expected` (its top-left corner).
    testing::AssertionResult drop(const char* which, Pixel at, Pixel expected) {
        XWindow w;
        if (auto found = windowOf(which, &w); !found) {
            return found;
        }
        const CommandResult moved = xdotool("windowmove", w.id, at.x, at.y);
        if (!moved.ok()) {
            return testing::AssertionFailure() << "xdotool windowmove: " << moved.output;
        }
        const ScreenRect want{expected.x, expected.y, w.rect.width, w.rect.height};
        if (auto state =
                waitForState([&](const AppState& s) { return s.window(which) == want; },
                             std::string(which) + " window dropped at " + std::to_string(at.x) +
                                 "," + std::to_string(at.y) + " to end at " +
                                 std::to_string(expected.x) + "," + std::to_string(expected.y));
            !state) {
            return state;
        }
        XWindow after;
        return findWindow(want, &after);
    }

    // A real middle click on the readouts opens the scope window.
    testing::AssertionResult openScope() {
        XWindow main;
        if (auto found = windowOf("main", &main); !found) {
            return found;
        }
        const int panelTop = main.rect.y + main.rect.height - kPanelHeight;
        if (auto clicked = clickAt({main.rect.x + 20, panelTop + 12}, 2); !clicked) {
            return clicked;
        }
        return waitForState([](const AppState& s) { return s.windowVisible("scope"); },
                            "the scope window open");
    }

    ChildProcess app_;
};

TEST_F(MonitorsE2E, SideBySideEachWindowSnapsToTheMonitorItIsOn) {
    const ScreenRect left{0, 0, 1920, 1080};
    const ScreenRect right{1920, 0, 1920, 1080};
    ASSERT_NO_FATAL_FAILURE(start(3840, 1080, {left, right}));
    XWindow main;
    ASSERT_TRUE(windowOf("main", &main));
    ASSERT_EQ(main.rect, (ScreenRect{880, 300, 285, 365}));

    // Just right of the boundary: the right monitor's left edge, not back onto the left one.
    EXPECT_TRUE(drop("main", {1930, 500}, {1921, 500}));
    // The right monitor's top right corner.
    EXPECT_TRUE(drop("main", {3840 - 285 - 32 + 10, 20}, {3840 - 285 - 16, 1}));

    // First opening: no room right of the main window on its monitor, so 16 pixels left of it,
    // top edges aligned.
    ASSERT_TRUE(openScope());
    XWindow scope;
    ASSERT_TRUE(windowOf("scope", &scope));
    EXPECT_EQ(scope.rect, (ScreenRect{3840 - 285 - 16 - 16 - 391, 1, 391, 365}));

    // The scope near the right monitor's left edge snaps to that edge.
    EXPECT_TRUE(drop("scope", {1925, 600}, {1921, 600}));
    // The main window near the left monitor's right edge snaps to that edge.
    EXPECT_TRUE(drop("main", {1920 - 285 - 32 + 10, 200}, {1920 - 285 - 16, 200}));
    // And near the left monitor's left edge.
    EXPECT_TRUE(drop("main", {12, 200}, {1, 200}));
}

TEST_F(MonitorsE2E, TallerRightMonitorOffsetVertically) {
    const ScreenRect left{0, 360, 1920, 1080};
    const ScreenRect right{1920, 0, 1920, 1440};
    // One patch on each monitor where only that monitor reaches.
    const ChartPatch onRight{3000, 40, 100, 100, {200, 60, 40}};
    const ChartPatch onLeft{100, 1300, 100, 100, {40, 90, 210}};
    ASSERT_NO_FATAL_FAILURE(start(3840, 1440, {left, right}, {onRight, onLeft}));

    // The main window's stored position (880, 300) lies above the left monitor: it opens on it.
    XWindow main;
    ASSERT_TRUE(windowOf("main", &main));
    EXPECT_EQ(main.rect, (ScreenRect{880, 360, 285, 365}));

    // The capture covers both monitors at native pixels.
    for (const ChartPatch& p : {onRight, onLeft}) {
        ASSERT_TRUE(pointerTo(p.centre()));
        EXPECT_TRUE(waitForState(
            [&](const AppState& s) {
                return s.pointer() == p.centre() &&
                       s.label("rgbReadout") == expectedRgbReadout(p.colour);
            },
            "the readout of the patch at " + std::to_string(p.x) + "," + std::to_string(p.y)));
    }

    // Dropped in the gap above the left monitor: onto it, at its top edge.
    EXPECT_TRUE(drop("main", {500, 100}, {500, 361}));
    // At the left monitor's left edge, then the scope's first opening: 16 pixels right of the
    // main window, on the left monitor.
    EXPECT_TRUE(drop("main", {10, 700}, {1, 700}));
    ASSERT_TRUE(openScope());
    XWindow scope;
    ASSERT_TRUE(windowOf("scope", &scope));
    EXPECT_EQ(scope.rect, (ScreenRect{1 + 285 + 16, 700, 391, 365}));

    // The right monitor reaches higher and lower.
    EXPECT_TRUE(drop("main", {2500, 20}, {2500, 1}));
    EXPECT_TRUE(drop("main", {2500, 1440 - 365 - 32 + 10}, {2500, 1440 - 365 - 32}));
    // The scope stays where it was left when it is closed and opened again.
    ASSERT_TRUE(drop("scope", {300, 900}, {300, 900}));
    ASSERT_TRUE(windowOf("scope", &scope));
    ASSERT_TRUE(requestClose(display(), scope.id));
    ASSERT_TRUE(waitForState([](const AppState& s) { return !s.windowVisible("scope"); },
                             "the scope window closed"));
    ASSERT_TRUE(openScope());
    ASSERT_TRUE(windowOf("scope", &scope));
    EXPECT_EQ(scope.rect, (ScreenRect{300, 900, 391, 365}));
}

// Made taller at its monitor's right edge, the scope widens by its resize rule and stays on that
// monitor, as the main window does when the program widens it; on a monitor's right edge with
// another monitor beyond it, it is not left reaching onto that one.
TEST_F(MonitorsE2E, ScopeWidenedByItsResizeRuleStaysOnItsMonitor) {
    const ScreenRect left{0, 0, 1920, 1080};
    const ScreenRect right{1920, 0, 1920, 1080};
    ASSERT_NO_FATAL_FAILURE(start(3840, 1080, {left, right}));
    ASSERT_TRUE(openScope());
    ASSERT_TRUE(drop("scope", {1920 - 391, 300}, {1920 - 391, 300}));
    XWindow scope;
    ASSERT_TRUE(windowOf("scope", &scope));
    const CommandResult resized = xdotool("windowsize", scope.id, 391, 445);
    ASSERT_TRUE(resized.ok()) << resized.output;
    const ScreenRect want{1920 - 471, 300, 471, 445};
    EXPECT_TRUE(waitForState([&](const AppState& s) { return s.window("scope") == want; },
                             "the scope 471 x 445, flush with the left monitor's right edge"));
    EXPECT_TRUE(findWindow(want, &scope));
}

// Folded on the right monitor, narrowed by a right click on its bar and unfolded by a click:
// the whole window comes back where it was, not the bar's height at the minimum width.
TEST_F(MonitorsE2E, UnfoldingANarrowedBarBringsBackTheWholeWindow) {
    const ScreenRect left{0, 0, 1920, 1080};
    const ScreenRect right{1920, 0, 1920, 1080};
    ASSERT_NO_FATAL_FAILURE(start(3840, 1080, {left, right}));
    ASSERT_TRUE(drop("main", {2500, 400}, {2500, 400}));
    XWindow main;
    ASSERT_TRUE(windowOf("main", &main));
    ASSERT_TRUE(requestClose(display(), main.id));
    ASSERT_TRUE(
        waitForState([](const AppState& s) { return s.folded() && s.window("main").height == 23; },
                     "the window folded to its bar"));
    ASSERT_TRUE(clickAt({2510, 410}, 3));
    ASSERT_TRUE(waitForState(
        [](const AppState& s) {
            return s.window("main") == ScreenRect{2500, 400, 100, 23};
        },
        "the bar narrowed to 100 pixels"));
    ASSERT_TRUE(clickAt({2510, 410}, 1));
    const ScreenRect whole{2500, 400, 285, 365};
    EXPECT_TRUE(
        waitForState([&](const AppState& s) { return !s.folded() && s.window("main") == whole; },
                     "the whole window back"));
    EXPECT_TRUE(findWindow(whole, &main));
}

}  // namespace
}  // namespace hueloupe::e2e
