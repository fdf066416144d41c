// The map of what a kept picture still shows: tiles become current when captured whole and
// stale when a change touches them; what to capture covers every stale tile a region touches.
#include "core/sampling/fresh_tiles.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace hueloupe {
namespace {

constexpr int kT = FreshTiles::kTileSize;

TEST(FreshTiles, NothingIsCurrentUntilCaptured) {
    FreshTiles tiles;
    tiles.reset(100, 70);  // 4 x 3 tiles, the last column and row cut by the edges
    EXPECT_EQ(tiles.staleAround({5, 5, 1, 1}), (ScreenRect{0, 0, kT, kT}));
    EXPECT_EQ(tiles.staleAround({97, 66, 50, 50}),
              (ScreenRect{3 * kT, 2 * kT, 100 - 3 * kT, 70 - 2 * kT}))
        << "clipped to the screen";
    EXPECT_TRUE(tiles.staleAround({100, 0, 5, 5}).empty()) << "off the screen";
}

// A table of captures and changes, and what each region then still needs.
TEST(FreshTiles, OnlyWholeTilesBecomeCurrentAndChangesMakeThemStale) {
    FreshTiles tiles;
    tiles.reset(100, 70);
    // A capture not covering any tile whole makes nothing current.
    tiles.remember({1, 1, kT, kT});
    EXPECT_EQ(tiles.staleAround({1, 1, 1, 1}), (ScreenRect{0, 0, kT, kT}));
    // Tile-aligned: current, nothing left to capture in it.
    tiles.remember({0, 0, 2 * kT, kT});
    EXPECT_TRUE(tiles.staleAround({3, 3, 2 * kT - 6, kT - 6}).empty());
    EXPECT_TRUE(tiles.fresh(1, 0));
    EXPECT_FALSE(tiles.fresh(2, 0));
    // Reaching into a stale tile: only that tile is asked for.
    EXPECT_EQ(tiles.staleAround({40, 10, 40, 5}), (ScreenRect{2 * kT, 0, kT, kT}));
    // Tiles cut by the screen's edges count as whole up to the edge.
    tiles.remember({3 * kT, 2 * kT, 100 - 3 * kT, 70 - 2 * kT});
    EXPECT_TRUE(tiles.fresh(3, 2));
    // A one-pixel change makes its tile stale, and only it.
    tiles.forget({kT, kT - 1, 1, 1});
    EXPECT_FALSE(tiles.fresh(1, 0));
    EXPECT_TRUE(tiles.fresh(0, 0));
    EXPECT_EQ(tiles.staleAround({0, 0, 2 * kT, kT}), (ScreenRect{kT, 0, kT, kT}));
    // A change reaching past the screen; then everything.
    tiles.forget({90, 60, 500, 500});
    EXPECT_FALSE(tiles.fresh(3, 2));
    tiles.forgetAll();
    EXPECT_FALSE(tiles.fresh(0, 0));
    // A new size: all stale, the grid follows.
    tiles.remember({0, 0, 100, 70});
    tiles.reset(64, 64);
    EXPECT_FALSE(tiles.fresh(0, 0));
    EXPECT_FALSE(tiles.fresh(2, 0)) << "outside the new grid";
}

// Against a pixel-by-pixel model over a seeded run of changes, captures of any rectangle and
// regions read: a tile counted current holds only pixels captured after the last change over
// them, and capturing what staleAround asks for leaves every pixel of the region current.
TEST(FreshTiles, WhatIsAskedForLeavesEveryPixelOfTheRegionCurrent) {
    constexpr int kW = 150;
    constexpr int kH = 97;
    std::mt19937 rng(77);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
    auto randomRect = [&] {
        return ScreenRect{pick(-20, kW), pick(-20, kH), pick(1, 70), pick(1, 50)};
    };
    FreshTiles tiles;
    tiles.reset(kW, kH);
    std::vector<bool> current(static_cast<std::size_t>(kW * kH), false);
    auto each = [&](const ScreenRect& r, auto&& f) {
        const ScreenRect on = clippedToScreen(r, kW, kH);
        for (int y = on.y; y < on.bottom(); ++y) {
            for (int x = on.x; x < on.right(); ++x) {
                f(static_cast<std::size_t>(y * kW + x));
            }
        }
    };
    int skipped = 0;
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        if (pick(0, 2) == 0) {
            const ScreenRect change = randomRect();
            tiles.forget(change);
            each(change, [&](std::size_t i) { current[i] = false; });
            continue;
        }
        if (pick(0, 3) == 0) {
            // A capture of any rectangle, not on the grid.
            const ScreenRect captured = randomRect();
            each(captured, [&](std::size_t i) { current[i] = true; });
            tiles.remember(captured);
        }
        const ScreenRect region = randomRect();
        const ScreenRect wanted = tiles.staleAround(region);
        // Nothing the tiles call current may be stale in the model.
        for (int row = 0; row * kT < kH; ++row) {
            for (int column = 0; column * kT < kW; ++column) {
                if (tiles.fresh(column, row)) {
                    each({column * kT, row * kT, kT, kT},
                         [&](std::size_t i) { ASSERT_TRUE(current[i]); });
                }
            }
        }
        if (wanted.empty()) {
            ++skipped;
        }
        each(wanted, [&](std::size_t i) { current[i] = true; });
        tiles.remember(wanted);
        each(region, [&](std::size_t i) { ASSERT_TRUE(current[i]) << "pixel " << i; });
    }
    EXPECT_GT(skipped, 100) << "regions on current tiles are not asked for";
}

}  // namespace
}  // namespace hueloupe
