// The rectangles of a kept picture read as asked: what of a rectangle they hold, and how a change
// of the screen cuts them.
#include "platform/fresh_parts.h"

#include <gtest/gtest.h>

namespace hueloupe {
namespace {

// Every pixel of `inside` in exactly one rectangle of `pieces`, and no pixel elsewhere.
testing::AssertionResult coversExactly(const ScreenRegion& pieces, const ScreenRect& inside,
                                       const ScreenRegion& holes) {
    // The scan starts two pixels before each edge and ends two past it, so a piece that spills
    // over the border of `inside` is counted where no pixel is wanted.
    for (int y = inside.y - 2; y < inside.bottom() + 2; ++y) {
        for (int x = inside.x - 2; x < inside.right() + 2; ++x) {
            int hits = 0;
            for (const ScreenRect& p : pieces) {
                hits += p.contains(x, y) ? 1 : 0;
            }
            // A pixel is wanted when it lies in `inside` and in none of the holes; one hole is
            // enough to rule it out, and overlapping holes do no harm.
            bool wanted = inside.contains(x, y);
            for (const ScreenRect& h : holes) {
                wanted = wanted && !h.contains(x, y);
            }
            // Counting hits, not just noting one, catches overlaps too: a pixel in two pieces
            // gives 2, which matches neither 1 nor 0.
            if (hits != (wanted ? 1 : 0)) {
                return testing::AssertionFailure() << "pixel " << x << "," << y << " in " << hits;
            }
        }
    }
    return testing::AssertionSuccess();
}

TEST(FreshParts, OutsideIsWhatNoRectangleHolds) {
    struct Case {
        const char* what;
        ScreenRegion fresh;
        ScreenRect asked;
    };
    // Rectangles are x, y, width, height. In "across the edge of one" the kept part ends at x 19
    // and the asked one spans 10 to 29, so x 20 to 29 must come back.
    const Case cases[] = {
        {"nothing kept", {}, {10, 10, 20, 20}},
        {"inside one", {{0, 0, 100, 100}}, {10, 10, 20, 20}},
        {"the same rectangle", {{10, 10, 20, 20}}, {10, 10, 20, 20}},
        {"across the edge of one", {{0, 0, 20, 100}}, {10, 10, 20, 20}},
        {"held by two together", {{0, 0, 20, 100}, {20, 0, 50, 100}}, {10, 10, 20, 20}},
        {"a hole in the middle", {{15, 15, 5, 5}}, {10, 10, 20, 20}},
        {"apart", {{50, 50, 5, 5}}, {10, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshParts parts;
        for (const ScreenRect& r : c.fresh) {
            parts.add(r);
        }
        // Only the covered pixels are compared, so outside() is free to split the remainder into
        // any pieces that do not overlap.
        EXPECT_TRUE(coversExactly(parts.outside(c.asked), c.asked, c.fresh));
    }
}

TEST(FreshParts, AChangeCutsTheRectanglesAroundIt) {
    FreshParts parts;
    parts.add({0, 0, 100, 50});
    parts.add({200, 0, 10, 10});
    // This cuts a 10 by 10 hole out of a 100 by 50 rectangle; asking for the whole rectangle again
    // must then give back just those 100 pixels.
    parts.forget({40, 20, 10, 10});
    EXPECT_TRUE(coversExactly(parts.outside({0, 0, 100, 50}), {40, 20, 10, 10}, {}))
        << "only the changed pixels are stale";
    EXPECT_TRUE(parts.outside({200, 0, 10, 10}).empty()) << "an untouched rectangle stays";
    // The change spans -5 to 494 both ways and so swallows every rectangle still kept, including
    // the pieces left by the first cut.
    parts.forget({-5, -5, 500, 500});
    EXPECT_TRUE(parts.parts().empty());
    EXPECT_EQ(parts.outside({3, 3, 4, 4}), (ScreenRegion{{3, 3, 4, 4}}));
}

TEST(FreshParts, KeepsTheNewestUpToItsLimit) {
    FreshParts parts;
    // Each part is one pixel at an even x, so no two overlap or touch. Ten more are added than the
    // limit allows.
    for (std::size_t k = 0; k < FreshParts::kMaxParts + 10; ++k) {
        parts.add({static_cast<int>(k) * 2, 0, 1, 1});
    }
    EXPECT_EQ(parts.parts().size(), FreshParts::kMaxParts);
    EXPECT_EQ(parts.outside({0, 0, 1, 1}).size(), 1u) << "the oldest went first";
    // The loop's last k is kMaxParts + 9, and x is twice k.
    const int newest = static_cast<int>(FreshParts::kMaxParts + 9) * 2;
    EXPECT_TRUE(parts.outside({newest, 0, 1, 1}).empty());
    // An empty rectangle has no pixels to miss, so nothing is returned for it.
    EXPECT_TRUE(parts.outside({}).empty());
}

TEST(FreshParts, IntersectionIsThePixelsBothHold) {
    // The overlap runs from the larger start, 5, to the smaller end, 10, which makes it 5 wide and
    // 5 high.
    EXPECT_EQ(intersection({0, 0, 10, 10}, {5, 5, 10, 10}), (ScreenRect{5, 5, 5, 5}));
    EXPECT_EQ(intersection({0, 0, 10, 10}, {2, 3, 4, 5}), (ScreenRect{2, 3, 4, 5}));
    // The right edge is exclusive: the first rectangle ends at x 9 and the second starts at x 10,
    // so they share no pixel.
    EXPECT_TRUE(intersection({0, 0, 10, 10}, {10, 0, 5, 5}).empty()) << "edges touching";
    EXPECT_TRUE(intersection({0, 0, 10, 10}, {}).empty());
}

}  // namespace
}  // namespace hueloupe
