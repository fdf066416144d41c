// The end-to-end fixture itself: private servers, launched programs see them, cleanup.
#include "xvfb_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace hueloupe::e2e {
namespace {

using namespace std::chrono_literals;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class XvfbFixture : public XvfbTest {};

TEST_F(XvfbFixture, LaunchedProgramsRunAgainstTheServerInTheTestDirectory) {
    ASSERT_TRUE(startXvfb(300, 200));
    // The empty second field of LaunchOptions selects tempDir() as the working directory, which
    // the output of pwd then confirms.
    ChildProcess child = launch(
        {"sh", "-c", "echo \"$DISPLAY $QT_QPA_PLATFORM $EXTRA\"; pwd; xdpyinfo | grep dimensions"},
        LaunchOptions{{"EXTRA=yes"}, ""});
    ASSERT_TRUE(child.error().empty()) << child.error();
    // The child has to end before its output is read, or the text could be incomplete. The shell
    // returns the status of grep, so 0 also means that xdpyinfo reached the server.
    ASSERT_EQ(child.wait(10s), 0) << child.output();
    const std::string output = child.output();
    EXPECT_NE(output.find(display() + " xcb yes\n"), std::string::npos) << output;
    // The path is resolved first, so that a symbolic link in it does not make the comparison fail.
    EXPECT_NE(output.find(std::filesystem::canonical(tempDir()).string() + "\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("300x200 pixels"), std::string::npos) << output;
}

TEST_F(XvfbFixture, ServersOfTheSameProcessGetTheirOwnDisplays) {
    ASSERT_TRUE(startXvfb(64, 64));
    // The first server's held file names this very process, which is alive, so the search passes
    // over that number.
    XvfbServer second;
    ASSERT_EQ(second.start(64, 48), "");
    EXPECT_NE(second.displayNumber(), xvfb().displayNumber());
    // Uses runCommand() with the second server's environment because run() would ask the fixture's
    // own server. The heights differ, 48 against 64, so the answer shows which one replied.
    const CommandResult result = runCommand({"xdpyinfo"}, second.environment());
    ASSERT_TRUE(result.ok()) << result.output;
    EXPECT_NE(result.output.find("64x48 pixels"), std::string::npos);

    const std::string lock = "/tmp/.X" + std::to_string(second.displayNumber()) + "-lock";
    second.stop();
    EXPECT_FALSE(second.running());
    // The X server removes its lock as it exits, so the test allows up to 5 seconds for the file
    // to go.
    EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists(lock); }, 5s)) << lock;
}

TEST_F(XvfbFixture, StoppedServerKeepsItsDisplayUntilItRestarts) {
    ASSERT_TRUE(startXvfb(64, 64));
    const int number = xvfb().displayNumber();
    xvfb().stop();
    // A test starting while this one's server is down must not take its number.
    XvfbServer other;
    // With the first server stopped, its held file is what keeps this search off the number.
    ASSERT_EQ(other.start(80, 60), "");
    EXPECT_NE(other.displayNumber(), number);

    ASSERT_EQ(xvfb().restart(), "");
    EXPECT_EQ(xvfb().displayNumber(), number);
    // The restarted server has the first size, 64x64, and not the 80x60 of the other one running
    // beside it.
    const CommandResult result = run({"xdpyinfo"});
    ASSERT_TRUE(result.ok()) << result.output;
    EXPECT_NE(result.output.find("64x64 pixels"), std::string::npos) << result.output;
}

TEST_F(XvfbFixture, DestroyedServerGivesItsDisplayBack) {
    std::string held;
    {
        XvfbServer server;
        ASSERT_EQ(server.start(64, 64), "");
        held = "/tmp/hueloupe-xvfb-" + std::to_string(server.displayNumber()) + ".held";
        // Stopping first separates the two steps: the held file outlives stop() and goes only with
        // the destructor at the end of the block.
        server.stop();
        EXPECT_TRUE(std::filesystem::exists(held)) << held;
    }
    EXPECT_FALSE(std::filesystem::exists(held)) << held;
}

TEST_F(XvfbFixture, MissingProgramsAndFailingCommandsAreReported) {
    ASSERT_TRUE(startXvfb(64, 64));
    // A program that cannot be started still yields a handle, with the reason in error() and
    // nothing running.
    ChildProcess missing = launch({"hueloupe-no-such-program"});
    EXPECT_NE(missing.error().find("hueloupe-no-such-program"), std::string::npos);
    EXPECT_FALSE(missing.running());

    const CommandResult failing = run({"sh", "-c", "echo oops; exit 3"});
    EXPECT_EQ(failing.exitCode, 3);
    EXPECT_EQ(failing.output, "oops\n");
    // The picture was never written, so the painting command has no file to read and its failure
    // must reach the caller.
    EXPECT_FALSE(paintRoot(tempPath("missing.png")));
}

}  // namespace
}  // namespace hueloupe::e2e
