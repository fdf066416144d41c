// A high-density screen: the program under Qt's device pixel ratio 2, set either with
// QT_SCALE_FACTOR=2 or with the X resource Xft.dpi: 192 (Qt 6 scales from it by default). The
// windows' sizes are logical, so every picture pixel covers 2 x 2 device pixels; clicks land
// on the picture pixel drawn under them; the capture and the pointer stay in native pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <string>
#include <vector>

#include "app_session.h"

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

const Rgb kBackground{90, 90, 90};
// Small patches left of the main window (which opens at native 710, 70), so a pointer read in
// logical pixels (half the native ones) would land on the background instead.
const std::vector<ChartPatch> kPatches = {
    {600, 300, 20, 20, {210, 50, 90}},
    {200, 650, 20, 20, {40, 170, 110}},
};

enum class Scaling { QtScaleFactor, XftDpi };

class HiDpiE2E : public AppSession, public testing::WithParamInterface<Scaling> {
protected:
    void start() {
        ASSERT_TRUE(startXvfb(1280, 800));
        ASSERT_TRUE(showChart(flatChart(1280, 800, kBackground, kPatches)));
        std::vector<std::string> env = {"HUELOUPE_SCREEN_SOURCE=x11"};
        if (GetParam() == Scaling::QtScaleFactor) {
            env.push_back("QT_SCALE_FACTOR=2");
        } else {
            const std::string resources = tempPath("resources");
            std::ofstream(resources) << "Xft.dpi: 192\n";
            ASSERT_TRUE(run({"xrdb", "-merge", resources}).ok());
        }
        LaunchOptions options;
        options.extraEnvironment = env;
        app_ = launch({HUELOUPE_BINARY, "--dump-state", statePath()}, options);
        ASSERT_TRUE(app_.error().empty()) << app_.error();
        AppState state;
        ASSERT_TRUE(waitForMultiPatchMode(&state));
        // The model's geometry is logical: twice as large on the server.
        const ScreenRect logical = state.window("main");
        ASSERT_TRUE(findWindow(
            {2 * logical.x, 2 * logical.y, 2 * logical.width, 2 * logical.height}, &main_))
            << "logical " << logical;
    }

    ChildProcess app_;
    XWindow main_;  // in native pixels
};

TEST_P(HiDpiE2E, ReadoutsAtThePointerAreTheNativeScreenPixelUnderIt) {
    ASSERT_NO_FATAL_FAILURE(start());
    for (const ChartPatch& p : kPatches) {
        const Pixel at{p.x + 3, p.y + 15};
        ASSERT_TRUE(pointerTo(at));
        EXPECT_TRUE(waitForState(
            [&](const AppState& s) {
                return s.pointer() == at && s.label("rgbReadout") == expectedRgbReadout(p.colour);
            },
            "the readout of the patch under the pointer"));
    }
    // Picks store native positions too.
    ASSERT_TRUE(pick({kPatches[0].x + 5, kPatches[0].y + 6}, 1));
}

TEST_P(HiDpiE2E, EachPicturePixelIsATwoByTwoBlockWithNoSmoothing) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(pick({kPatches[0].x + 10, kPatches[0].y + 10}, 1));
    ASSERT_TRUE(pick({kPatches[1].x + 10, kPatches[1].y + 10}, 2));
    ASSERT_TRUE(pointerTo({100, 100}));
    ASSERT_TRUE(waitForState(
        [](const AppState& s) {
            return s.pointer() == Pixel{100, 100};
        },
        "the pointer at rest"));
    QImage screen;
    ASSERT_TRUE(settledScreenshot("hidpi.png", &screen));
    // The sample bar view fills the main window above its 84-pixel panels (168 native rows).
    const int viewHeight = main_.rect.height - 2 * kPanelHeight;
    ASSERT_GT(viewHeight, 100);
    int blocks = 0;
    int unevenBlocks = 0;
    int edges = 0;
    Pixel firstUneven{-1, -1};
    for (int y = 0; y + 1 < viewHeight; y += 2) {
        for (int x = 0; x + 1 < main_.rect.width; x += 2) {
            const int sx = main_.rect.x + x;
            const int sy = main_.rect.y + y;
            const QRgb c = screen.pixel(sx, sy);
            ++blocks;
            if (screen.pixel(sx + 1, sy) != c || screen.pixel(sx, sy + 1) != c ||
                screen.pixel(sx + 1, sy + 1) != c) {
                if (unevenBlocks++ == 0) {
                    firstUneven = {x, y};
                }
            }
            if (x + 2 < main_.rect.width && screen.pixel(sx + 2, sy) != c) {
                ++edges;
            }
        }
    }
    EXPECT_EQ(unevenBlocks, 0) << "of " << blocks << " blocks; the first at " << firstUneven
                               << " of the window";
    // The view has detail to show it: bars, marks and thumbnails change colour often.
    EXPECT_GT(edges, 100);
}

TEST_P(HiDpiE2E, ClicksLandOnThePicturePixelDrawnUnderThem) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(pick({kPatches[0].x + 10, kPatches[0].y + 10}, 1));
    ASSERT_TRUE(pick({kPatches[1].x + 10, kPatches[1].y + 10}, 2));
    // Sample view pixel 21 selects patch 0 ((21 + 2) / 24), pixel 22 patch 1. After the picks
    // the view starts 2 logical pixels into the window, so they are drawn on the window's
    // native columns 46-47 and 48-49. Each click selects what its pixel shows.
    struct Case {
        int nativeColumn;
        int selected;
    };
    const Case cases[] = {{48, 1}, {47, 0}, {49, 1}, {46, 0}};
    int row = 101;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "native column " << c.nativeColumn);
        // Rows apart, farther than a double click may move, so no two clicks make one (line
        // mode); each waits for what it selected before the next.
        row += 40;
        ASSERT_TRUE(clickAt({main_.rect.x + c.nativeColumn, main_.rect.y + row}));
        EXPECT_TRUE(waitForState([&](const AppState& s) { return s.numSelect() == c.selected; },
                                 "patch " + std::to_string(c.selected) + " selected"));
    }
}

INSTANTIATE_TEST_SUITE_P(Ratio2, HiDpiE2E, testing::Values(Scaling::QtScaleFactor, Scaling::XftDpi),
                         [](const testing::TestParamInfo<Scaling>& param) {
                             return param.param == Scaling::QtScaleFactor ? "QtScaleFactor"
                                                                          : "XftDpi";
                         });

}  // namespace
}  // namespace hueloupe::e2e
