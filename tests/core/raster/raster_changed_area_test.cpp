// Where a picture changed, as a few rectangles: every added span inside them; a span grows a
// rectangle when that takes in few unchanged pixels, else starts its own; past the limit the pair
// whose joining takes in the fewest pixels is joined.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/raster/changed_area.h"

namespace hueloupe {
namespace {

struct Span {
    int y, from, to;
};

TEST(ChangedArea, HoldsEverySpanInAFewRectangles) {
    struct Case {
        const char* name;
        std::vector<Span> spans;
        std::vector<PixelRect> rects;  // expected, in order
    };
    // Nine wide rows 20 apart, the last two only 2 apart: one more band than rectangles.
    std::vector<Span> nineBands;
    std::vector<PixelRect> nineJoined;
    for (int y = 0; y <= 140; y += 20) {
        nineBands.push_back({y, 0, 1000});
        nineJoined.push_back({0, y, 1000, y + 1});
    }
    nineBands.push_back({142, 0, 1000});
    nineJoined.back() = {0, 140, 1000, 143};
    const Case cases[] = {
        {"nothing", {}, {}},
        {"an empty span", {{3, 5, 5}}, {}},
        {"one span", {{3, 5, 9}}, {{5, 3, 9, 4}}},
        {"a band of rows, a diagonal", {{3, 5, 9}, {4, 8, 12}, {5, 11, 15}}, {{5, 3, 15, 6}}},
        {"rows added again out of order", {{4, 0, 8}, {3, 0, 8}, {4, 2, 10}}, {{0, 3, 10, 5}}},
        {"two levels far apart",
         {{5, 0, 1920}, {6, 0, 1920}, {200, 0, 1920}},
         {{0, 5, 1920, 7}, {0, 200, 1920, 201}}},
        {"side by side in the same rows, far apart",
         {{7, 0, 10}, {8, 0, 10}, {7, 600, 610}, {8, 600, 610}},
         {{0, 7, 10, 9}, {600, 7, 610, 9}}},
        {"close together in one row", {{7, 0, 10}, {7, 40, 50}}, {{0, 7, 50, 8}}},
        {"a row between two wide bands",
         {{1, 0, 1000}, {3, 0, 1000}},
         {{0, 1, 1000, 2}, {0, 3, 1000, 4}}},
        {"a tall column and a wide row across it",
         {{10, 96, 128}, {11, 96, 128}, {12, 0, 1000}, {13, 96, 128}, {14, 96, 128}},
         {{96, 10, 128, 15}, {0, 12, 1000, 13}}},
        {"one band more than rectangles", nineBands, nineJoined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangedArea area;
        for (const Span& s : c.spans) {
            area.addSpan(s.y, s.from, s.to);
        }
        const auto rects = area.rects();
        EXPECT_EQ(std::vector<PixelRect>(rects.begin(), rects.end()), c.rects);
        EXPECT_EQ(area.empty(), c.rects.empty());
    }
}

TEST(ChangedArea, ManyScatteredSpansStayInsideTheLimit) {
    // Spans on every third row and in three columns: far more bands than rectangles, all held.
    ChangedArea area;
    std::vector<Span> spans;
    for (int y = 0; y < 300; y += 3) {
        for (const int x : {0, 700, 1500}) {
            const int from = x + (y * 7) % 50;
            spans.push_back({y, from, from + 1 + y % 5});
        }
    }
    for (const Span& s : spans) {
        area.addSpan(s.y, s.from, s.to);
    }
    const auto rects = area.rects();
    EXPECT_LE(rects.size(), ChangedArea::kMaxRects);
    for (const Span& s : spans) {
        for (int x = s.from; x < s.to; ++x) {
            EXPECT_TRUE(std::any_of(rects.begin(), rects.end(),
                                    [&](const PixelRect& r) {
                                        return x >= r.left && x < r.right && s.y >= r.top &&
                                               s.y < r.bottom;
                                    }))
                << x << "," << s.y;
        }
    }
}

}  // namespace
}  // namespace hueloupe
