// Line mode on a real X server: entered with a real double click on the sample bar view, the
// two ends picked with the physical Q key on a grey gradient and on a bar pattern, then the
// coordinate and segment readouts and the colour strip of the line plot on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QPainter>

#include "app_session.h"

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
// A horizontal grey ramp, one level every two pixels, a band of black and white bars six
// pixels wide and a flat coloured square for the pointer to rest on, all clear of the tool's
// window.
constexpr int kRampLeft = 100;
constexpr int kRampTop = 80;
constexpr int kRampBottom = 160;
constexpr int kBarsTop = 700;
constexpr int kBarsBottom = 760;
constexpr int kBarWidth = 6;
const ChartPatch kRestPatch{700, 80, 100, 80, {180, 90, 40}};

// A white band where the ramp's bars are, and the same square for the pointer.
QImage whiteBandChart() {
    QImage chart(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    chart.fill(QColor(30, 30, 30));
    QPainter painter(&chart);
    painter.fillRect(0, kBarsTop, kScreenWidth, kBarsBottom - kBarsTop, QColor(255, 255, 255));
    const Rgb& c = kRestPatch.colour;
    painter.fillRect(kRestPatch.x, kRestPatch.y, kRestPatch.width, kRestPatch.height,
                     QColor(c.r, c.g, c.b));
    return chart;
}

QImage rampAndBarsChart() {
    QImage chart(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    chart.fill(QColor(30, 30, 30));
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (y >= kRampTop && y < kRampBottom && x >= kRampLeft && x < kRampLeft + 512) {
                const int level = (x - kRampLeft) / 2;
                chart.setPixel(x, y, qRgb(level, level, level));
            } else if (y >= kBarsTop && y < kBarsBottom) {
                const int level = (x / kBarWidth) % 2 == 0 ? 255 : 0;
                chart.setPixel(x, y, qRgb(level, level, level));
            } else if (x >= kRestPatch.x && x < kRestPatch.x + kRestPatch.width &&
                       y >= kRestPatch.y && y < kRestPatch.y + kRestPatch.height) {
                const Rgb& c = kRestPatch.colour;
                chart.setPixel(x, y, qRgb(c.r, c.g, c.b));
            }
        }
    }
    return chart;
}

// The segment readout: its horizontal and vertical extent and its length, in screen pixels.
std::string segmentReadout(Pixel from, Pixel to) {
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
    return "dx:" + std::to_string(dx) + " dy:" + std::to_string(dy) +
           " dz:" + std::to_string(static_cast<long long>(std::nearbyint(length)));
}

// The coordinate readouts: the x (or y) of the line's ends, named by point index (0 is the
// live pointer), and of the pointer.
std::string endsReadout(char axis, int end1, int v1, int end2, int v2, int pointer) {
    const std::string a(1, axis);
    return a + std::to_string(end1) + ":" + std::to_string(v1) + " " + a + std::to_string(end2) +
           ":" + std::to_string(v2) + " " + a + ":" + std::to_string(pointer);
}

class LineModeE2E : public AppSession {
protected:
    // Starts the program on the chart and double-clicks its sample bar view once it is in
    // multi-patch mode. A double click the toolkit did not take as one is tried again.
    void enterLineMode(const QImage& chart = rampAndBarsChart()) {
        ASSERT_TRUE(startXvfb(kScreenWidth, kScreenHeight));
        ASSERT_TRUE(showChart(chart));
        app_ = startApp();
        ASSERT_TRUE(app_.error().empty()) << app_.error();
        ASSERT_TRUE(waitForMultiPatchMode());
        ASSERT_TRUE(findMainWindow(&main_));
        const auto inLineMode = [](const AppState& s) { return s.mode() == "line"; };
        testing::AssertionResult entered = testing::AssertionFailure();
        for (int attempt = 0; attempt < 3 && !entered; ++attempt) {
            ASSERT_TRUE(clickAt({main_.rect.x + 150, main_.rect.y + 100}, 1, 2));
            entered = waitForState(inLineMode, "line mode after a double click", nullptr, 3s);
        }
        ASSERT_TRUE(entered);
        AppState state;
        ASSERT_TRUE(waitForState(inLineMode, "line mode", &state));
        EXPECT_EQ(state.text("mainCaption"), "hueLOUPE: line mode / YCbCr / YCH, REC709");
        EXPECT_EQ(state.label("selection"), "0 of 0");
        EXPECT_EQ(state.numPoints(), 0);
    }

