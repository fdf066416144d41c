// The region a pass reads and the rectangle arithmetic behind it: merging keeps every pixel
// covered, the tiles of a segment hold every position the line plot's walk rounds to, and the
// gate runs a pass exactly when something it reads changed or the last pass had not settled.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/model/measuring_state.h"
#include "core/sampling/pass_footprint.h"
#include "core/sampling/pass_gate.h"
#include "core/sampling/screen_rect.h"

namespace hueloupe {
namespace {

bool covered(const ScreenRegion& region, int x, int y) {
    for (const ScreenRect& r : region) {
        if (r.contains(x, y)) {
            return true;
        }
    }
    return false;
}

// 51 patches of 13 x 13 pixels, `columns` to a row, `step` pixels between their corners,
// given in a shuffled order.
ScreenRegion patchGrid(int columns, int step) {
    ScreenRegion grid;
    for (int k = 0; k < 51; ++k) {
        const int i = (k * 31) % 51;
        grid.push_back(ScreenRect{(i % columns) * step, (i / columns) * step, 13, 13});
    }
    return grid;
}

TEST(ScreenRegionMerge, JoinsCloseRectanglesKeepsFarOnesAndCoversEveryPixel) {
    struct Case {
        const char* what;
        ScreenRegion in;
        std::size_t count;
    };
    const Case cases[] = {
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 1},
        {"touching", {{0, 0, 10, 10}, {10, 0, 10, 10}}, 1},
        {"close, within the slack", {{0, 0, 20, 20}, {30, 0, 20, 20}}, 1},
        {"far apart", {{0, 0, 20, 20}, {900, 700, 20, 20}}, 2},
        {"a chain that grows into one", {{0, 0, 8, 8}, {16, 0, 8, 8}, {8, 0, 8, 8}}, 1},
        {"empty ones dropped", {{0, 0, 0, 10}, {50, 50, 5, 0}}, 0},
        {"a chain given right to left",
         {{32, 0, 8, 8}, {24, 0, 8, 8}, {16, 0, 8, 8}, {8, 0, 8, 8}, {0, 0, 8, 8}},
         1},
        {"51 patches far apart", patchGrid(10, 200), 51},
        {"51 patches side by side", patchGrid(51, 13), 1},
        {"one-pixel rows far apart on one line", {{0, 0, 10, 1}, {500, 0, 10, 1}}, 1},
    };
    for (const Case& c : cases) {
        const ScreenRegion out = mergeRects(c.in, 600);
        EXPECT_EQ(out.size(), c.count) << c.what;
        for (const ScreenRect& r : c.in) {
            for (int y = r.y; y < r.bottom(); ++y) {
                for (int x = r.x; x < r.right(); ++x) {
                    ASSERT_TRUE(covered(out, x, y)) << c.what << " lost " << x << "," << y;
                }
            }
        }
    }
}

TEST(ScreenRegionMerge, ClipsToTheScreen) {
    EXPECT_EQ(clippedToScreen({-5, -5, 10, 10}, 100, 50), (ScreenRect{0, 0, 5, 5}));
    EXPECT_EQ(clippedToScreen({95, 45, 10, 10}, 100, 50), (ScreenRect{95, 45, 5, 5}));
    EXPECT_TRUE(clippedToScreen({100, 0, 10, 10}, 100, 50).empty());
}

// The walk of the line plot: positions startX + cn sin, startY + cn cos for cn from 0 to the
// length, in steps of one (pixel pass) and of length / columns (column pass), rounded half to even.
// The pixels outside the holes, exactly: every pixel of the region in no hole is covered once,
// no other pixel at all.
TEST(ScreenRegionOutside, CoversEveryPixelOutsideTheHolesOnce) {
    struct Case {
        const char* what;
        ScreenRegion region;
        ScreenRegion holes;
    };
    const Case cases[] = {
        {"a hole inside", {{2, 2, 20, 16}}, {{6, 5, 4, 3}}},
        {"a hole over an edge", {{2, 2, 20, 16}}, {{0, 8, 30, 4}}},
        {"a hole over everything", {{2, 2, 20, 16}}, {{0, 0, 40, 40}}},
        {"no overlap", {{2, 2, 5, 5}}, {{20, 20, 4, 4}}},
        {"two holes over two rectangles",
         {{0, 0, 12, 12}, {16, 4, 10, 20}},
         {{8, 2, 12, 6}, {18, 10, 3, 3}}},
        {"no holes", {{3, 3, 4, 4}, {30, 1, 2, 2}}, {}},
    };
    for (const Case& c : cases) {
        const ScreenRegion outside = outsideOf(c.region, c.holes);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                auto in = [x, y](const ScreenRegion& rs) {
                    int n = 0;
                    for (const ScreenRect& r : rs) {
                        n += r.contains(x, y) ? 1 : 0;
                    }
                    return n;
                };
                const int expected = in(c.region) > 0 && in(c.holes) == 0 ? 1 : 0;
                ASSERT_EQ(in(outside), expected) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST(PassFootprint, SegmentTilesHoldEveryRoundedPositionOfTheWalk) {
    struct Segment {
        int x1, y1, x2, y2;
    };
    const Segment segments[] = {{0, 0, 1919, 1079},   {1919, 0, 0, 1079},  {500, 10, 500, 900},
                                {20, 300, 1800, 300}, {700, 700, 703, 20}, {5, 5, 6, 6}};
    for (const Segment& s : segments) {
        const ScreenRegion tiles = segmentTiles(s.x1, s.y1, s.x2, s.y2, 128);
        const double a = s.x2 - s.x1;
        const double b = s.y2 - s.y1;
        const double c = std::sqrt(a * a + b * b);
        const double alpha = std::atan2(a, b);
        for (const double step : {1.0, c / 1913.0}) {
            for (double cn = 0; cn <= c; cn += step) {
                const int x = static_cast<int>(std::nearbyint(s.x1 + cn * std::sin(alpha)));
                const int y = static_cast<int>(std::nearbyint(s.y1 + cn * std::cos(alpha)));
                ASSERT_TRUE(covered(tiles, x, y))
                    << "segment " << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2
                    << " misses " << x << "," << y;
            }
        }
        // Tiles, not one rectangle around a diagonal.
        EXPECT_LE(totalArea(tiles), static_cast<long long>(c) * 140 + 4 * 130 * 130);
    }
}

TEST(PassFootprint, PointerPatchMagnifierAndPointsAtZoomTen) {
    Points points;
    points.count = 1;
    points.x[1] = 600;
    points.y[1] = 400;
    points.selected = 0;
    const FootprintInputs multiPatch{.points = points,
                                     .geometry = patchGeometry(10),
                                     .magnifierShows = MagnifierShows::Pixels,
                                     .lineMode = false};
    const ScreenRegion region = passFootprint(multiPatch, 100, 200, 1920, 1080);
    // The pointer's magnifier area (20 x 20 from 10 up and left) holds its 3 x 3 patch.
    for (int y = 190; y < 210; ++y) {
        for (int x = 90; x < 110; ++x) {
            EXPECT_TRUE(covered(region, x, y)) << x << "," << y;
        }
    }
    // Point 1's patch: columns and rows 599..601.
    for (int y = 399; y <= 401; ++y) {
        for (int x = 599; x <= 601; ++x) {
            EXPECT_TRUE(covered(region, x, y)) << x << "," << y;
        }
    }
    // Far from both, nothing is read.
    EXPECT_FALSE(covered(region, 1000, 700));
    EXPECT_LT(totalArea(region), 2000);
}

TEST(PassFootprint, PointerOffTheScreenReadsNothingThere) {
    Points points;
    points.count = 0;
    const FootprintInputs multiPatch{.points = points,
                                     .geometry = patchGeometry(10),
                                     .magnifierShows = MagnifierShows::Pixels,
                                     .lineMode = false};
    const ScreenRegion region = passFootprint(multiPatch, 5000, -7, 640, 480);
    for (const ScreenRect& r : region) {
        EXPECT_FALSE(r.empty());
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.right(), 640);
        EXPECT_LE(r.bottom(), 480);
    }
}

TEST(PassGate, RunsUntilARepeatChangedNothingThenWaitsForAChange) {
    PassGate gate;
    const PassInputs still{true, 10, 20, 7, 99};
    EXPECT_TRUE(gate.passNeeded(still, false)) << "the first tick always runs";
    gate.passRan(still, true, 1, 2);
    EXPECT_TRUE(gate.passNeeded(still, false)) << "the pass after a change runs once more";
    gate.passRan(still, false, 2, 3);
    EXPECT_TRUE(gate.passNeeded(still, false)) << "that repeat still changed the windows";
    gate.passRan(still, false, 3, 3);
    EXPECT_FALSE(gate.passNeeded(still, false)) << "settled: nothing to do";

    struct Change {
        const char* what;
        PassInputs in;
        bool contentChanged;
    };
    const Change changes[] = {
        {"screen content", still, true},
        {"pointer moved", {true, 11, 20, 7, 99}, false},
        {"pointer lost", {false, 10, 20, 7, 99}, false},
        {"a handler ran", {true, 10, 20, 8, 99}, false},
        {"another footprint", {true, 10, 20, 7, 98}, false},
    };
    for (const Change& c : changes) {
        EXPECT_TRUE(gate.passNeeded(c.in, c.contentChanged)) << c.what;
    }
    gate.reset();
    EXPECT_TRUE(gate.passNeeded(still, false)) << "after a failed capture";
}

// Only the tick right after a pass that changed what the windows show, with the same inputs and
// a footprint across the own windows, may take a change there for that pass's repaint.
TEST(PassGate, AChangeMayBeTheOwnRepaintOnlyRightAfterAPassThatChangedTheWindows) {
    const PassInputs across{true, 10, 10, 1, 7, true};
    struct Case {
        const char* what;
        PassInputs ran;
        bool changedShown;
        int quietTicks;  // gated ticks between the pass and the question
        PassInputs now;
        bool ownRepaint;
    };
    const Case cases[] = {
        {"the tick after a pass that changed the windows", across, true, 0, across, true},
        {"the last pass changed nothing shown", across, false, 0, across, false},
        {"a tick later", across, true, 1, across, false},
        {"the pointer moved", across, true, 0, {true, 11, 10, 1, 7, true}, false},
        {"a handler ran", across, true, 0, {true, 10, 10, 2, 7, true}, false},
        {"away from the own windows",
         {true, 10, 10, 1, 7, false},
         true,
         0,
         {true, 10, 10, 1, 7, false},
         false},
    };
    for (const Case& c : cases) {
        PassGate gate;
        EXPECT_FALSE(gate.mayBeOwnRepaint(c.now)) << c.what << ": before any pass";
        ASSERT_TRUE(gate.passNeeded(c.ran, true));
        gate.passRan(c.ran, true, 1, c.changedShown ? 2 : 1);
        for (int t = 0; t < c.quietTicks; ++t) {
            gate.passNeeded(c.ran, false);
        }
        EXPECT_EQ(gate.mayBeOwnRepaint(c.now), c.ownRepaint) << c.what;
        gate.reset();
        EXPECT_FALSE(gate.mayBeOwnRepaint(c.now)) << c.what << ": after a reset";
    }
}

// Away from the tool's windows a screen that alternates between two pictures on every tick (a
// test pattern flickering at the tick rate) is the screen's own change: every tick measures it.
TEST(PassGate, AlternatingPicturesAwayFromTheOwnWindowsAreMeasuredOnEveryTick) {
    PassGate gate;
    const PassInputs still{true, 10, 10, 1, 7, false};
    ASSERT_TRUE(gate.passNeeded(still, true));
    gate.passRan(still, true, 1, 2);
    for (int tick = 0; tick < 20; ++tick) {
        EXPECT_FALSE(gate.mayBeOwnRepaint(still)) << "tick " << tick;
        ASSERT_TRUE(gate.passNeeded(still, true)) << "tick " << tick;
        gate.passRan(still, true, tick % 2 == 0 ? 2 : 3, tick % 2 == 0 ? 3 : 2);
    }
}

TEST(PassGate, KeysActWhileDownAndWhenTheirStateChanges) {
    constexpr KeyState up = KeyState::Up;
    constexpr KeyState down = KeyState::Down;
    EXPECT_FALSE(keysMayAct(up, up, up, up));
    EXPECT_TRUE(keysMayAct(down, up, down, up));
    EXPECT_TRUE(keysMayAct(up, down, up, down));
    EXPECT_TRUE(keysMayAct(up, up, down, up));
    EXPECT_TRUE(keysMayAct(KeyState::Unknown, up, up, up));
    EXPECT_FALSE(keysMayAct(KeyState::Unknown, up, KeyState::Unknown, up));
}

}  // namespace
}  // namespace hueloupe
