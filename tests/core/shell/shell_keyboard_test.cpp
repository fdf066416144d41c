// Keyboard commands: the pick interpreter runKeyCommand, its latch, the clear / dot-mode command
// and the typed-key paths of both windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/layout/main_window_layout.h"
#include "core/sampling/loupe.h"
#include "core/shell/keyboard.h"
#include "core/shell/shell.h"
#include "core/shell/start_up.h"

namespace hueloupe {
namespace {

// Drives the keyboard commands through a started Shell and reads the results from the Loupe it
// works on: the pick list, the window fields and the log flags. A typed key, a polled key and a
// direct runKeyCommand all meet at one latch, pickKeyReleased, which a pick closes and a key
// release or a poll with the keys up opens again. Picks therefore need a release between them,
// which typePick supplies. The two fixtures differ only in whether the splash has ended, and this
// decides whether points accumulate or a third pick starts a new line.
constexpr KeyState kDown = KeyState::Down;
constexpr KeyState kUp = KeyState::Up;

// After the splash: multi-patch mode, where points accumulate.
struct MultiPatch : ::testing::Test {
    // Declared before the shell, because members are built in this order and the shell is
    // constructed from it.
    Loupe L;
    Shell shell{L};
    void SetUp() override {
        shell.startUp(1920, 1080);
        shell.endSplash();
    }
    // One complete typed pick: the key, then its release.
    void typePick(int x, int y, const std::string& key = "q") {
        L.st.sample.pointerX = x;
        L.st.sample.pointerY = y;
        shell.onMainKeyPress(key);
        onMainKeyRelease(L.st.points);
    }
};

// Replaces the base SetUp without calling it, so endSplash never runs and the shell stays in the
// mode where a line has at most two points.
struct LineMode : MultiPatch {
    void SetUp() override { shell.startUp(1920, 1080); }
};

// Points are stored from index 1, and coordinates outside the display are kept as they are, not
// clamped. The caption reads selected of count, so picking alone selects nothing.
TEST_F(MultiPatch, PickStoresThePointerAsTheNextPoint) {
    typePick(100, 200);
    typePick(-100, -100);  // the pointer outside the captured display
    const auto& p = L.st.points;
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.x[1], 100);
    EXPECT_EQ(p.y[1], 200);
    EXPECT_EQ(p.x[2], -100);
    EXPECT_EQ(p.y[2], -100);
    EXPECT_EQ(L.ui.selectionLabel.caption, "0 of 2");
    EXPECT_TRUE(L.ui.logAppendButton.enabled);
    EXPECT_TRUE(L.ui.focusMainRequested);
}

// Keys are compared as whole strings: capitals, the empty string and the doubled "qq" must not
// pick.
TEST_F(MultiPatch, OnlyLowerCaseQAndAAndThePolledKeyPick) {
    struct Case {
        const char* key;
        bool picks;
    };
    const std::vector<Case> cases = {{"q", true},  {"a", true},  {"Q", false},
                                     {"A", false}, {"y", false}, {"yy", false},
                                     {"b", false}, {"", false},  {"qq", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("key \"") + c.key + "\"");
        const int before = L.st.points.count;
        shell.onMainKeyPress(c.key);
        // Without this release the latch would stay closed after "q", and "a" would look like a
        // key that does not pick.
        onMainKeyRelease(L.st.points);
        EXPECT_EQ(L.st.points.count, before + (c.picks ? 1 : 0));
    }
    const int before = L.st.points.count;
    // The first argument is the state of Q. The release in the last round left the latch open, so
    // the poll can pick.
    shell.pollKeys(KeyState::Down, KeyState::Up);
    EXPECT_EQ(L.st.points.count, before + 1) << "the polled Q";
    EXPECT_EQ(typedKeyCommand("d"), KeyCommand::SwitchValues);
}

// Three pick attempts by different routes give one point, because the latch is shared and does not
// depend on which key closed it.
TEST_F(MultiPatch, LatchAllowsOnePickUntilAKeyIsReleased) {
    shell.onMainKeyPress("q");
    shell.onMainKeyPress("a");
    shell.runKeyCommand(KeyCommand::Pick);
    EXPECT_EQ(L.st.points.count, 1);
    EXPECT_FALSE(L.st.points.pickKeyReleased);
    onMainKeyRelease(L.st.points);
    EXPECT_TRUE(L.st.points.pickKeyReleased);
    shell.onMainKeyPress("a");
    EXPECT_EQ(L.st.points.count, 2);
}

TEST_F(MultiPatch, TypedQAndThePollOfTheSamePressPickOnce) {
    shell.onMainKeyPress("q");
    shell.pollKeys(kDown, kUp);  // the poll finds the same Q still down
    shell.pollKeys(kDown, kUp);
    EXPECT_EQ(L.st.points.count, 1);
    // A poll that finds the keys up opens the latch just as a release event does.
    shell.pollKeys(kUp, kUp);
    shell.pollKeys(kDown, kUp);
    EXPECT_EQ(L.st.points.count, 2);
}

TEST_F(MultiPatch, RepeatedTypedAPicksAgainAfterEachPoll) {
    // Key repeat of "a": the poll finds Q up between the repeats and re-arms the latch.
    shell.onMainKeyPress("a");
    shell.onMainKeyPress("a");
    EXPECT_EQ(L.st.points.count, 1);
    shell.pollKeys(kUp, kUp);
    shell.onMainKeyPress("a");
    EXPECT_EQ(L.st.points.count, 2);
}

// The list holds 51 points. Picks 52 and 53 both go into slot 51, so the last one wins, while slot
// 50 and the unused slot 52 stay untouched.
TEST_F(MultiPatch, FiftySecondPickOverwritesPointFiftyOne) {
    for (int i = 1; i <= 53; ++i) {
        typePick(i, 1000 + i);
    }
    const auto& p = L.st.points;
    EXPECT_EQ(p.count, 51);
    EXPECT_EQ(p.x[50], 50);
    EXPECT_EQ(p.x[51], 53);
    EXPECT_EQ(p.y[51], 1053);
    EXPECT_EQ(p.x[52], 0);
    EXPECT_EQ(L.ui.mainWindow.width, 51 * 24 + 30);
    EXPECT_EQ(L.ui.selectionLabel.caption, "0 of 51");
}

// The width needed is 24 pixels per point plus 30: 270 for 10 points, 294 for 11.
TEST_F(MultiPatch, WindowWidensToHoldEveryPatchColumn) {
    for (int i = 0; i < 10; ++i) {
        typePick(i, i);
    }
    // 10 points need 270 pixels: the 285-pixel window is wide enough.
    EXPECT_EQ(L.ui.mainWindow.width, 285);
    typePick(11, 11);
    EXPECT_EQ(L.ui.mainWindow.width, 11 * 24 + 30);

    // A wider window is never narrowed.
    L.ui.mainWindow.width = 900;
    // Twelve points need only 318 pixels, so the 900 must survive.
    typePick(12, 12);
    EXPECT_EQ(L.ui.mainWindow.width, 900);
}

// The new position is the old one minus 12, but at least 2: 15 gives 3, while 14 and 0 both give
// 2.
TEST_F(MultiPatch, PickMovesTheSampleViewLeftByTwelveDownToTwo) {
    struct Case {
        int before, after;
    };
    for (const Case c :
         {Case{0, 2}, Case{8, 2}, Case{14, 2}, Case{15, 3}, Case{16, 4}, Case{40, 28}}) {
        // Set again for each case, because every pick changes it and the points go on
        // accumulating.
        L.placement.sampleViewLeft = c.before;
        typePick(5, 5);
        EXPECT_EQ(layoutMainWindow(L.ui, L.placement).sampleView.left, c.after)
            << "from " << c.before;
    }
}

TEST_F(MultiPatch, PickKeepsTheSelectedSample) {
    typePick(1, 1);
    typePick(2, 2);
    L.st.points.selected = 2;
    typePick(3, 3);
    EXPECT_EQ(L.st.points.selected, 2);
    EXPECT_EQ(L.ui.selectionLabel.caption, "2 of 3");
}

// The line end is 0 with exactly one point and 2 otherwise, even with none. Appending to the log
// needs at least one point.
TEST_F(MultiPatch, EveryKeyReevaluatesAddAndTheLineEnds) {
    struct Case {
        int points;
        bool appendEnabled;
        int select2;
    };
    for (const Case c : {Case{0, false, 2}, Case{1, true, 0}, Case{2, true, 2}, Case{7, true, 2}}) {
        for (const KeyCommand command :
             {typedKeyCommand("b"), typedKeyCommand("A"), KeyCommand::Pick}) {
            SCOPED_TRACE("command " + std::to_string(static_cast<int>(command)) + " with " +
                         std::to_string(c.points) + " points");
            L.st.points.count = c.points;
            L.st.points.pickKeyReleased = false;  // the pick arrives with the latch closed
            // This value and the ones below are deliberately not the expected results, so a
            // command that left them alone would fail.
            L.ui.logAppendButton.enabled = !c.appendEnabled;
            L.st.points.lineStart = 5;
            L.st.points.lineEnd = 5;
            L.ui.focusMainRequested = false;
            shell.runKeyCommand(command);
            EXPECT_EQ(L.st.points.count, c.points);
            EXPECT_EQ(L.ui.logAppendButton.enabled, c.appendEnabled);
            EXPECT_EQ(L.st.points.lineStart, 1);
            EXPECT_EQ(L.st.points.lineEnd, c.select2);
            EXPECT_TRUE(L.ui.focusMainRequested);
        }
    }
}

// The count is set directly, so the width 20 * 24 + 30 = 510 can only come from the key press
// itself, not from a pick.
TEST_F(MultiPatch, NonPickKeyStillWidensTheWindow) {
    L.st.points.count = 20;
    shell.onMainKeyPress("x");
    EXPECT_EQ(L.ui.mainWindow.width, 20 * 24 + 30);
}

// The flags and positions are first moved off their cleared values, so each check shows that the
// clear command wrote them. It also opens the latch without any key release.
TEST_F(MultiPatch, ClearCommandEmptiesThePickList) {
    typePick(1, 1);
    typePick(2, 2);
    shell.onMainKeyPress("q");  // a third point, and the latch stays closed
    L.st.points.selected = 2;
    L.log.writeHeader = false;
    L.placement.sampleViewLeft = 4;
    clearPicksOrToggleDots(L.ui, L.placement, L.plot, L.st.points, L.log);
    EXPECT_EQ(L.st.points.count, 0);
    EXPECT_EQ(L.st.points.selected, 0);
    EXPECT_EQ(L.ui.selectionLabel.caption, "0 of 0");
    EXPECT_TRUE(L.st.points.pickKeyReleased);
    EXPECT_TRUE(L.log.writeHeader);
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).sampleView.left, 0);
    EXPECT_FALSE(L.ui.logAppendButton.enabled);
    EXPECT_FALSE(L.plot.plotDots);
}