    // The colour strip under the plot: plot column N - 1 shows the sample taken N / columnCount of
    // the way along the segment (columnCount = plot columns = window width), at the pixel nearest
    // to that position. Compares every column with the chart, except where the position lies so
    // close to a half pixel that the rounding could go either way.
    void expectColourStripFollows(Pixel from, Pixel to, const std::string& shot) {
        QImage screen;
        ASSERT_TRUE(settledScreenshot(shot, &screen));
        const int columns = main_.rect.width;
        const int stripRow = main_.rect.y + main_.rect.height - kPanelHeight - 4;
        const double a = to.x - from.x;
        const double b = to.y - from.y;
        const double length = std::sqrt(a * a + b * b);
        const double angle = std::atan2(a, b);
        int compared = 0;
        for (int n = 1; n < columns; ++n) {
            const double along = n * length / columns;
            const double x = from.x + along * std::sin(angle);
            const double y = from.y + along * std::cos(angle);
            const auto nearHalf = [](double v) { return std::abs(v - std::floor(v) - 0.5) < 1e-6; };
            if (nearHalf(x) || nearHalf(y)) {
                continue;
            }
            const Pixel sample{static_cast<int>(std::nearbyint(x)),
                               static_cast<int>(std::nearbyint(y))};
            const Rgb expected = chartColour(sample);
            const Rgb seen = Rgb::of(screen.pixel(main_.rect.x + n - 1, stripRow));
            ASSERT_EQ(seen, expected) << "plot column " << n - 1 << " should show " << sample;
            ++compared;
        }
        EXPECT_GT(compared, columns / 2);
    }

    ChildProcess app_;
    XWindow main_;
};

TEST_F(LineModeE2E, TwoPicksOnARampFixTheSegmentItsReadoutsAndItsColourStrip) {
    ASSERT_NO_FATAL_FAILURE(enterLineMode());
    const Pixel first{kRampLeft + 4, kRampTop + 20};
    const Pixel second{kRampLeft + 506, kRampTop + 60};
    ASSERT_TRUE(pick(first, 1));
    ASSERT_TRUE(pick(second, 2));

    const Pixel rest = kRestPatch.centre();
    ASSERT_TRUE(pointerTo(rest));
    AppState state;
    ASSERT_TRUE(waitForState(
        [&](const AppState& s) { return s.pointer() == rest && !s.label("segment").empty(); },
        "the line readouts with the pointer on the coloured square", &state));
    EXPECT_EQ(state.label("xCoordinates"), endsReadout('x', 1, first.x, 2, second.x, rest.x));
    EXPECT_EQ(state.label("yCoordinates"), endsReadout('y', 1, first.y, 2, second.y, rest.y));
    EXPECT_EQ(state.label("segment"), segmentReadout(first, second));
    EXPECT_EQ(state.label("selection"), "za:0 zb:0 diff:0");
    // The readouts show the colour under the pointer.
    EXPECT_EQ(state.label("rgbReadout"), expectedRgbReadout(chartColour(rest)));
    EXPECT_EQ(state.label("colourReadout"), expectedYchReadout(chartColour(rest)));

    ASSERT_NO_FATAL_FAILURE(expectColourStripFollows(first, second, "ramp.png"));
}

