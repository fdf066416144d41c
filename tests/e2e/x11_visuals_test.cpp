// Screens of every common depth (24- and 16-bit TrueColor, 8-bit PseudoColor) are captured into
// the same buffer layout, through shared memory and through XGetImage alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/screen_source.h"
#include "xvfb_fixture.h"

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

INSTANTIATE_TEST_SUITE_P(Depths, X11Visuals, testing::Values(24, 16, 8),
                         [](const testing::TestParamInfo<int>& depth) {
                             return "Depth" + std::to_string(depth.param);
                         });

}  // namespace
}  // namespace hueloupe