// Before the splash ends the same command leaves the points alone and only flips plotDots, hence
// on and off again.
TEST_F(LineMode, ClearCommandTogglesDotsAndKeepsThePoints) {
    typePick(1, 1);
    clearPicksOrToggleDots(L.ui, L.placement, L.plot, L.st.points, L.log);
    EXPECT_TRUE(L.plot.plotDots);
    EXPECT_EQ(L.st.points.count, 1);
    clearPicksOrToggleDots(L.ui, L.placement, L.plot, L.st.points, L.log);
    EXPECT_FALSE(L.plot.plotDots);
}

// The third pick clears the list first and then stores itself as point 1, so the selection is
// dropped and the log header is due again.
TEST_F(LineMode, LineRunsToThePointerThenBetweenTwoPointsThenRestarts) {
    const auto& p = L.st.points;
    typePick(10, 11);
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.lineStart, 1);
    EXPECT_EQ(p.lineEnd, 0);
    typePick(20, 21);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.lineEnd, 2);

    L.log.writeHeader = false;
    // A pick without a restart would move this to 16 - 12 = 4, so the 2 checked below shows that
    // the restart came first.
    L.placement.sampleViewLeft = 16;
    L.st.points.selected = 2;
    typePick(30, 31);
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.x[1], 30);
    EXPECT_EQ(p.y[1], 31);
    EXPECT_EQ(p.selected, 0);
    EXPECT_EQ(p.lineEnd, 0);
    EXPECT_TRUE(L.log.writeHeader);
    EXPECT_EQ(L.ui.selectionLabel.caption, "0 of 1");
    // The restart puts sampleView back at 0, and the pick then sets it to 2.
    EXPECT_EQ(layoutMainWindow(L.ui, L.placement).sampleView.left, 2);
    EXPECT_TRUE(L.ui.logAppendButton.enabled);
}