TEST_F(LineModeE2E, AThirdPickRestartsTheLineFromTheNewPointToThePointer) {
    ASSERT_NO_FATAL_FAILURE(enterLineMode());
    ASSERT_TRUE(pick({kRampLeft + 10, kRampTop + 10}, 1));
    ASSERT_TRUE(pick({kRampLeft + 300, kRampTop + 30}, 2));

    // Across the bars: the third pick starts a new line that runs to the live pointer.
    const Pixel first{20, kBarsTop + 30};
    ASSERT_TRUE(pick(first, 1));
    const Pixel pointer{700, 400};
    ASSERT_TRUE(pointerTo(pointer));
    AppState state;
    ASSERT_TRUE(waitForState(
        [&](const AppState& s) { return s.pointer() == pointer && s.numPoints() == 1; },
        "the line from point 1 to the pointer", &state));
    EXPECT_EQ(state.points(), (std::vector<Pixel>{first}));
    EXPECT_EQ(state.label("xCoordinates"), endsReadout('x', 1, first.x, 0, pointer.x, pointer.x));
    EXPECT_EQ(state.label("yCoordinates"), endsReadout('y', 1, first.y, 0, pointer.y, pointer.y));
    EXPECT_EQ(state.label("segment"), segmentReadout(first, pointer));

    const Pixel second{1260, kBarsTop + 30};
    ASSERT_TRUE(pick(second, 2));
    ASSERT_TRUE(pointerTo(pointer));
    ASSERT_TRUE(waitForState(
        [&](const AppState& s) {
            return s.pointer() == pointer && s.label("segment") == segmentReadout(first, second);
        },
        "the fixed horizontal line across the bars", &state));
    EXPECT_EQ(state.points(), (std::vector<Pixel>{first, second}));
    EXPECT_EQ(state.label("xCoordinates"), endsReadout('x', 1, first.x, 2, second.x, pointer.x));

    ASSERT_NO_FATAL_FAILURE(expectColourStripFollows(first, second, "bars.png"));
}

// White's luminance is level 255, like its red, green and blue: ticking the luminance check box
// over a white line brightens the curve already drawn on the 255 row (red, green and blue of a
// grey are drawn as one white curve) and nothing else, in particular not the row of level 254.
TEST_F(LineModeE2E, WhitesLuminanceCurveSitsOnTheTopLevelRow) {
    ASSERT_NO_FATAL_FAILURE(enterLineMode(whiteBandChart()));
    ASSERT_TRUE(pick({20, kBarsTop + 30}, 1));
    ASSERT_TRUE(pick({1260, kBarsTop + 30}, 2));
    const Pixel rest = kRestPatch.centre();
    ASSERT_TRUE(pointerTo(rest));
    ASSERT_TRUE(waitForState([&](const AppState& s) { return s.pointer() == rest; },
                             "the pointer at rest"));
    QImage before;
    ASSERT_TRUE(settledScreenshot("white-rgb.png", &before));

    // Level v lies on plot row Trunc((258 - v) * plot height / 280).
    const double scale = (main_.rect.height - kPanelHeight) / 280.0;
    const auto rowOf = [&](int level) {
        return main_.rect.y + static_cast<int>((258 - level) * scale);
    };
    ASSERT_NE(rowOf(255), rowOf(254)) << "the plot is too low to tell the two levels apart";
    const int columns[] = {main_.rect.width / 4, main_.rect.width / 2};

    // The luminance check box of the readout panel, then the pointer back where it was.
    const int panelTop = main_.rect.y + main_.rect.height - kPanelHeight;
    ASSERT_TRUE(clickAt({main_.rect.x + 78 + 6, panelTop + 2 + 7}));
    ASSERT_TRUE(pointerTo(rest));
    QImage after;
    ASSERT_TRUE(settledScreenshot("white-rgb-luminance.png", &after, [&](const QImage& shot) {
        return std::all_of(std::begin(columns), std::end(columns), [&](int column) {
            const int x = main_.rect.x + column;
            return shot.pixel(x, rowOf(255)) != before.pixel(x, rowOf(255));
        });
    }));

    for (const int column : columns) {
        const int x = main_.rect.x + column;
        SCOPED_TRACE(testing::Message() << "plot column " << column);
        EXPECT_NE(after.pixel(x, rowOf(255)), before.pixel(x, rowOf(255)))
            << "no luminance curve on the 255 row";
        for (int y = main_.rect.y; y <= rowOf(128); ++y) {
            if (y != rowOf(255)) {
                EXPECT_EQ(Rgb::of(after.pixel(x, y)), Rgb::of(before.pixel(x, y)))
                    << "screen row " << y << " (the 255 row is " << rowOf(255) << ")";
            }
        }
    }
}

}  // namespace
}  // namespace hueloupe::e2e
