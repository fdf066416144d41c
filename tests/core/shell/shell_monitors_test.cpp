// Two or more monitors: the monitor a window is on, and the snap, opening and growth rules
// acting on that monitor's edges and work area, never pulling a window onto another monitor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/desktop.h"
#include "core/model/window_model.h"
#include "core/shell/layout.h"

namespace hueloupe {
namespace {

TopLevelWindow window(int left, int top, int width, int height) {
    TopLevelWindow f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    return f;
}

Monitor monitor(int left, int top, int width, int height, int workAreaBottom) {
    return Monitor{DesktopRect{left, top, width, height},
                   DesktopRect{left, top, width, workAreaBottom - top}};
}

struct Layout {
    const char* name;
    Desktop desktop;
};

// Side by side, the left one with a bottom panel; the right one taller and offset vertically
// (the left one starts 360 rows down); and a second monitor left of the primary one, at
// negative coordinates.
std::vector<Layout> layouts() {
    return {
        {"side by side",
         Desktop{{monitor(0, 0, 1920, 1080, 1040), monitor(1920, 0, 1920, 1080, 1080)}}},
        {"right one taller and higher",
         Desktop{{monitor(0, 360, 1920, 1080, 1400), monitor(1920, 0, 1920, 1440, 1440)}}},
        {"one left of the primary",
         Desktop{{monitor(0, 0, 1920, 1080, 1040), monitor(-1280, 200, 1280, 1024, 1224)}}},
    };
}

// Far from every window, so no docking rule applies.
const TopLevelWindow kFarAway = window(-100000, -100000, 300, 289);

TEST(Monitors, WindowIsOnTheMonitorHoldingItsCentreElseTheOneItOverlapsMost) {
    const Desktop d = layouts()[1].desktop;  // left 0,360 1920x1080; right 1920,0 1920x1440
    const Monitor& left = d.monitors[0];
    const Monitor& right = d.monitors[1];
    struct Case {
        const char* what;
        TopLevelWindow w;
        const Monitor* on;
    };
    const std::vector<Case> cases = {
        {"inside the left one", window(100, 500, 285, 365), &left},
        {"inside the right one", window(3000, 100, 285, 365), &right},
        {"centre just left of the boundary", window(1920 - 143, 500, 285, 365), &left},
        {"centre just right of the boundary", window(1920 - 142, 500, 285, 365), &right},
        // Above the left monitor, in no monitor's area but overlapping the left one.
        {"centre in the gap above the left one", window(500, 100, 285, 365), &left},
        // Wholly outside every monitor: the nearest.
        {"beyond the left one's bottom", window(300, 1600, 285, 365), &left},
        {"beyond the right one's right edge", window(4000, 300, 285, 365), &right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(monitorOf(d, c.w), c.on);
    }
    EXPECT_EQ(monitorOf(Desktop{}, window(0, 0, 10, 10)), nullptr);
}

// A window parked near each edge of each monitor snaps to that edge of that monitor.
TEST(Monitors, WindowsParkedAtEveryEdgeSnapToTheirOwnMonitor) {
    const int w = 285;
    const int h = 365;
    for (const Layout& layout : layouts()) {
        for (const Monitor& mon : layout.desktop.monitors) {
            const DesktopRect& g = mon.geometry;
            const int workBottom = mon.workArea.bottom();
            const int midLeft = g.left + 600;
            const int midTop = g.top + 300;
            struct Case {
                const char* edge;
                TopLevelWindow dropped;
                int left, top;
            };
            const std::vector<Case> cases = {
                {"top", window(midLeft, g.top + 20, w, h), midLeft, g.top + 1},
                {"above the top", window(midLeft, g.top - 100, w, h), midLeft, g.top + 1},
                {"bottom of the work area", window(midLeft, workBottom - h - 32 + 12, w, h),
                 midLeft, workBottom - h - 32},
                {"left", window(g.left + 10, midTop, w, h), g.left + 1, midTop},
                {"past the left", window(g.left - 100, midTop, w, h), g.left + 1, midTop},
                {"right", window(g.right() - w - 32 + 20, midTop, w, h), g.right() - w - 16,
                 midTop},
                {"top left corner", window(g.left + 5, g.top + 5, w, h), g.left + 1, g.top + 1},
                {"bottom right corner",
                 window(g.right() - w - 32 - 10, workBottom - h - 32 - 10, w, h),
                 g.right() - w - 16, workBottom - h - 32},
                // The folded bar (23 tall) at the very bottom and right: kept on the monitor.
                {"bar over the bottom", window(midLeft, g.bottom() - 20, w, 23), midLeft,
                 g.bottom() - 23},
                {"narrow bar over the right", window(g.right() - 20, midTop, 36, 23),
                 g.right() - 36, midTop},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(layout.name) + ", monitor at " + std::to_string(g.left) +
                             "," + std::to_string(g.top) + ", " + c.edge);
                ASSERT_EQ(monitorOf(layout.desktop, c.dropped), &mon);
                TopLevelWindow m = c.dropped;
                snapWindow(m, kFarAway, layout.desktop);
                EXPECT_EQ(m.left, c.left);
                EXPECT_EQ(m.top, c.top);
                EXPECT_EQ(monitorOf(layout.desktop, m), &mon);
                EXPECT_GE(m.left, g.left);
                EXPECT_GE(m.top, g.top);
                EXPECT_LE(m.left + m.width, g.right());
                EXPECT_LE(m.top + m.height, g.bottom());
                TopLevelWindow again = m;
                snapWindow(again, kFarAway, layout.desktop);
                EXPECT_EQ(again.left, m.left);
                EXPECT_EQ(again.top, m.top);
            }
        }
    }
}

TEST(Monitors, WindowOnTheSecondMonitorStaysThere) {
    // With the first monitor's size taken for the whole desktop, each of these moved the window
    // back onto the first monitor.
    const Desktop d = layouts()[0].desktop;  // two 1920 x 1080 side by side
    struct Case {
        const char* what;
        TopLevelWindow dropped;
        int left, top;
    };
    const std::vector<Case> cases = {
        {"just right of the boundary", window(1930, 500, 285, 365), 1921, 500},
        {"in the middle of the right monitor", window(2600, 400, 285, 365), 2600, 400},
        // Across the boundary: on the monitor holding its centre, the left edge rule of the right
        // monitor brings it wholly onto that one; the left monitor's right edge rule catches
        // only a window near it, so one whose centre is on the left stays as the user put it.
        {"straddling, centre on the right", window(1800, 400, 285, 365), 1921, 400},
        {"straddling, centre on the left", window(1700, 400, 285, 365), 1700, 400},
        {"right monitor, near its right edge", window(3540, 400, 285, 365), 3539, 400},
        {"right monitor has no bottom panel", window(2600, 700, 285, 365), 2600, 1080 - 365 - 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TopLevelWindow m = c.dropped;
        snapWindow(m, kFarAway, d);
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.top, c.top);
    }
}

TEST(Monitors, WindowInTheGapAboveTheLowerMonitorComesOntoIt) {
    // Right monitor taller and higher: the left one starts at row 360, nothing is above it.
    const Desktop d = layouts()[1].desktop;
    TopLevelWindow m = window(500, 100, 285, 365);
    snapWindow(m, kFarAway, d);
    EXPECT_EQ(m.left, 500);
    EXPECT_EQ(m.top, 361);
    // The right monitor reaches up to row 0: its top edge is at 0.
    TopLevelWindow r = window(2500, 20, 285, 365);
    snapWindow(r, kFarAway, d);
    EXPECT_EQ(r.top, 1);
}

TEST(Monitors, DockingToTheOtherWindowWorksAcrossMonitors) {
    const Desktop d = layouts()[0].desktop;
    // The overlay at the right monitor's left edge, the main window dropped left of it.
    const TopLevelWindow overlay = window(1921, 300, 391, 365);
    TopLevelWindow m = window(1921 - 285 - 16 - 12, 310, 285, 365);
    snapWindow(m, overlay, d);
    EXPECT_EQ(m.left, 1921 - 285 - 16);
    EXPECT_EQ(m.top, 300);
}

TEST(Monitors, OpeningWindowComesOntoItsOwnMonitor) {
    struct Case {
        const char* what;
        Desktop desktop;
        TopLevelWindow opening;
        int left, top;
    };
    const std::vector<Case> cases = {
        // The design position lies on the left monitor, which starts at row 360.
        {"design position above the lower monitor", layouts()[1].desktop,
         window(880, 300, 285, 365), 880, 360},
        {"past the right monitor's right edge", layouts()[0].desktop, window(3700, 300, 285, 365),
         3840 - 285, 300},
        {"below the left monitor's work area", layouts()[0].desktop, window(400, 900, 285, 365),
         400, 1040 - 365},
        {"straddling the boundary, centre on the right", layouts()[0].desktop,
         window(1800, 300, 285, 365), 1920, 300},
        {"straddling the boundary, centre on the left", layouts()[0].desktop,
         window(1700, 300, 285, 365), 1920 - 285, 300},
        {"on the monitor at negative coordinates", layouts()[2].desktop,
         window(-1300, 150, 285, 365), -1280, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TopLevelWindow f = c.opening;
        fitWindowOnScreen(f, c.desktop);
        EXPECT_EQ(f.left, c.left);
        EXPECT_EQ(f.top, c.top);
    }
}

TEST(Monitors, GrownWindowStaysOnItsMonitor) {
    const Desktop d = layouts()[0].desktop;
    struct Case {
        const char* what;
        TopLevelWindow grown;
        int oldWidth, oldHeight;
        int left, top;
    };
    const std::vector<Case> cases = {
        // 51 points widen it to 1254: pulled back to the left monitor's right edge, not left to
        // reach onto the right monitor.
        {"left monitor", window(1000, 300, 1254, 365), 285, 365, 1920 - 1254, 300},
        {"right monitor", window(3400, 300, 1254, 365), 285, 365, 3840 - 1254, 300},
        // Unfolded near the bottom of the right monitor, which has no panel.
        {"unfolded on the right monitor", window(2500, 1000, 285, 365), 285, 23, 2500, 1080 - 365},
        // Straddling the boundary already: the user's choice.
        {"straddling before", window(1800, 300, 600, 365), 285, 365, 1800, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TopLevelWindow f = c.grown;
        keepGrownWindowOnScreen(f, c.oldWidth, c.oldHeight, d);
        EXPECT_EQ(f.left, c.left);
        EXPECT_EQ(f.top, c.top);
    }
}

}  // namespace
}  // namespace hueloupe
