// The line plot's level scale: where the five labels stand at the plot's scale, what a frame
// with them shows (the labels in the grid's grey and nothing else changed), that they lie under
// the curves, and the shortcut that switches them.
#include <gtest/gtest.h>

#include <string>

#include "core/plot/level_scale_labels.h"
#include "core/plot/line_plot.h"
#include "core/shell/keyboard.h"
#include "plot_test_support.h"
#include "support/same_bitmap.h"

namespace hueloupe {
namespace {

using plot_test::attach;
using plot_test::makePlotLoupe;
using plot_test::setSegment;
using plot_test::SyntheticScreen;

// Label tops: the row of the level, Trunc((258 - level) * scale), less the 10-pixel line box,
// and for 100 % one row below its row.
TEST(LevelScale, LabelsStandAboveTheirRowsAtThePlotsScale) {
    struct Row {
        double scale;
        int tops[5];  // 0, 25, 50, 75, 100 %
    };
    for (const Row& r : {Row{1.0, {248, 184, 120, 56, 4}}, Row{0.5, {119, 87, 55, 23, 2}},
                         Row{2.0, {506, 378, 251, 123, 7}}}) {
        for (std::size_t i = 0; i < kLevelScaleLabels.size(); ++i) {
            EXPECT_EQ(levelScaleLabelTop(kLevelScaleLabels[i], r.scale), r.tops[i])
                << kLevelScaleLabels[i].percent << " % at scale " << r.scale;
        }
    }
}

// The labels drawn in the grid colour at the left edge, on a 200 x 280 plot.
BgraBitmap labelsOn(const BgraBitmap& picture) {
    BgraBitmap expected = picture;
    expected.setFontName("Arial");
    expected.SetFontFullHeight(10);
    for (const LevelScaleLabel& label : kLevelScaleLabels) {
        expected.TextOut(2, levelScaleLabelTop(label, 1.0), std::to_string(label.percent) + "%",
                         BGRA(64, 64, 64));
    }
    return expected;
}

struct Frames {
    std::unique_ptr<Loupe> without = makePlotLoupe(200);
    std::unique_ptr<Loupe> with = makePlotLoupe(200);

    explicit Frames(const SyntheticScreen& screen) {
        for (Loupe* L : {without.get(), with.get()}) {
            attach(*L, screen);
            // On the line map the segment runs along row 58 from column 31 on, clear of the
            // labels.
            setSegment(*L, 10, 10, 60, 10);
            L->plot.levelScaleShown = L == with.get();
            drawPlotFrame(L->plot, plotInputs(*L));
        }
    }
};

// Over a black line the curves lie on level 0, clear of the labels: the frame with them is the
// frame without them plus the five texts, pixel for pixel.
TEST(LevelScale, FrameShowsTheFiveLabelsAndNothingElseChanges) {
    const Frames f(SyntheticScreen(64, 48));
    EXPECT_FALSE(test::sameBitmap(f.with->plot.picture, f.without->plot.picture));
    EXPECT_TRUE(test::sameBitmap(f.with->plot.picture, labelsOn(f.without->plot.picture)));
    // Some ink of each label is there, inside its line box.
    for (const LevelScaleLabel& label : kLevelScaleLabels) {
        const int top = levelScaleLabelTop(label, 1.0);
        int ink = 0;
        for (int y = top; y < top + 10; ++y) {
            for (int x = 2; x < 30; ++x) {
                ink += !(f.with->plot.picture.getPixel(x, y) ==
                         f.without->plot.picture.getPixel(x, y));
            }
        }
        EXPECT_GT(ink, 5) << label.percent;
    }
}

// A grey line of level 133 draws its curve on row 125, through the "50%" label (line box rows
// 120 to 129): where they meet, the curve goes over the label as it goes over the background
// without labels (adjacent segments share their end pixels, so each pixel may be blended more
// than once), not the label over the curve.
TEST(LevelScale, LabelsLieUnderTheCurves) {
    const Frames f(SyntheticScreen(64, 48, 133, 133, 133));
    BgraBitmap labels;
    labels.recreate(200, 280, BGRA(0, 0, 0));
    labels = labelsOn(labels);
    const BgraPixel curve = f.with->st.trace.lumaTrace;
    auto over = [&](BgraPixel d) {
        auto mix = [&](int s, int t) {
            return (s * curve.alpha + t * (255 - curve.alpha) + 127) / 255;
        };
        return BGRA(mix(curve.red, d.red), mix(curve.green, d.green), mix(curve.blue, d.blue));
    };
    int crossings = 0;
    for (int x = 2; x < 30; ++x) {
        const BgraPixel label = labels.getPixel(x, 125);
        if (label == BGRA(0, 0, 0)) {
            continue;
        }
        ++crossings;
        // How often the curve was blended here, from the frame without labels.
        int times = 0;
        BgraPixel background = BGRA(0, 0, 0);
        while (times < 4 && !(background == f.without->plot.picture.getPixel(x, 125))) {
            background = over(background);
            ++times;
        }
        ASSERT_TRUE(background == f.without->plot.picture.getPixel(x, 125)) << x;
        BgraPixel expected = label;
        for (int i = 0; i < times; ++i) {
            expected = over(expected);
        }
        EXPECT_EQ(f.with->plot.picture.getPixel(x, 125), expected) << x;
    }
    EXPECT_GT(crossings, 0);
}

TEST(LevelScale, ShortcutSwitchesIt) {
    PlotView plot;
    EXPECT_FALSE(plot.levelScaleShown);
    onLevelScaleShortcut(plot);
    EXPECT_TRUE(plot.levelScaleShown);
    onLevelScaleShortcut(plot);
    EXPECT_FALSE(plot.levelScaleShown);
}

}  // namespace
}  // namespace hueloupe
