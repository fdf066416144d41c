// Putting only the changed area of a bitmap onto an image's canvas: after an earlier bitmap was
// put there, putting the next one inside the rectangles where it differs leaves the canvas and
// its generation exactly as putting the whole of it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/window_model.h"
#include "core/raster/bgra_bitmap.h"

namespace hueloupe {
namespace {

// The bitmap is wider than the canvas, as the line plot's picture is wider than its view.
constexpr int kW = 100;
constexpr int kH = 9;
constexpr int kCanvasW = 90;

BgraBitmap earlier() {
    BgraBitmap b(kW, kH, BGRA(0, 0, 0));
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            b.setPixel(x, y, BGRA((x * 5) % 256, (y * 30) % 256, (x * y) % 256));
        }
    }
    return b;
}

void fill(BgraBitmap& b, PixelRect r, BgraPixel c) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            b.setPixel(x, y, c);
        }
    }
}

struct AreaCase {
    std::string name;
    std::function<void(BgraBitmap&)> change;  // the next bitmap from the earlier one
    std::vector<PixelRect> area;
};

std::string firstDifference(const BgraBitmap& a, const BgraBitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return "sizes differ";
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!(a.getPixel(x, y) == b.getPixel(x, y))) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

TEST(DrawOnImageArea, PuttingTheChangedAreaEqualsPuttingTheWholeBitmap) {
    const BgraPixel red = BGRA(255, 0, 0);
    const std::vector<AreaCase> cases = {
        {"nothing changed, no area", [](BgraBitmap&) {}, {}},
        {"nothing changed, an area to compare",
         [](BgraBitmap&) {},
         {{0, 0, 64, 9}, {64, 2, 90, 5}}},
        {"one pixel", [&](BgraBitmap& b) { b.setPixel(40, 4, red); }, {{38, 3, 45, 6}}},
        {"a pixel the same colour as before",
         [](BgraBitmap& b) { b.setPixel(7, 1, b.getPixel(7, 1)); },
         {{0, 0, 16, 9}}},
        {"a wide block over several blocks of 32 pixels",
         [&](BgraBitmap& b) {
             fill(b, {3, 2, 80, 7}, red);
         },
         {{0, 2, 90, 7}}},
        {"two places, two rectangles",
         [&](BgraBitmap& b) {
             fill(b, {2, 0, 6, 9}, red);
             fill(b, {70, 5, 88, 6}, BGRA(0, 0, 255));
         },
         {{0, 0, 8, 9}, {64, 5, 90, 6}}},
        {"an area reaching beyond the canvas and the bitmap",
         [&](BgraBitmap& b) {
             fill(b, {0, 0, 3, 2}, red);
             fill(b, {85, 7, 100, 9}, red);
         },
         {{-10, -5, 4, 3}, {80, 6, 200, 40}}},
        {"only columns beyond the canvas",
         [&](BgraBitmap& b) {
             fill(b, {92, 0, 100, 9}, red);
         },
         {{90, 0, 100, 9}}},
        {"translucent pixels inside the area, transparent ones outside",
         [](BgraBitmap& b) {
             fill(b, {10, 3, 50, 4}, BGRA(255, 255, 255, 100));
             fill(b, {60, 0, 70, 9}, BGRA(9, 9, 9, 0));
         },
         {{10, 3, 50, 4}}},
        {"a translucent block among opaque ones in a wide span",
         [](BgraBitmap& b) {
             fill(b, {0, 8, 90, 9}, BGRA(20, 200, 20));
             b.setPixel(45, 8, BGRA(0, 0, 0, 1));
         },
         {{0, 8, 90, 9}}},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        BgraBitmap next = earlier();
        c.change(next);
        ImageControl whole;
        whole.width = kCanvasW;
        whole.height = kH;
        drawOnImage(whole, earlier());
        ImageControl area = whole;
        const std::uint64_t before = whole.generation;
        const BgraBitmap canvasBefore = whole.canvas;
        drawOnImage(whole, next);
        drawOnImage(area, next, c.area);
        EXPECT_EQ(firstDifference(area.canvas, whole.canvas), "");
        // The generation moves only when a pixel of the canvas changed, the same in both.
        EXPECT_EQ(area.generation, whole.generation);
        EXPECT_EQ(whole.generation != before, firstDifference(whole.canvas, canvasBefore) != "");
    }
}

