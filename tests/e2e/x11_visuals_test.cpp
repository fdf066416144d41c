// Screens of every common depth (24- and 16-bit TrueColor, 8-bit PseudoColor) are captured into
// the same buffer layout, through shared memory and through XGetImage alike, whole and in parts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/screen_source.h"
#include "xvfb_fixture.h"

// Last: the X11 headers define macros (None, Bool, Status) that other headers would meet.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace hueloupe {
namespace {

struct ColourCase {
    const char* colour;  // as xsetroot takes it
    int red;
    int green;
    int blue;
    int tolerance;  // levels lost to the depth's quantisation
};

class X11Visuals : public e2e::XvfbTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        e2e::XvfbTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        unsetenv("HUELOUPE_SCREEN_SOURCE");
        unsetenv("HUELOUPE_NO_SHM");
    }
};

TEST_P(X11Visuals, SolidColoursReadTheSameThroughBothCapturePaths) {
    const int depth = GetParam();
    ASSERT_TRUE(startXvfb(96, 64, depth));
    // Full and empty channels survive every depth exactly; other levels only to the nearest
    // step of a 5- or 6-bit field at depth 16. PseudoColor allocates them exactly.
    const int steps = depth == 16 ? 5 : 0;
    const ColourCase cases[] = {
        {"#ff0000", 255, 0, 0, 0},
        {"#00ff00", 0, 255, 0, 0},
        {"#0000ff", 0, 0, 255, 0},
        {"#ffffff", 255, 255, 255, 0},
        {"#000000", 0, 0, 0, 0},
        {"#808080", 128, 128, 128, steps},
        {"#336699", 0x33, 0x66, 0x99, steps},
    };
    ScreenSourceOptions sharedOptions;
    sharedOptions.display = display();
    ScreenSourceOptions copiedOptions = sharedOptions;
    copiedOptions.forceNoShm = true;
    std::string error;
    auto shared = createScreenSource(sharedOptions, error);
    ASSERT_NE(shared, nullptr) << error;
    auto copied = createScreenSource(copiedOptions, error);
    ASSERT_NE(copied, nullptr) << error;
    EXPECT_EQ(shared->name(), "x11-shm");

    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.colour);
        ASSERT_TRUE(paintRootSolid(c.colour));
        for (ScreenSource* source : {shared.get(), copied.get()}) {
            SCOPED_TRACE(source->name());
            ASSERT_TRUE(source->capture());
            const ScreenImage image = source->image();
            ASSERT_EQ(image.width, 96);
            ASSERT_EQ(image.height, 64);
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{95, 63}, std::pair{40, 17}}) {
                const std::uint32_t colour = image.colorAt(x, y);
                EXPECT_NEAR(colorRed(colour), c.red, c.tolerance) << x << "," << y;
                EXPECT_NEAR(colorGreen(colour), c.green, c.tolerance) << x << "," << y;
                EXPECT_NEAR(colorBlue(colour), c.blue, c.tolerance) << x << "," << y;
            }
        }
        EXPECT_EQ(shared->image().colorAt(40, 17), copied->image().colorAt(40, 17));
    }
}

// Paints every pixel of the root another pixel value (as many as the depth holds): at depth 8
// these are colour-table entries, so the source reads them through its palette.
bool paintPixelPattern(const std::string& name, int width, int height) {
    Display* display = XOpenDisplay(name.c_str());
    if (display == nullptr) {
        return false;
    }
    const int screen = DefaultScreen(display);
    const int depth = DefaultDepth(display, screen);
    XImage* image = XCreateImage(
        display, DefaultVisual(display, screen), static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
        static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    image->data =
        static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * height));
    const unsigned long mask = depth >= 32 ? ~0ul : (1ul << depth) - 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto v = static_cast<unsigned long>(x * 2654435761u ^ y * 40503u ^ x * y);
            XPutPixel(image, x, y, v & mask);
        }
    }
    const Window root = RootWindow(display, screen);
    const GC gc = XCreateGC(display, root, 0, nullptr);
    XPutImage(display, root, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XFreeGC(display, gc);
    XDestroyImage(image);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

// The parts of a region, asked for together through shared memory, hold exactly the pixels a
// whole capture through XGetImage shows there: rows of every width (padded to the depth's
// scanline unit), the screen's edges, rectangles over each other, many at once, and more than
// the shared segment holds in one round.
TEST_P(X11Visuals, PartsHoldThePixelsOfAWholeCapture) {
    const int depth = GetParam();
    constexpr int kW = 133;
    constexpr int kH = 71;
    ASSERT_TRUE(startXvfb(kW, kH, depth));
    ASSERT_TRUE(paintPixelPattern(display(), kW, kH));
    ScreenSourceOptions sharedOptions;
    sharedOptions.display = display();
    ScreenSourceOptions copiedOptions = sharedOptions;
    copiedOptions.forceNoShm = true;
    std::string error;
    auto shared = createScreenSource(sharedOptions, error);
    ASSERT_NE(shared, nullptr) << error;
    auto copied = createScreenSource(copiedOptions, error);
    ASSERT_NE(copied, nullptr) << error;
    ASSERT_EQ(shared->name(), "x11-shm");
    ASSERT_TRUE(copied->capture());
    const ScreenImage truth = copied->image();

    ScreenRegion many;
    for (int k = 0; k < 40; ++k) {
        many.push_back({(k * 37) % (kW - 3), (k * 11) % (kH - 2), 1 + k % 4, 1 + k % 3});
    }
    ScreenRegion beyondTheSegment;
    for (int k = 0; k < 4; ++k) {
        beyondTheSegment.push_back({k, k, kW - 4, kH - 4});
    }
    struct RegionCase {
        const char* what;
        ScreenRegion region;
        bool keepingTheRest;
    };
    const RegionCase cases[] = {
        {"corner pixels",
         {{0, 0, 1, 1}, {kW - 1, 0, 1, 1}, {0, kH - 1, 1, 1}, {kW - 1, kH - 1, 1, 1}},
         false},
        {"odd widths",
         {{3, 4, 1, 9}, {10, 4, 2, 9}, {20, 4, 3, 9}, {30, 4, 5, 9}, {40, 4, 7, 9}},
         false},
        {"over each other", {{10, 10, 30, 20}, {25, 15, 30, 20}, {12, 12, 5, 5}}, false},
        {"past the edges", {{-5, -3, 12, 8}, {kW - 6, kH - 4, 20, 20}, {60, -10, 9, 90}}, false},
        {"many small ones", many, false},
        {"a row and a column", {{0, 35, kW, 1}, {66, 0, 1, kH}}, false},
        {"more than the segment holds", beyondTheSegment, true},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.keepingTheRest ? shared->captureRegionKeepingTheRest(c.region)
                                     : shared->captureRegion(c.region));
        const ScreenImage image = shared->image();
        ASSERT_EQ(image.width, kW);
        ASSERT_EQ(image.height, kH);
        for (const ScreenRect& r : c.region) {
            const ScreenRect on = clippedToScreen(r, kW, kH);
            for (int y = on.y; y < on.bottom(); ++y) {
                for (int x = on.x; x < on.right(); ++x) {
                    ASSERT_EQ(image.colorAt(x, y), truth.colorAt(x, y))
                        << "pixel " << x << "," << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, X11Visuals, testing::Values(24, 16, 8),
                         [](const testing::TestParamInfo<int>& depth) {
                             return "Depth" + std::to_string(depth.param);
                         });

}  // namespace
}  // namespace hueloupe
