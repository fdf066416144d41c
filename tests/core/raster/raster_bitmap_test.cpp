// The bitmap itself and its area operations: creation, copies, pixel access, FillRect,
// Rectangle and their clipping.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/raster/bgra_bitmap.h"
#include "raster_pixels.h"

namespace hueloupe {
namespace {

using rastertest::area;
using rastertest::changed;
using rastertest::kBlack;
using rastertest::kWhite;
using rastertest::PixelSet;

// The four channel values all differ, so a swapped pair of bytes cannot pass unnoticed.
TEST(BgraBitmap, CreateFillsEveryPixelInBgraByteOrder) {
    const BgraBitmap bmp(3, 2, BGRA(10, 20, 30, 40));
    ASSERT_EQ(bmp.width(), 3);
    ASSERT_EQ(bmp.height(), 2);
    // Three pixels of four bytes make 12 with no padding between rows, which lets the loop below
    // walk both rows as one run of six pixels.
    ASSERT_EQ(bmp.bytesPerLine(), 12);
    for (int i = 0; i < 6; ++i) {
        const std::uint8_t* p = bmp.data() + 4 * i;
        EXPECT_EQ(p[0], 30);  // blue
        EXPECT_EQ(p[1], 20);  // green
        EXPECT_EQ(p[2], 10);  // red
        EXPECT_EQ(p[3], 40);  // alpha
    }
}

TEST(BgraBitmap, NegativeOrZeroSizeIsEmpty) {
    // Each pair has just one side at or below zero, so a check of the width alone or of the height
    // alone would miss two of the four.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{-5, 4}, {4, -1}, {0, 7}, {7, 0}}) {
        BgraBitmap bmp(w, h, kWhite);
        EXPECT_TRUE(bmp.empty()) << w << "x" << h;
        EXPECT_EQ(bmp.data(), nullptr);
        // Drawing on an empty bitmap is harmless.
        bmp.FillRect(0, 0, 10, 10, kWhite);
        bmp.DrawLine(0, 0, 10, 10, kWhite);
        bmp.EllipseAntialias(2, 2, 3, 3, kWhite, 1);
        bmp.TextOut(0, 0, "Hi", kWhite);
    }
}

TEST(BgraBitmap, RecreateChangesSizeAndRefills) {
    BgraBitmap bmp(4, 4, kWhite);
    // The new size is narrower but taller than the old one, and the fill colour changes too, so a
    // white pixel kept from before would show up in the comparison with kBlack.
    bmp.recreate(2, 5, kBlack);
    EXPECT_EQ(bmp.width(), 2);
    EXPECT_EQ(bmp.height(), 5);
    EXPECT_TRUE(changed(bmp, kBlack).empty());
}

TEST(BgraBitmap, AssignCopiesSizeAndPixelsIndependently) {
    BgraBitmap source(3, 2, kBlack);
    source.setPixel(2, 1, BGRA(1, 2, 3, 4));
    // The target starts larger and in another colour, so a size or pixel it failed to take over
    // would show.
    BgraBitmap target(7, 7, kWhite);
    target.Assign(source);
    ASSERT_EQ(target.width(), 3);
    ASSERT_EQ(target.height(), 2);
    EXPECT_EQ(target.getPixel(2, 1), BGRA(1, 2, 3, 4));
    EXPECT_EQ(changed(target), (PixelSet{{2, 1}}));
    // The copy does not share pixels with its source.
    source.setPixel(0, 0, kWhite);
    EXPECT_EQ(target.getPixel(0, 0), kBlack);
    // Assigning a bitmap to itself must keep its pixels; releasing the old buffer before copying
    // would lose the one checked next.
    target.Assign(target);
    EXPECT_EQ(target.getPixel(2, 1), BGRA(1, 2, 3, 4));
}

TEST(BgraBitmap, PixelAccessOutsideIsSafe) {
    BgraBitmap bmp(4, 3, kBlack);
    // The first four points lie one step past each edge. In a buffer stored row by row, (4, 0) has
    // the same offset as (0, 1), so each coordinate needs its own check. The extreme values would
    // overflow an offset computed before the check.
    const std::vector<std::pair<int, int>> outside = {
        {-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX, 0}};
    for (const auto& [x, y] : outside) {
        bmp.setPixel(x, y, kWhite);
        EXPECT_EQ(bmp.getPixel(x, y), BgraPixel{}) << x << "," << y;
    }
    // None of the writes outside may have landed on another pixel of the bitmap.
    EXPECT_TRUE(changed(bmp).empty());
    // The last column and row still accept a write, so the bounds are not one too tight.
    bmp.setPixel(3, 2, kWhite);
    EXPECT_EQ(bmp.getPixel(3, 2), kWhite);
}

TEST(BgraBitmap, BGRAToColorIsBbggrrWithoutAlpha) {
    // Red 0x12 ends up in the lowest byte, green 0x34 above it and blue 0x56 in the third; alpha
    // 0x78 is dropped and the top byte stays zero.
    EXPECT_EQ(packedColour(BGRA(0x12, 0x34, 0x56, 0x78)), 0x00563412u);
    EXPECT_EQ(packedColour(BGRA(255, 0, 0, 0)), 0x000000FFu);
    EXPECT_EQ(packedColour(BGRA(0, 0, 255, 255)), 0x00FF0000u);
}

// Two corners as passed to the draw call, in any order, and the exact set of pixels that must
// change.
struct RectCase {
    int x, y, x2, y2;
    PixelSet expected;
};

// The larger coordinate of each axis is the excluded one, whichever corner it comes from: 1 and 4
// give columns 1 to 3, 2 and 5 give rows 2 to 4.
TEST(FillRect, FillsHalfOpenAreaWithCornersInEitherOrder) {
    const std::vector<RectCase> cases = {
        {1, 2, 4, 5, area(1, 2, 4, 5)},
        {4, 5, 1, 2, area(1, 2, 4, 5)},
        {4, 2, 1, 5, area(1, 2, 4, 5)},
        {1, 5, 4, 2, area(1, 2, 4, 5)},
        {3, 3, 4, 4, {{3, 3}}},
        {2, 1, 2, 6, {}},  // x == x2
        {1, 3, 6, 3, {}},  // y == y2
    };
    for (const RectCase& c : cases) {
        BgraBitmap bmp(8, 8, kBlack);
        bmp.FillRect(c.x, c.y, c.x2, c.y2, kWhite, dmLinearBlend);
        EXPECT_EQ(changed(bmp), c.expected) << c.x << "," << c.y << " " << c.x2 << "," << c.y2;
    }
}

// The distance from INT_MIN to INT_MAX does not fit in an int, so the corners have to be clipped
// before a width or height is computed. A fill that starts at column 6 of a bitmap 6 wide touches
// nothing.
TEST(FillRect, ClipsAtTheEdgesWithoutOverflow) {
    const int w = 6;
    const int h = 5;
    const std::vector<RectCase> cases = {
        {-3, -2, 2, 3, area(0, 0, 2, 3)},
        {4, 3, 10, 10, area(4, 3, 6, 5)},
        {-1000000, 2, 1000000, 3, area(0, 2, 6, 3)},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, area(0, 0, w, h)},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, area(0, 0, w, h)},
        {-1000000, -1000000, -999990, -999990, {}},
        {INT_MAX - 1, 0, INT_MAX, 5, {}},
        {6, 0, 9, 5, {}},
    };
    for (const RectCase& c : cases) {
        BgraBitmap bmp(w, h, kBlack);
        bmp.FillRect(c.x, c.y, c.x2, c.y2, kWhite, dmDrawWithTransparency);
        EXPECT_EQ(changed(bmp), c.expected) << c.x << "," << c.y << " " << c.x2 << "," << c.y2;
    }
}

