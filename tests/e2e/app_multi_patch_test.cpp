// Multi-patch picks on a real X server: flat colour patches on the root window, the real
// pointer and the physical Q and W keys, then what the readouts, the state file and the sample
// bar view on the screen show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_session.h"

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

// Every channel differs from the others by several levels, so the red, green and blue marks
// of one column lie on separate rows of the sample bar view.
const std::vector<ChartPatch> kPatches = {
    {60, 60, 120, 120, {210, 50, 90}},
    {260, 60, 120, 120, {40, 170, 110}},
    {460, 60, 120, 120, {70, 100, 220}},
    {660, 60, 120, 120, {230, 200, 60}},
};
const Rgb kBackground{90, 90, 90};

// Picked off-centre, so a position mixed up between x and y or between points shows.
const std::vector<Pixel> kPicks = {{103, 141}, {322, 97}, {531, 126}};
const Pixel kRestOnFourth{707, 118};

class MultiPatchE2E : public AppSession {
protected:
    void startOnChart() {
        ASSERT_TRUE(startXvfb(1280, 800));
        ASSERT_TRUE(showChart(flatChart(1280, 800, kBackground, kPatches)));
        app_ = startApp();
        ASSERT_TRUE(app_.error().empty()) << app_.error();
        ASSERT_TRUE(waitForMultiPatchMode());
        ASSERT_TRUE(findMainWindow(&main_));
    }

    void pickThree() {
        for (std::size_t i = 0; i < kPicks.size(); ++i) {
            ASSERT_TRUE(pick(kPicks[i], static_cast<int>(i) + 1)) << app_.output();
        }
    }

    ChildProcess app_;
    XWindow main_;
};

TEST_F(MultiPatchE2E, QPicksStoreThePointerAndTheReadoutsShowTheRestingPointsColour) {
    ASSERT_NO_FATAL_FAILURE(startOnChart());
    ASSERT_NO_FATAL_FAILURE(pickThree());
    ASSERT_TRUE(pointerTo(kRestOnFourth));

    const Rgb resting = chartColour(kRestOnFourth);
    AppState state;
    ASSERT_TRUE(waitForState(
        [&](const AppState& s) {
            return s.pointer() == kRestOnFourth &&
                   s.label("rgbReadout") == expectedRgbReadout(resting);
        },
        "the readouts of the colour under the pointer", &state));
    EXPECT_EQ(state.numPoints(), 3);
    EXPECT_EQ(state.points(), kPicks);
    EXPECT_EQ(state.label("selection"), "0 of 3");
    EXPECT_EQ(state.label("colourReadout"), expectedYchReadout(resting));
    const std::string x = std::to_string(kRestOnFourth.x);
    const std::string y = std::to_string(kRestOnFourth.y);
    EXPECT_EQ(state.label("xCoordinates"), "x0:" + x + " x:" + x);
    EXPECT_EQ(state.label("yCoordinates"), "y0:" + y + " y:" + y);
    EXPECT_EQ(state.text("mainCaption"), "hueLOUPE: multi patch mode / YCbCr / YCH, REC709");
}

TEST_F(MultiPatchE2E, ClickingAColumnSelectsItsPatchForTheReadouts) {
    ASSERT_NO_FATAL_FAILURE(startOnChart());
    ASSERT_NO_FATAL_FAILURE(pickThree());

    // Column 2 of the sample bar view; the view starts 2 pixels in after the picks.
    const Pixel click{main_.rect.x + 2 + 2 * 24 + 10, main_.rect.y + 100};
    ASSERT_TRUE(clickAt(click));
    const Rgb second = chartColour(kPicks[1]);
    AppState state;
    ASSERT_TRUE(waitForState(
        [&](const AppState& s) {
            return s.numSelect() == 2 && s.pointer() == click &&
                   s.label("rgbReadout") == expectedRgbReadout(second);
        },
        "patch 2 selected", &state));
    EXPECT_EQ(state.label("selection"), "2 of 3");
    EXPECT_EQ(state.label("colourReadout"), expectedYchReadout(second));
    EXPECT_EQ(state.label("xCoordinates"),
              "x2:" + std::to_string(kPicks[1].x) + " x:" + std::to_string(click.x));
    EXPECT_EQ(state.label("yCoordinates"),
              "y2:" + std::to_string(kPicks[1].y) + " y:" + std::to_string(click.y));

    // W clears the picks, wherever the pointer is.
    ASSERT_TRUE(pointerTo(kRestOnFourth));
    ASSERT_TRUE(holdKeyUntil(
        "w", [](const AppState& s) { return s.numPoints() == 0; }, "the picks cleared by W"));
    ASSERT_TRUE(waitForState([](const AppState& s) { return s.label("selection") == "0 of 0"; },
                             "the cleared count", &state));
    EXPECT_TRUE(state.points().empty());
    EXPECT_EQ(state.numSelect(), 0);
}

TEST_F(MultiPatchE2E, HoldingQPicksOncePerPress) {
    ASSERT_NO_FATAL_FAILURE(startOnChart());
    ASSERT_TRUE(pointerTo(kPicks[0]));
    ASSERT_TRUE(waitForState([](const AppState& s) { return s.pointer() == kPicks[0]; },
                             "the pointer on the first patch"));
    ASSERT_TRUE(keyDown("q"));
    ASSERT_TRUE(
        waitForState([](const AppState& s) { return s.numPoints() == 1; }, "the first point"));
    // Ten times a second the key is found down; the point is not placed again.
    EXPECT_TRUE(holdsFor([](const AppState& s) { return s.numPoints() == 1; },
                         "one point while Q stays down", 600ms));
    ASSERT_TRUE(keyUp("q"));
    // Released and pressed again: the next point.
    ASSERT_TRUE(pick(kPicks[1], 2));
    AppState state;
    ASSERT_TRUE(waitForState([](const AppState&) { return true; }, "a state", &state));
    EXPECT_EQ(state.points(), (std::vector<Pixel>{kPicks[0], kPicks[1]}));
}

// The sample bar view as the screen shows it: one 24-pixel column per patch, column 0 for the
// pointer; each holds the patch's pixels as a thumbnail at the bottom and a mark per channel
// on the row of its level.
TEST_F(MultiPatchE2E, SampleBarViewShowsThePointerColumnAndOneColumnPerPick) {
    ASSERT_NO_FATAL_FAILURE(startOnChart());
    ASSERT_NO_FATAL_FAILURE(pickThree());
    ASSERT_TRUE(pointerTo(kRestOnFourth));
    const Rgb resting = chartColour(kRestOnFourth);
    ASSERT_TRUE(waitForState(
        [&](const AppState& s) { return s.label("rgbReadout") == expectedRgbReadout(resting); },
        "the pointer's colour measured"));
    const Pixel window{main_.rect.x, main_.rect.y};
    const std::vector<Rgb> columns = {resting, chartColour(kPicks[0]), chartColour(kPicks[1]),
                                      chartColour(kPicks[2])};
    QImage screen;
    ASSERT_TRUE(settledScreenshot("picks.png", &screen, [&](const QImage& shot) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!sampleBarColumnShows(shot, window, main_.rect.height, static_cast<int>(i),
                                      columns[i])) {
                return false;
            }
        }
        return true;
    }));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_TRUE(sampleBarColumnShows(screen, window, main_.rect.height, static_cast<int>(i),
                                         columns[i]));
    }
    EXPECT_TRUE(sampleBarColumnEmpty(screen, window, main_.rect.height, 4)) << "a fifth column";
}

}  // namespace
}  // namespace hueloupe::e2e