// The restart must sit behind the latch like the pick itself. If the repeated press restarted the
// line without picking, the count would drop to 0.
TEST_F(LineMode, HeldKeyDoesNotRestartTheLine) {
    typePick(10, 10);
    typePick(20, 20);
    shell.onMainKeyPress("q");  // restart and first point
    shell.onMainKeyPress("q");  // the same press again: latch closed, no second restart
    shell.onMainKeyPress("b");
    EXPECT_EQ(L.st.points.count, 1);
}

// Keys typed in the overlay reach the same commands and the same latch. Only "a" also asks for the
// main window to be shown; focus is requested for all four keys, whether they pick or not.
TEST_F(MultiPatch, OverlayForwardsKeysAndLowerCaseABringsTheMainWindow) {
    struct Case {
        const char* key;
        bool picks;
        bool showsMain;
    };
    for (const Case c : {Case{"a", true, true}, Case{"A", false, false}, Case{"q", true, false},
                         Case{"z", false, false}}) {
        SCOPED_TRACE(c.key);
        const int before = L.st.points.count;
        L.ui.showMainRequested = false;
        L.ui.focusMainRequested = false;
        shell.onOverlayKeyPress(c.key);
        onMainKeyRelease(L.st.points);
        EXPECT_EQ(L.st.points.count, before + (c.picks ? 1 : 0));
        EXPECT_EQ(L.ui.showMainRequested, c.showsMain);
        EXPECT_TRUE(L.ui.focusMainRequested);
    }
}

}  // namespace
}  // namespace hueloupe
