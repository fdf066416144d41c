// One-pixel lines: DrawLine's pixel set (ends, steep and shallow, reversed, single point, the
// half-way rule), horizontal and vertical lines, blending once per pixel, and clipping of lines
// that start or end far outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

#include "core/raster/bgra_bitmap.h"
#include "core/raster/line_raster.h"
#include "core/raster/pixel_blend.h"
#include "raster_pixels.h"

namespace hueloupe {
namespace {

using rastertest::area;
using rastertest::changed;
using rastertest::kBlack;
using rastertest::kWhite;
using rastertest::PixelSet;

PixelSet lineSet(int w, int h, int x1, int y1, int x2, int y2, bool last = true) {
    BgraBitmap bmp(w, h, kBlack);
    bmp.DrawLine(x1, y1, x2, y2, kWhite, last);
    return changed(bmp);
}

struct LineCase {
    int x1, y1, x2, y2;
    PixelSet expected;
};

TEST(DrawLine, PixelSetsOfShallowSteepAndDiagonalLines) {
    const std::vector<LineCase> cases = {
        // y = 0.4 x rounded: 0 0 1 1 2 2
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        // the same line steep
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        // falling to the right: y = 5 - 0.4 x
        {0, 5, 5, 3, {{0, 5}, {1, 5}, {2, 4}, {3, 4}, {4, 3}, {5, 3}}},
        // a half-way step (x = 2, y = 0.5) rounds away from the start (the left end)
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {4, 1, 1, 4, {{4, 1}, {3, 2}, {2, 3}, {1, 4}}},
        {2, 3, 6, 3, area(2, 3, 7, 4)},
        {5, 6, 5, 2, area(5, 2, 6, 7)},
        {3, 3, 3, 3, {{3, 3}}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(lineSet(8, 8, c.x1, c.y1, c.x2, c.y2), c.expected)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        EXPECT_EQ(lineSet(8, 8, c.x2, c.y2, c.x1, c.y1), c.expected)
            << "reversed " << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST(DrawLine, EveryOctantIsAConnectedNearestPixelPathWithBothEnds) {
    // All lines from the centre of a 21 x 21 bitmap to every border pixel: one pixel per step
    // of the major axis, each within half a pixel of the true line, both ends set, and the same
    // set when drawn the other way.
    const int c = 10;
    for (int i = 0; i <= 20; ++i) {
        for (const auto& [ex, ey] :
             std::vector<std::pair<int, int>>{{i, 0}, {i, 20}, {0, i}, {20, i}}) {
            const PixelSet set = lineSet(21, 21, c, c, ex, ey);
            SCOPED_TRACE(::testing::Message() << "to " << ex << "," << ey);
            EXPECT_EQ(set, lineSet(21, 21, ex, ey, c, c));
            const int dx = ex - c;
            const int dy = ey - c;
            const bool steep = std::abs(dy) > std::abs(dx);
            const int n = steep ? std::abs(dy) : std::abs(dx);
            ASSERT_EQ(set.size(), static_cast<std::size_t>(n + 1));
            EXPECT_TRUE(set.count({c, c}));
            EXPECT_TRUE(set.count({ex, ey}));
            for (const auto& [x, y] : set) {
                // distance along the minor axis from the exact line, in units of 1/(2n) pixel
                const long minorErr =
                    steep ? 2L * ((x - c) * dy - dx * (y - c)) : 2L * ((y - c) * dx - dy * (x - c));
                EXPECT_LE(std::labs(minorErr), static_cast<long>(n)) << x << "," << y;
            }
        }
    }
}

TEST(DrawLine, WithoutLastPixelOnlyTheSecondEndIsLeftOut) {
    const std::vector<LineCase> cases = {
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {5, 2, 0, 0, {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {2, 6, 2, 4, {{2, 6}, {2, 5}}},
        {3, 3, 3, 3, {}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(lineSet(8, 8, c.x1, c.y1, c.x2, c.y2, false), c.expected)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST(DrawLine, BlendsEachPixelOnce) {
    BgraBitmap bmp(10, 10, kBlack);
    bmp.DrawLine(1, 8, 8, 2, BGRA(255, 255, 255, 100));
    const PixelSet set = changed(bmp);
    ASSERT_EQ(set.size(), 8u);
    for (const auto& [x, y] : set) {
        EXPECT_EQ(bmp.getPixel(x, y), BGRA(100, 100, 100, 255)) << x << "," << y;
    }
}

TEST(DrawLine, PartlyOutsideKeepsThePixelsOfTheWholeLine) {
    // The reference is the same line drawn in a bitmap large enough to hold it whole.
    const int w = 12;
    const int h = 9;
    const int pad = 60;
    const std::vector<std::array<int, 4>> lines = {
        {-30, -7, 20, 15},  {-5, 4, 40, 6}, {6, -50, 3, 50}, {13, 2, -3, 8},
        {-20, 30, 30, -20}, {11, -1, 0, 9}, {-40, 0, 50, 1}, {5, 20, 7, -33},
    };
    for (const auto& [x1, y1, x2, y2] : lines) {
        BgraBitmap reference(w + 2 * pad, h + 2 * pad, kBlack);
        reference.DrawLine(x1 + pad, y1 + pad, x2 + pad, y2 + pad, kWhite);
        PixelSet expected;
        for (const auto& [x, y] : changed(reference)) {
            if (x >= pad && x < pad + w && y >= pad && y < pad + h) {
                expected.emplace(x - pad, y - pad);
            }
        }
        EXPECT_EQ(lineSet(w, h, x1, y1, x2, y2), expected)
            << x1 << "," << y1 << " -> " << x2 << "," << y2;
        EXPECT_EQ(lineSet(w, h, x2, y2, x1, y1), expected) << "reversed";
    }
}

TEST(DrawLine, LongRunsAndShortRunsGiveTheStepByStepWalk) {
    // Steep and shallow lines whose runs along the major axis are long (walked a run at a
    // time) or short (a step at a time), inside, partly outside and with or without the last
    // pixel, in a translucent and an opaque colour, over plain black and over a pattern whose
    // pixels repeat for a few rows and then change (a run reuses the mix of an equal pixel):
    // each blends exactly the pixels of the clipped walk, once.
    const int w = 23;
    const int h = 19;
    const std::vector<std::array<int, 4>> lines = {
        {3, 1, 4, 17},  {4, 17, 3, 1}, {1, 2, 21, 3},  {21, 3, 1, 2},     {5, 0, 7, 18},
        {0, 9, 22, 13}, {2, 2, 8, 16}, {9, 18, 11, 0}, {10, -30, 12, 40}, {-25, 5, 40, 7},
        {6, 6, 6, 6},   {7, 3, 7, 15}, {3, 8, 19, 8},  {20, 1, 15, 18},   {0, 18, 22, 0},
        {11, 0, 12, 3}, {4, 4, 5, 12}, {0, 0, 22, 5},
    };
    auto background = [&](bool patterned) {
        BgraBitmap bmp(w, h, kBlack);
        for (int y = 0; patterned && y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int level = ((y / 3 + x) % 4) * 60;
                bmp.setPixel(x, y,
                             BGRA(level, 255 - level, level / 2, (y / 2) % 2 == 0 ? 255 : 128));
            }
        }
        return bmp;
    };
    for (const BgraPixel colour : {BGRA(200, 120, 40, 90), BGRA(10, 250, 130, 255)}) {
        for (const bool patterned : {false, true}) {
            for (const auto& [x1, y1, x2, y2] : lines) {
                for (const bool last : {true, false}) {
                    BgraBitmap drawn = background(patterned);
                    drawn.DrawLine(x1, y1, x2, y2, colour, last);
                    BgraBitmap stepped = background(patterned);
                    const raster::LineWalk walk = raster::clipLine(x1, y1, x2, y2, last, w, h);
                    int count = 0;
                    walk.walk([&](int x, int y) {
                        BgraPixel p = stepped.getPixel(x, y);
                        raster::PixelBlender(colour, dmLinearBlend).blend(p);
                        stepped.setPixel(x, y, p);
                        ++count;
                    });
                    SCOPED_TRACE(::testing::Message()
                                 << x1 << "," << y1 << " -> " << x2 << "," << y2
                                 << (last ? "" : " without the last pixel")
                                 << (patterned ? " over the pattern" : "") << " alpha "
                                 << int{colour.alpha});
                    EXPECT_EQ(count, std::max(walk.count, 0));
                    if (!patterned) {
                        EXPECT_EQ(changed(drawn).size(),
                                  static_cast<std::size_t>(std::max(walk.count, 0)));
                    }
                    for (int y = 0; y < h; ++y) {
                        for (int x = 0; x < w; ++x) {
                            EXPECT_EQ(drawn.getPixel(x, y), stepped.getPixel(x, y))
                                << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(DrawLine, FarOutsideEndsClipWithoutOverflow) {
    const int w = 10;
    const int h = 8;
    PixelSet diagonal;
    for (int i = 0; i < 8; ++i) {
        diagonal.emplace(i, i);
    }
    const std::vector<LineCase> cases = {
        {-1000000, -1000000, 1000000, 1000000, diagonal},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, diagonal},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, diagonal},
        {INT_MIN, 3, INT_MAX, 3, area(0, 3, w, 4)},
        {4, INT_MAX, 4, INT_MIN, area(4, 0, 5, h)},
        // Rises one pixel per million columns: row 1 from x = -500000 on, so all of row 1.
        {-1000000, 0, 1000000, 2, area(0, 1, w, 2)},
        {-1000000, 1000000, 1000000, 1000001, {}},
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN, {}},
        {-1000000, 5, -5, 5, {}},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN, {}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(lineSet(w, h, c.x1, c.y1, c.x2, c.y2), c.expected)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST(DrawHorizVertLine, BothEndsIncludedInEitherOrder) {
    struct Case {
        bool vertical;
        int a, b, c;  // horizontal: x, y, x2; vertical: x, y, y2
        PixelSet expected;
    };
    const std::vector<Case> cases = {
        {false, 1, 2, 4, area(1, 2, 5, 3)},
        {false, 4, 2, 1, area(1, 2, 5, 3)},
        {false, 3, 3, 3, {{3, 3}}},
        {false, -5, 1, 100, area(0, 1, 6, 2)},
        {false, 0, -1, 5, {}},
        {false, INT_MIN, 0, INT_MAX, area(0, 0, 6, 1)},
        {false, INT_MAX, 0, INT_MAX, {}},
        {true, 2, 1, 3, area(2, 1, 3, 4)},
        {true, 2, 3, 1, area(2, 1, 3, 4)},
        {true, 5, INT_MAX, INT_MIN, area(5, 0, 6, 5)},
        {true, 6, 0, 4, {}},
        {true, 0, -7, -1, {}},
    };
    for (const Case& k : cases) {
        BgraBitmap bmp(6, 5, kBlack);
        if (k.vertical) {
            bmp.DrawVertLine(k.a, k.b, k.c, kWhite);
        } else {
            bmp.DrawHorizLine(k.a, k.b, k.c, kWhite);
        }
        EXPECT_EQ(changed(bmp), k.expected)
            << (k.vertical ? "vert " : "horiz ") << k.a << " " << k.b << " " << k.c;
    }
}

TEST(DrawHorizVertLine, BlendLinearly) {
    BgraBitmap bmp(4, 4, BGRA(0, 100, 200, 255));
    bmp.DrawHorizLine(0, 1, 3, BGRA(255, 255, 255, 127));
    bmp.DrawVertLine(2, 0, 3, BGRA(255, 255, 255, 127));
    const BgraPixel once = BGRA((255 * 127 + 127) / 255, (255 * 127 + 100 * 128 + 127) / 255,
                                (255 * 127 + 200 * 128 + 127) / 255, 255);
    EXPECT_EQ(bmp.getPixel(0, 1), once);
    EXPECT_EQ(bmp.getPixel(2, 3), once);
    // The crossing is blended by both lines.
    const BgraPixel twice =
        BGRA((255 * 127 + once.red * 128 + 127) / 255, (255 * 127 + once.green * 128 + 127) / 255,
             (255 * 127 + once.blue * 128 + 127) / 255, 255);
    EXPECT_EQ(bmp.getPixel(2, 1), twice);
}

}  // namespace
}  // namespace hueloupe