TEST(DrawOnImageArea, ACanvasOfAnotherSizeGetsTheWholeBitmap) {
    // The image grew since the earlier bitmap: the canvas is made anew at the new size and the
    // whole bitmap put there, whatever the area says.
    ImageControl image;
    image.width = 40;
    image.height = 5;
    drawOnImage(image, earlier());
    const std::uint64_t before = image.generation;
    image.width = kCanvasW;
    image.height = kH;
    drawOnImage(image, earlier(), {});
    ImageControl whole;
    whole.width = kCanvasW;
    whole.height = kH;
    drawOnImage(whole, earlier());
    EXPECT_EQ(firstDifference(image.canvas, whole.canvas), "");
    EXPECT_NE(image.generation, before);
}

}  // namespace
// The change that made a generation says where it fell: every changed pixel inside its
// rectangles; rows without a change, between bands that changed, outside them while there are
// no more bands than rectangles; a canvas made anew or changed in place is changed everywhere.
TEST(DrawOnImageArea, TheLastChangeHoldsEveryChangedPixel) {
    constexpr int kWide = 200;
    constexpr int kTall = 40;
    const auto whole = [](const ImageControl& image) {
        return image.lastChange.rects().size() == 1 &&
               image.lastChange.rects()[0] == PixelRect{0, 0, kWide, kTall};
    };
    ImageControl image;
    image.width = kWide;
    image.height = kTall;
    BgraBitmap bmp(kWide, kTall, BGRA(0, 0, 0));
    drawOnImage(image, bmp);
    EXPECT_TRUE(whole(image));

    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pixels;  // changed to a new colour
        BgraPixel colour;
        std::size_t rects;                           // how many rectangles hold them
        std::vector<std::pair<int, int>> outside{};  // unchanged pixels no rectangle holds
    };
    // A curve moving from one level to another: the row it left and the row it reached.
    std::vector<std::pair<int, int>> twoLevels;
    for (int x = 0; x < kWide; ++x) {
        twoLevels.emplace_back(x, 5);
        twoLevels.emplace_back(x, 30);
    }
    // A marker that moved in the middle, and the curve's level across it.
    std::vector<std::pair<int, int>> markerAndLevel;
    for (int x = 0; x < kWide; ++x) {
        markerAndLevel.emplace_back(x, 20);
    }
    for (int y = 10; y < 31; ++y) {
        markerAndLevel.emplace_back(100, y);
    }
    // Full-width rows 4 apart, more of them than rectangles.
    std::vector<std::pair<int, int>> manyRows;
    for (int y = 1; y < kTall; y += 4) {
        for (int x = 0; x < kWide; ++x) {
            manyRows.emplace_back(x, y);
        }
    }
    const Case cases[] = {
        {"one pixel", {{40, 7}}, BGRA(200, 10, 10), 1},
        {"two rows far apart", {{3, 2}, {97, 15}}, BGRA(10, 200, 10), 2},
        {"a curve from one level to another", twoLevels, BGRA(10, 10, 10), 2},
        {"a band of adjacent rows", {{10, 20}, {11, 21}, {12, 22}, {80, 22}}, BGRA(9, 9, 9), 1},
        {"a marker and a level across it",
         markerAndLevel,
         BGRA(99, 10, 10),
         2,
         {{60, 19}, {60, 21}, {160, 25}, {100, 9}}},
        {"more rows than rectangles", manyRows, BGRA(70, 80, 90), ChangedArea::kMaxRects},
        {"translucent", {{64, 9}}, BGRA(10, 10, 200, 100), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BgraBitmap before = image.canvas;
        const std::uint64_t generation = image.generation;
        for (const auto& [x, y] : c.pixels) {
            bmp.setPixel(x, y, c.colour);
        }
        drawOnImage(image, bmp);
        ASSERT_EQ(image.generation, generation + 1);
        const auto rects = image.lastChange.rects();
        EXPECT_EQ(rects.size(), c.rects);
        const auto inside = [&](int x, int y) {
            return std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
        };
        std::vector<bool> rowChanged(kTall, false);
        for (int y = 0; y < kTall; ++y) {
            for (int x = 0; x < kWide; ++x) {
                if (!(image.canvas.getPixel(x, y) == before.getPixel(x, y))) {
                    EXPECT_TRUE(inside(x, y)) << x << "," << y;
                    rowChanged[static_cast<std::size_t>(y)] = true;
                }
            }
        }
        for (const auto& [x, y] : c.outside) {
            EXPECT_FALSE(inside(x, y)) << x << "," << y;
        }
        if (c.rects < ChangedArea::kMaxRects) {
            for (const PixelRect& r : rects) {
                for (int y = r.top; y < r.bottom; ++y) {
                    EXPECT_TRUE(rowChanged[static_cast<std::size_t>(y)]) << "row " << y;
                }
            }
        }
    }

    // A translucent pixel blends again at every put; an opaque picture put twice changes nothing.
    bmp.setPixel(64, 9, BGRA(10, 10, 200));
    drawOnImage(image, bmp);
    const std::uint64_t generation = image.generation;
    drawOnImage(image, bmp);
    EXPECT_EQ(image.generation, generation);
    image.canvas.setPixel(1, 1, BGRA(1, 2, 3));
    canvasChanged(image);
    EXPECT_TRUE(whole(image));
}

}  // namespace hueloupe
