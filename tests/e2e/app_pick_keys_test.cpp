// The pick keys of the running program on a real X server: a point lands where the pointer is
// when the key goes down, Ctrl+Alt+Q and Ctrl+Alt+W act without reaching the application in
// front, and a second start on the same display hands over to the running copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_session.h"
#include "front_window.h"

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

const Rgb kBackground{90, 90, 90};

class PickKeysE2E : public AppSession {
protected:
    void startOnFlatScreen(const std::vector<std::string>& arguments = {}) {
        ASSERT_TRUE(startXvfb(1600, 900));
        ASSERT_TRUE(showChart(flatChart(1600, 900, kBackground, {})));
        app_ = startApp({}, arguments);
        ASSERT_TRUE(app_.error().empty()) << app_.error();
        ASSERT_TRUE(waitForMultiPatchMode());
        ASSERT_TRUE(findMainWindow(&main_));
    }

    ChildProcess app_;
    XWindow main_;
};

// A program's warp brings no motion event and the pointer is otherwise looked at only every
// few ticks: each typed q must still store where the pointer is at that moment.
TEST_F(PickKeysE2E, TypedPicksAfterProgramMovesStoreWhereThePointerIsNow) {
    ASSERT_NO_FATAL_FAILURE(startOnFlatScreen());
    ASSERT_TRUE(xdotool("windowfocus", "--sync", main_.id).ok());
    std::vector<Pixel> expected;
    for (int i = 0; i < 8; ++i) {
        const Pixel at{1100 + 30 * i, 300};
        ASSERT_TRUE(movePointer(at.x, at.y));
        ASSERT_TRUE(xdotool("key", "q").ok());
        expected.push_back(at);
        ASSERT_TRUE(waitForState([&](const AppState& s) { return s.numPoints() == i + 1; },
                                 "point " + std::to_string(i + 1)))
            << app_.output();
    }
    AppState state;
    ASSERT_TRUE(waitForState([](const AppState&) { return true; }, "a state", &state));
    EXPECT_EQ(state.points(), expected);
}

// With --no-plain-keys only the chords act: the plain q goes to the application in front and
// places nothing; Ctrl+Alt+Q places a point at the pointer and Ctrl+Alt+W clears, and neither
// reaches that application.
TEST_F(PickKeysE2E, ChordsPickAndClearWithoutReachingTheApplicationInFront) {
    ASSERT_NO_FATAL_FAILURE(startOnFlatScreen({"--no-plain-keys"}));
    FrontWindow front(display(), {0, 700, 120, 80});
    ASSERT_TRUE(front.open());
    const Pixel at{640, 400};
    ASSERT_TRUE(pointerTo(at));
    ASSERT_TRUE(
        waitForState([&](const AppState& s) { return s.pointer() == at; }, "the pointer seen"));
    ASSERT_TRUE(xdotool("key", "q").ok());
    EXPECT_TRUE(holdsFor([](const AppState& s) { return s.numPoints() == 0; },
                         "no point from the plain q", 500ms));

    ASSERT_TRUE(xdotool("key", "ctrl+alt+q").ok());
    ASSERT_TRUE(waitForState(
        [&](const AppState& s) { return s.numPoints() == 1 && s.points().back() == at; },
        "a point from Ctrl+Alt+Q"))
        << app_.output();
    // Held, the chord still places one point.
    const Pixel next{700, 420};
    ASSERT_TRUE(pointerTo(next));
    ASSERT_TRUE(xdotool("keydown", "ctrl+alt+q").ok());
    ASSERT_TRUE(waitForState([](const AppState& s) { return s.numPoints() == 2; },
                             "a second point from the held chord"));
    EXPECT_TRUE(holdsFor([](const AppState& s) { return s.numPoints() == 2; },
                         "one point while the chord is held", 800ms));
    ASSERT_TRUE(xdotool("keyup", "ctrl+alt+q").ok());

    ASSERT_TRUE(xdotool("key", "ctrl+alt+w").ok());
    ASSERT_TRUE(waitForState([](const AppState& s) { return s.numPoints() == 0; },
                             "the points cleared by Ctrl+Alt+W"));
    EXPECT_EQ(front.typed(), "q");
}

TEST_F(PickKeysE2E, SecondStartSaysWhoRunsRaisesItAndLeaves) {
    ASSERT_NO_FATAL_FAILURE(startOnFlatScreen());
    // Another application's window over the tool's.
    FrontWindow front(display(), {main_.rect.x - 10, main_.rect.y - 10, main_.rect.width + 20,
                                  main_.rect.height + 20});
    ASSERT_TRUE(front.open());
    const unsigned long mainWindow = std::stoul(main_.id);
    ASSERT_FALSE(front.below(mainWindow));

    const CommandResult second = run({HUELOUPE_BINARY}, std::chrono::seconds(20));
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(
        second.output.find("hueLOUPE is already running (pid " + std::to_string(app_.pid()) + ")"),
        std::string::npos)
        << second.output;
    EXPECT_TRUE(waitUntil([&] { return front.below(mainWindow); }, 5s))
        << "the running copy's main window was not raised";
    EXPECT_TRUE(app_.running());

    // Once it has gone, a new start runs.
    app_.terminate();
    ChildProcess next = startApp();
    EXPECT_TRUE(waitForMultiPatchMode()) << next.output();
}

}  // namespace
}  // namespace hueloupe::e2e
