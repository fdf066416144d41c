// The plot redraws only where its drawing changed: after every change a frame must show what
// drawing the whole plot shows. Two programs go side by side through the same frames; one forgets
// the frame its picture holds before each of them, so it draws the whole plot every time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/plot/line_plot.h"
#include "core/sampling/loupe.h"
#include "core/sampling/sampling_pass.h"
#include "core/shell/modes.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"
#include "support/synthetic_screen.h"

namespace hueloupe {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Fine stripes of falling contrast along x (peaks for the contrast curve), a gradient down.
test::SyntheticScreen stripes() {
    test::SyntheticScreen s(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int stripe = ((x / (4 + x / 150)) % 2) == 0 ? 60 : -60;
            const int base = 120 + stripe * (kWidth - x) / kWidth;
            s.set(x, y, base, base + y * 40 / kHeight, base / 2 + (x * 7 + y) % 5);
        }
    }
    return s;
}

struct Program {
    std::unique_ptr<Loupe> loupe = std::make_unique<Loupe>();
    test::SyntheticScreen screen = stripes();
    int pointerX = 300;
    int pointerY = 500;

    Program() {
        Loupe& L = *loupe;
        Shell shell(L);
        shell.startUp(kWidth, kHeight);
        shell.endSplash();
        shell.switchToLineMode();
        shell.switchLowerPanel();  // the noise panel
        // One plot column per screen pixel of the line.
        L.ui.mainWindow.width = 1200;
        L.ui.plotView.width = 1200;
        L.ui.plotView.height = 280;
        L.ui.luminanceBox.checked = true;
        L.ui.fitCurveBox.checked = true;
        L.plot.noiseCurves.set(0);
        auto& p = L.st.points;
        p.x[1] = 40;
        p.y[1] = 360;
        p.x[2] = 1240;
        p.y[2] = 360;
        p.count = 2;
        p.lineStart = 1;
        p.lineEnd = 2;
    }
    void pass(bool whole) {
        if (whole) {
            loupe->plot.pictureFrames.forget();
        }
        runSamplingPass(*loupe, screen.image(), pointerX, pointerY);
    }
};

// The first row where the two pictures differ, empty when they are the same.
std::string firstDifference(const BgraBitmap& a, const BgraBitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return "another size";
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!(a.getPixel(x, y) == b.getPixel(x, y))) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return {};
}

struct Change {
    const char* name;
    std::function<void(Program&)> apply;
};

class PlotRedraw : public ::testing::TestWithParam<Change> {};

TEST_P(PlotRedraw, AFrameAfterTheChangeShowsWhatDrawingTheWholePlotShows) {
    Program retained;
    Program whole;
    // Two frames first, so that the retained one redraws from a frame it holds.
    for (int i = 0; i < 2; ++i) {
        retained.pass(false);
        whole.pass(true);
    }
    ASSERT_EQ(firstDifference(whole.loupe->plot.picture, retained.loupe->plot.picture), "");
    const BgraBitmap before = retained.loupe->plot.picture;
    GetParam().apply(retained);
    GetParam().apply(whole);
    for (int i = 0; i < 2; ++i) {
        retained.pass(false);
        whole.pass(true);
        EXPECT_EQ(firstDifference(whole.loupe->plot.picture, retained.loupe->plot.picture), "")
            << "frame " << i;
        EXPECT_EQ(
            firstDifference(whole.loupe->ui.plotView.canvas, retained.loupe->ui.plotView.canvas),
            "")
            << "frame " << i;
    }
    // Each change shows in the plot, so a frame that kept the old picture would fail above.
    EXPECT_NE(firstDifference(before, whole.loupe->plot.picture), "");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PlotRedraw,
    ::testing::Values(
        Change{"OneScreenColumnUnderTheLine",
               [](Program& p) {
                   for (int y = 355; y < 366; ++y) {
                       p.screen.set(700, y, 250, 10, 10);  // plot column 660
                   }
               }},
        Change{"ColourModel", [](Program& p) { p.loupe->st.views.colourModel = ColourModel::Lch; }},
        Change{"PlotHeight", [](Program& p) { p.loupe->ui.plotView.height = 240; }},
        Change{"WindowWidth", [](Program& p) { p.loupe->ui.mainWindow.width -= 100; }},
        Change{"ColumnCursorMoved",
               [](Program& p) {
                   auto& c = p.loupe->plot.cursors;
                   c.firstCursorPlaced = true;
                   c.plotLeftPressed = true;
                   c.firstCursorFraction = 0.3;
               }},
        Change{"PointerMoved",
               [](Program& p) {
                   p.pointerX = 900;
                   p.pointerY = 200;
               }},
        Change{"LineEndMoved", [](Program& p) { p.loupe->st.points.y[2] = 400; }},
        Change{"TraceColour",
               [](Program& p) { p.loupe->st.trace.lumaTrace = BGRA(200, 255, 200, 200); }},
        Change{"LevelScaleShown", [](Program& p) { p.loupe->plot.levelScaleShown = true; }}),
    [](const auto& param) { return std::string(param.param.name); });

// An unchanged frame redraws nothing; a change in one column of the screen redraws a small
// part of the picture, not all of it.
TEST(PlotRedraw, AStillFrameRedrawsNothingAndAChangedColumnLittle) {
    Program p;
    p.pass(false);
    p.pass(false);
    BgraBitmap& picture = p.loupe->plot.picture;
    ASSERT_EQ(picture.width(), 1200);
    // Pixels of the colour strip at the bottom that a redraw would set to the screen's colour.
    const BgraPixel marked = BGRA(1, 2, 3, 255);
    picture.setPixel(100, 275, marked);
    picture.setPixel(1100, 275, marked);
    p.pass(false);
    EXPECT_EQ(picture.getPixel(100, 275), marked);
    EXPECT_EQ(picture.getPixel(1100, 275), marked);
    for (int y = 355; y < 366; ++y) {
        p.screen.set(700, y, 250, 10, 10);  // plot column 660
    }
    p.pass(false);
    EXPECT_EQ(picture.getPixel(100, 275), marked) << "far from the change";
    EXPECT_EQ(picture.getPixel(1100, 275), marked) << "far from the change";
    EXPECT_EQ(picture.getPixel(659, 275), BGRA(250, 10, 10, 255)) << "the changed column";
}

// A frame that changed no pixel of the picture leaves the canvas alone only while the canvas is
// as the last frame left it: cleared or resized elsewhere (a mode switch, the layout), it is
// drawn again.
TEST(PlotRedraw, ACanvasChangedElsewhereIsDrawnAgainByAnUnchangedFrame) {
    Program p;
    p.pass(false);
    p.pass(false);
    ImageControl& view = p.loupe->ui.plotView;
    const BgraBitmap shown = view.canvas;
    view.canvas.recreate(view.width, view.height, BGRA(0, 0, 0));
    canvasChanged(view);
    p.pass(false);
    EXPECT_EQ(firstDifference(shown, view.canvas), "");
}

}  // namespace
}  // namespace hueloupe
