// The program started without a display: a clear one-line refusal when it would need one,
// and the headless snapshot run that measures a still picture and writes the two views.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_session.h"

// Runs the program as a child process with the inherited display variables taken out of its
// environment, and checks its exit code, its two output streams and the files it leaves. Each test
// works in a fresh temporary directory that holds its chart, the captured error text and the
// snapshots. Most tests draw a chart with writeChart and hand its path to runProgram; the
// picked-patch test then compares the written pictures and state with values worked out from the
// chart's own colours.
extern char** environ;

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

// The test's environment without any way to a display, plus the given variables.
std::vector<std::string> environmentWithoutDisplay(const std::vector<std::string>& extra) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // An entry without '=' makes find return npos, and the whole entry then counts as the
        // name.
        const std::string name = variable.substr(0, variable.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
            name != "HUELOUPE_SCREEN_SOURCE") {
            result.push_back(variable);
        }
    }
    // Added after the filter, so a case can put back DISPLAY=:9999 without the inherited DISPLAY
    // beside it. Any variable other than the four above is not filtered and would stand twice if
    // given here.
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

// A file that cannot be opened gives an empty string, the same as an empty file; callers that care
// must check for emptiness themselves.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class HeadlessE2E : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char directory[] = "/tmp/hueloupe-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(directory), nullptr) << std::strerror(errno);
        dir_ = directory;
    }
    void TearDown() override {
        // Also true when SetUp failed, so an empty dir_ never reaches remove_all.
        if (HasFailure()) {
            std::cerr << "kept the test's files in " << dir_ << "\n";
            return;
        }
        // With an error code remove_all reports a failed deletion instead of throwing, and a
        // leftover file does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // Runs the program to its end with the arguments; its standard output and error apart.
    ProgramRun runProgram(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& extraEnvironment = {}) {
        // Every run in a test overwrites this file, so it holds the error text of the last run
        // only.
        const std::string errPath = path("stderr.txt");
        // The second "sh" becomes $0 and the program and its arguments become $1 onwards, so "$@"
        // passes them on unsplit, spaces and quotes included. Only the path of the error file is
        // part of the script text. The shell ends with the program's exit status.
        std::vector<std::string> argv = {"sh", "-c", "\"$@\" 2>\"" + errPath + "\"", "sh",
                                         HUELOUPE_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const CommandResult result =
            runCommand(argv, environmentWithoutDisplay(extraEnvironment), 60s);
        return ProgramRun{result.exitCode, result.output, fileText(errPath)};
    }

    // Colour bars and, below them, a patch for the pointer to rest on, on a grey ground;
    // written as the still picture to measure.
    std::string writeChart(std::vector<ChartPatch>* bars) {
        const Rgb colours[] = {{191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                               {191, 0, 191}, {191, 0, 0},   {0, 0, 191}};
        int x = 40;
        for (const Rgb& c : colours) {
            // Appends, so the caller must pass an empty vector. The bars touch: they start at x =
            // 40, 160, 280 and so on, and the sixth ends at 760, inside the 1024-pixel chart.
            bars->push_back({x, 30, 120, 160, c});
            x += 120;
        }
        // A copy, so that the resting patch is drawn but does not count among the bars the caller
        // picks.
        std::vector<ChartPatch> patches = *bars;
        patches.push_back(kRestPatch);
        const std::string file = path("chart.png");
        // EXPECT and not ASSERT, which can only be used in a function returning void.
        EXPECT_TRUE(flatChart(1024, 640, {64, 64, 64}, patches).save(QString::fromStdString(file)));
        return file;
    }

    // Its centre, (40 + 60, 300 + 60) = (100, 360), lies well below the bars, which end at y =
    // 190.
    static constexpr ChartPatch kRestPatch{40, 300, 120, 120, {200, 120, 60}};

    std::string dir_;
};

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> environment;
    // Text the error line must contain for this case.
    const char* mentions;
};

TEST_F(HeadlessE2E, WithoutAReachableDisplayItSaysSoOnOneLineAndExitsWith2) {
    const NoDisplayCase cases[] = {
        {"no DISPLAY", {}, "DISPLAY"},
        {"a Wayland session without XWayland", {"WAYLAND_DISPLAY=wayland-9"}, "Wayland"},
        {"a display nobody serves", {"DISPLAY=:9999"}, ":9999"},
    };
    for (const NoDisplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram({}, c.environment);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        // Needed before the next check: for an empty string find gives npos and size() - 1 wraps
        // round to the same value, so the comparison would pass.
        ASSERT_FALSE(run.err.empty());
        // The first newline is the last character: exactly one line, and a finished one.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        // rfind from position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(run.err.rfind("hueloupe: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    }
}

TEST_F(HeadlessE2E, SnapshotOfAStillPictureWritesBothViewsWithoutADisplay) {
    std::vector<ChartPatch> bars;
    const std::string chart = writeChart(&bars);
    const std::string out = path("snapshot");
    const ProgramRun run =
        runProgram({"--screen-image", chart, "--snapshot", out, "--passes", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");

    const QImage main(QString::fromStdString(out + "/main.png"));
    const QImage scope(QString::fromStdString(out + "/scope.png"));
    ASSERT_FALSE(main.isNull());
    ASSERT_FALSE(scope.isNull());
    // The main window at its start size, and the scope as its window gets it when opened
    // beside a main window of that height: a square plus the 26-pixel level strip.
    EXPECT_EQ(main.size(), QSize(285, 365));
    EXPECT_EQ(scope.size(), QSize(365 + 26, 365));
}

TEST_F(HeadlessE2E, SnapshotOfPickedPatchesShowsTheirTracesAndReadouts) {
    std::vector<ChartPatch> bars;
    const std::string chart = writeChart(&bars);
    std::string points;
    for (const ChartPatch& bar : bars) {
        const Pixel c = bar.centre();
        // Gives "100,110;220,110;" and so on; the semicolon after the last point must not add a
        // point to the count checked below.
        points += std::to_string(c.x) + "," + std::to_string(c.y) + ";";
    }
    const ChartPatch& resting = kRestPatch;
    const Pixel pointer = resting.centre();
    const std::string out = path("snapshot");
    const ProgramRun run =
        runProgram({"--screen-image", chart, "--snapshot", out, "--multi-patch", "--points", points,
                    "--pointer", std::to_string(pointer.x) + "," + std::to_string(pointer.y),
                    "--dump-state", path("state.json")});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    const QJsonObject state =
        QJsonDocument::fromJson(QByteArray::fromStdString(fileText(path("state.json")))).object();
    const AppState s{state};
    EXPECT_EQ(s.mode(), "multi patch");
    EXPECT_EQ(s.numPoints(), static_cast<int>(bars.size()));
    // Selection 0 is the pointer, and the total counts the picked points without it.
    EXPECT_EQ(s.label("selection"), "0 of " + std::to_string(bars.size()));
    EXPECT_EQ(s.label("rgbReadout"), expectedRgbReadout(resting.colour));
    EXPECT_EQ(s.label("colourReadout"), expectedYchReadout(resting.colour));

    const QImage main =
        QImage(QString::fromStdString(out + "/main.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(main.isNull());
    // The picture begins at the window's corner, hence the origin {0, 0}. At a height of 365 the
    // view is 365 - 84 = 281 rows, so the pointer's thumbnail is read at (15, 272).
    EXPECT_TRUE(sampleBarColumnShows(main, {0, 0}, main.height(), 0, resting.colour));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_TRUE(sampleBarColumnShows(main, {0, 0}, main.height(), static_cast<int>(i) + 1,
                                         bars[i].colour));
    }
    // With six bars this is column 7, read at x = 2 + 7 * 24 + 13 = 183.
    EXPECT_TRUE(
        sampleBarColumnEmpty(main, {0, 0}, main.height(), static_cast<int>(bars.size()) + 1));

    const QImage scope =
        QImage(QString::fromStdString(out + "/scope.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(scope.isNull());
    for (const ChartPatch& bar : bars) {
        SCOPED_TRACE(testing::Message() << "bar " << bar.colour);
        // At a height of 365 the scope's centre is (208, 182) and a level is about 1.22 pixels, so
        // a tolerance of one pixel is less than one level of chroma.
        EXPECT_TRUE(
            hasTraceMarkNear(scope, {0, 0}, scopeTracePoint(bar.colour, scope.height()), 1));
    }
}

TEST_F(HeadlessE2E, ASnapshotOfAMissingPictureFailsWithOneLineAndWritesNothing) {
    const std::string out = path("snapshot");
    const ProgramRun run =
        runProgram({"--screen-image", path("missing.png"), "--snapshot", out, "--passes", "1"});
    EXPECT_NE(run.exitCode, 0);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("missing.png"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out + "/main.png"));
    EXPECT_FALSE(std::filesystem::exists(out + "/scope.png"));
}

// A picture cut off in transfer is refused like a missing one, whatever its decoder would
// make of it (the JPEG decoder fills the missing rows with grey and calls it a success).
TEST_F(HeadlessE2E, ATruncatedPictureIsRefusedWithOneLineAndExit2) {
    std::vector<ChartPatch> bars;
    const QImage chart(QString::fromStdString(writeChart(&bars)));
    ASSERT_FALSE(chart.isNull());
    for (const char* format : {"PNG", "JPEG"}) {
        SCOPED_TRACE(format);
        const std::string whole = path(std::string("whole.") + format);
        ASSERT_TRUE(chart.save(QString::fromStdString(whole), format));
        const std::string bytes = fileText(whole);
        const std::string cut = path(std::string("cut.") + format);
        // Keeps nine tenths of the bytes, rounded down: 904 of 1005. The unnamed stream closes at
        // the end of this statement, so the file is complete before the program reads it.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 9 / 10);

        // One directory per format, so that the check for main.png cannot meet a file from the
        // other round.
        const std::string out = path(std::string("snapshot-") + format);
        const ProgramRun run = runProgram({"--screen-image", cut, "--snapshot", out});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "hueloupe: cannot read image '" + cut +
                               "': the file ends before the picture does\n");
        EXPECT_FALSE(std::filesystem::exists(out + "/main.png"));
    }
}

TEST_F(HeadlessE2E, AStateFileThatCannotBeWrittenIsNamedWithItsReason) {
    std::vector<ChartPatch> bars;
    const std::string chart = writeChart(&bars);
    // None of the parent directories exist, and the expected message shows that the program does
    // not create them.
    const std::string state = path("no/such/dir/state.json");
    const ProgramRun run = runProgram(
        {"--screen-image", chart, "--snapshot", path("snapshot"), "--dump-state", state});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.err, "hueloupe: cannot write " + state + ": No such file or directory\n");
}

TEST_F(HeadlessE2E, MorePassesThanAMillionAreRefusedBeforeAnythingRuns) {
    const std::string out = path("snapshot");
    // The picture is missing as well, so an error that names --passes shows the count is checked
    // before the picture is read. 1000001 is the first value past the limit.
    const ProgramRun run = runProgram(
        {"--screen-image", path("missing.png"), "--snapshot", out, "--passes", "1000001"});
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("--passes wants a count from 0 to 1000000, got '1000001'"),
              std::string::npos)
        << run.err;
    // Stricter than looking for the two pictures: not even the output directory may be created.
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace hueloupe::e2e