TEST(FillRect, AnOpaqueFillOfAnyWidthSetsExactlyItsPixels) {
    // Narrow fills (a plot column) and wide ones (a row copied down), at every offset from a
    // four-pixel boundary and of every length up to past 40: each pixel of the area takes the
    // colour exactly, every other pixel keeps its own.
    const BgraPixel c = BGRA(17, 200, 93, 255);
    // The furthest right edge is 4 + 41 = 45, inside the 48 columns, so clipping never plays a
    // part here.
    for (int width = 1; width <= 41; ++width) {
        for (int left = 0; left < 5; ++left) {
            BgraBitmap bmp(48, 4, kBlack);
            // Row 0 gets a different red in each column. The fill covers rows 1 and 2 only, so
            // this row and row 3 must match the copy taken before it.
            for (int x = 0; x < 48; ++x) {
                bmp.setPixel(x, 0, BGRA(x, 1, 2));
            }
            const BgraBitmap before = bmp;
            bmp.FillRect(left, 1, left + width, 3, c, dmLinearBlend);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 48; ++x) {
                    const bool inside = y >= 1 && y < 3 && x >= left && x < left + width;
                    ASSERT_EQ(bmp.getPixel(x, y), inside ? c : before.getPixel(x, y))
                        << "width " << width << " from " << left << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(Rectangle, OutlinesExactlyTheFillRectArea) {
    // The 5 x 4 area has 20 pixels; taking out the 3 x 2 inside leaves an outline of 14.
    const PixelSet outline5x4 = [] {
        PixelSet s = area(1, 1, 6, 5);
        for (const auto& p : area(2, 2, 5, 4)) {
            s.erase(p);
        }
        return s;
    }();
    const std::vector<RectCase> cases = {
        {1, 1, 6, 5, outline5x4},
        {6, 5, 1, 1, outline5x4},
        {6, 1, 1, 5, outline5x4},
        {2, 2, 4, 4, area(2, 2, 4, 4)},  // 2 x 2: no inside
        {2, 2, 3, 6, area(2, 2, 3, 6)},  // one column
        {1, 4, 7, 5, area(1, 4, 7, 5)},  // one row
        {3, 3, 3, 6, {}},
    };
    for (const RectCase& c : cases) {
        BgraBitmap bmp(8, 8, kBlack);
        bmp.Rectangle(c.x, c.y, c.x2, c.y2, kWhite, dmLinearBlend);
        EXPECT_EQ(changed(bmp), c.expected) << c.x << "," << c.y << " " << c.x2 << "," << c.y2;
    }
}

TEST(Rectangle, BlendsEachOutlinePixelOnce) {
    // A translucent outline shows any corner or edge blended twice as a brighter pixel.
    const BgraPixel grey = BGRA(200, 200, 200, 128);
    // One blend gives (25600 + 127) / 255 = 100; a second over that result would give 150, so a
    // pixel drawn twice is easy to tell apart.
    const std::uint8_t once = (200 * 128 + 0 * 127 + 127) / 255;
    // After the ordinary outline come a single column, a single row and a single pixel, where
    // opposite edges fall on the same pixels and would blend twice if each were drawn separately.
    for (const auto& [x2, y2] : std::vector<std::pair<int, int>>{{7, 6}, {2, 6}, {7, 2}, {2, 2}}) {
        BgraBitmap bmp(8, 8, kBlack);
        bmp.Rectangle(1, 1, x2, y2, grey, dmLinearBlend);
        for (const auto& [x, y] : changed(bmp)) {
            EXPECT_EQ(bmp.getPixel(x, y).red, once) << x << "," << y;
        }
    }
}

TEST(Rectangle, ClipsAtTheEdges) {
    BgraBitmap bmp(6, 5, kBlack);
    bmp.Rectangle(-2, 1, 4, 100, kWhite, dmLinearBlend);
    // Top edge from column 0 to 3, right edge in column 3 down to the bottom; the left and
    // bottom edges are outside.
    PixelSet expected = area(0, 1, 4, 2);
    // Starts at row 2 because the top edge already holds (3, 1).
    for (int y = 2; y < 5; ++y) {
        expected.emplace(3, y);
    }
    EXPECT_EQ(changed(bmp), expected);

    BgraBitmap far(6, 5, kBlack);
    // All four edges lie outside, so nothing is drawn even though the rectangle encloses the whole
    // bitmap; FillRect with the same corners fills it.
    far.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kWhite, dmLinearBlend);
    EXPECT_TRUE(changed(far).empty());
    // Only the top edge crosses the bitmap, as row 2 over all six columns.
    far.Rectangle(-1000000, 2, 1000000, 1000000, kWhite, dmLinearBlend);
    EXPECT_EQ(changed(far), area(0, 2, 6, 3));
}

}  // namespace
}  // namespace hueloupe
