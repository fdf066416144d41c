// Putting only the changed area of a bitmap onto an image's canvas: after an earlier bitmap was
// put there, putting the next one inside the rectangles where it differs leaves the canvas and
// its generation exactly as putting the whole of it does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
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
}  // namespace hueloupe
