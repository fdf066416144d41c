// The measurement log of the running program: rows added with the real "Add" button are on
// disk at once, so a program killed outright loses none; "Save" closes the file and says so,
// the next "Add" keeps it under the time it was set aside and starts it anew, as the first
// "Add" of a later run does; and the window closes cleanly with two close requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app_session.h"
#include "window_close.h"

// Xlib last: its macros (Bool, Status, None) would break the Qt and test headers.
#include <X11/Xlib.h>

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

const std::vector<ChartPatch> kPatches = {
    {60, 60, 120, 120, {210, 50, 90}},
    {260, 60, 120, 120, {40, 170, 110}},
    {460, 60, 120, 120, {70, 100, 220}},
};
const Rgb kBackground{90, 90, 90};
constexpr const char* kLogName = "Data_MultPatchMode.txt";

// The log's header line for n points with only the colour group checked (the start state):
// "R1;G1;B1;startX;startY;R2;...".
std::string headerFor(int points) {
    std::string line;
    for (int i = 1; i <= points; ++i) {
        const std::string n = std::to_string(i);
        line += "R" + n + ";G" + n + ";B" + n + ";X" + n + ";Y" + n + ";";
    }
    return line + "\n";
}

// One data row: per point its red, green, blue and position.
std::string rowFor(const std::vector<std::pair<Rgb, Pixel>>& points) {
    std::string line;
    for (const auto& [c, p] : points) {
        for (int v : {c.r, c.g, c.b, p.x, p.y}) {
            line += std::to_string(v) + ";";
        }
    }
    return line + "\n";
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The local time as kept log names carry it, "YYYYMMDD-HHMMSS": such stamps sort as the
// times do.
std::string localStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

class MeasurementLogE2E : public AppSession {
protected:
    void SetUp() override {
        AppSession::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(startXvfb(1280, 800));
        ASSERT_TRUE(showChart(flatChart(1280, 800, kBackground, kPatches)));
    }

    std::string logPath() const { return tempPath(kLogName); }

    // The earlier logs kept in the working directory, by name, with their contents.
    std::map<std::string, std::string> keptLogs() const {
        static const std::regex kept(R"(Data_MultPatchMode-\d{8}-\d{6}(-\d+)?\.txt)");
        std::map<std::string, std::string> logs;
        for (const auto& entry : std::filesystem::directory_iterator(tempDir())) {
            const std::string name = entry.path().filename().string();
            if (std::regex_match(name, kept)) {
                logs[name] = fileText(entry.path().string());
            }
        }
        return logs;
    }

    // Waits until the program's output has a line reading `line`.
    testing::AssertionResult outputHasLine(const ChildProcess& app, const std::string& line) {
        if (waitUntil(
                [&] { return ("\n" + app.output()).find("\n" + line + "\n") != std::string::npos; },
                kWait)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "no line \"" << line << "\" in\n" << app.output();
    }

    // The program started and two points picked; `row` receives what a row of them reads.
    void startAndPickTwo(ChildProcess* app, Pixel first, Pixel second, std::string* row) {
        *app = startApp();
        ASSERT_TRUE(app->error().empty()) << app->error();
        ASSERT_TRUE(waitForMultiPatchMode());
        ASSERT_TRUE(findMainWindow(&main_));
        ASSERT_TRUE(pick(first, 1));
        ASSERT_TRUE(pick(second, 2));
        *row = rowFor({{chartColour(first), first}, {chartColour(second), second}});
    }

    // The buttons of the readout panel, at the main window's bottom-left.
    Pixel buttonCentre(int left, int top, int width, int height) const {
        const int panelTop = main_.rect.y + main_.rect.height - kPanelHeight;
        return Pixel{main_.rect.x + left + width / 2, panelTop + top + height / 2};
    }
    Pixel addButton() const { return buttonCentre(128, 49, 35, 24); }
    Pixel saveButton() const { return buttonCentre(161, 49, 35, 24); }

    // A click on "Add", then the wait for the log to read `expected`: the row is written by the
    // next tick, and clicks a tick apart each give a row of their own.
    testing::AssertionResult clickAdd(const std::string& expected) {
        if (auto clicked = clickAt(addButton()); !clicked) {
            return clicked;
        }
        if (waitUntil([&] { return fileText(logPath()) == expected; }, kWait)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "the log never read\n"
                                           << expected << "\nbut\n"
                                           << fileText(logPath());
    }

    XWindow main_;
};

TEST_F(MeasurementLogE2E, RowsAddedBeforeAKillAreOnDisk) {
    ChildProcess app;
    std::string row;
    ASSERT_NO_FATAL_FAILURE(startAndPickTwo(&app, {120, 117}, {303, 142}, &row));
    const std::string header = "\n" + headerFor(2);
    ASSERT_TRUE(clickAdd(header + row));
    ASSERT_TRUE(clickAdd(header + row + row));
    ASSERT_TRUE(clickAdd(header + row + row + row));
    app.signal(SIGKILL);
    ASSERT_EQ(app.wait(10s), 128 + SIGKILL);

    EXPECT_EQ(fileText(logPath()), "\n" + headerFor(2) + row + row + row);
}

// A point placed with Q between two "Add"s adds columns: the second row comes under a header
// of its own, and clearing the points with W starts another one.
TEST_F(MeasurementLogE2E, APointPlacedBetweenTwoAddsGetsItsOwnHeader) {
    ChildProcess app = startApp();
    ASSERT_TRUE(app.error().empty()) << app.error();
    ASSERT_TRUE(waitForMultiPatchMode());
    ASSERT_TRUE(findMainWindow(&main_));
    const Pixel first{120, 117};
    const Pixel second{303, 142};
    const std::string one = rowFor({{chartColour(first), first}});
    const std::string two = rowFor({{chartColour(first), first}, {chartColour(second), second}});
    ASSERT_TRUE(pick(first, 1));
    ASSERT_TRUE(clickAdd("\n" + headerFor(1) + one));
    ASSERT_TRUE(pick(second, 2));
    ASSERT_TRUE(clickAdd("\n" + headerFor(1) + one + "\n" + headerFor(2) + two));
    EXPECT_EQ(fileText(logPath()), "\n" + headerFor(1) + one + "\n" + headerFor(2) + two);
}

TEST_F(MeasurementLogE2E, SaveClosesTheLogTheNextAddStartsItAgainAndTwoClosesEndTheProgram) {
    // A log left by an earlier run is kept aside by the first "Add".
    {
        std::ofstream old(logPath());
        old << "left over\n";
    }
    ChildProcess app;
    std::string row;
    ASSERT_NO_FATAL_FAILURE(startAndPickTwo(&app, {515, 96}, {111, 163}, &row));
    const std::string header = "\n" + headerFor(2);
    ASSERT_TRUE(clickAdd(header + row));
    ASSERT_TRUE(clickAdd(header + row + row));
    ASSERT_TRUE(clickAt(saveButton()));
    ASSERT_TRUE(outputHasLine(app, "hueloupe: Closed the measurement log " + logPath()));
    EXPECT_EQ(fileText(logPath()), "\n" + headerFor(2) + row + row);
    std::map<std::string, std::string> kept = keptLogs();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.begin()->second, "left over\n");

    // The log starts again: the closed file is kept, the new one's header is written at the
    // click, the row by the next tick.
    ASSERT_TRUE(clickAdd(header + row));
    ASSERT_TRUE(clickAt(saveButton()));
    EXPECT_EQ(fileText(logPath()), "\n" + headerFor(2) + row);
    kept = keptLogs();
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents;
    for (const auto& [name, text] : kept) {
        contents.push_back(text);
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{header + row + row, "left over\n"}));

    // The first close request folds the window to a bar, the second one ends the program.
    ASSERT_TRUE(requestClose(display(), main_.id));
    AppState state;
    ASSERT_TRUE(
        waitForState([](const AppState& s) { return s.folded() && s.window("main").height == 23; },
                     "the window folded", &state));
    EXPECT_TRUE(app.running());
    ASSERT_TRUE(requestClose(display(), main_.id));
    const std::optional<int> code = app.wait(20s);
    ASSERT_TRUE(code.has_value()) << "still running after the second close request";
    EXPECT_EQ(*code, 0) << app.output();
    EXPECT_EQ(fileText(logPath()), "\n" + headerFor(2) + row);
}

// Two runs in one folder, each adding a row: the second run keeps the first run's log under
// the time it set it aside, says where in the window (and on stderr), and both rows survive.
TEST_F(MeasurementLogE2E, ALaterRunKeepsTheEarlierRunsLog) {
    const std::string header = "\n" + headerFor(2);
    std::string firstRow;
    {
        ChildProcess first;
        ASSERT_NO_FATAL_FAILURE(startAndPickTwo(&first, {120, 117}, {303, 142}, &firstRow));
        ASSERT_TRUE(clickAdd(header + firstRow));
        first.terminate();
        EXPECT_EQ(first.output().find("Kept"), std::string::npos) << first.output();
    }
    ASSERT_TRUE(keptLogs().empty());

    ChildProcess second;
    std::string secondRow;
    ASSERT_NO_FATAL_FAILURE(startAndPickTwo(&second, {515, 96}, {111, 163}, &secondRow));
    ASSERT_NE(firstRow, secondRow);
    const std::string before = localStamp();
    ASSERT_TRUE(clickAdd(header + secondRow));
    const std::string after = localStamp();

    const std::map<std::string, std::string> kept = keptLogs();
    ASSERT_EQ(kept.size(), 1u);
    const auto& [name, text] = *kept.begin();
    EXPECT_EQ(text, header + firstRow);
    const std::string stamp = name.substr(std::string("Data_MultPatchMode-").size(), 15);
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
    EXPECT_TRUE(
        outputHasLine(second, "hueloupe: Kept the earlier measurement log as " + tempPath(name)));
    AppState state;
    EXPECT_TRUE(waitForState(
        [&](const AppState& s) {
            return s.text("message").find(tempPath(name)) != std::string::npos;
        },
        "the window's message naming the kept log", &state));
}

}  // namespace
}  // namespace hueloupe::e2e
